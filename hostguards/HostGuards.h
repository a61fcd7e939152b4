// HostGuards.h: the scoped guards and the ways to reach frames that every
// part of the add-on uses.
//
// Guards: HostLock (one lock start, finished on every path), DrawingBracket
// (drawing suspended for its lifetime), HostString (owns a string the host
// handed out and releases it with QvxUtilStringDealloc) and FrameScope (the
// lock, drawing suspended and the user's active frame given back: the guards
// of any work that moves among the frames).
//
// The lock in the types: an operation that needs the host lock takes a
// `const HostLock&`, which only a held lock can give; an operation on the
// host's active frame takes a `const ActiveFrame&`, which only a reached frame
// can give. No operation below takes a lock of its own.
//
// Reaching frames: ActOnFrames visits listed frames by identifier, in host
// calls in proportion to the list; LightweightWalk visits every frame without
// reordering anything.
#pragma once

#include <qvx.h>

#include <optional>
#include <span>
#include <utility>

#include "ActiveFrameState.h"
#include "AddOnID.h"
#include "ReleaseNoThrow.h"

// The outermost lock first makes the releases still owed (ReleaseNoThrow.h):
// with no lock of the add-on open, no guard of its is.
class HostLock {
 public:
  HostLock() {
    if (s_depth == 0) PayOwedReleases();
    QvxUtilLockStart(AddOnID);
    ++s_depth;
  }
  ~HostLock() {
    --s_depth;
    GiveBack(CountedRelease::LockFinish);
  }
  HostLock(const HostLock&) = delete;
  HostLock& operator=(const HostLock&) = delete;

 private:
  static inline int s_depth = 0;  // the add-on's locks open now
};

class DrawingBracket {
 public:
  DrawingBracket() { QvxUtilDrawGraphics(false); }
  ~DrawingBracket() { GiveBack(CountedRelease::DrawingResume); }
  DrawingBracket(const DrawingBracket&) = delete;
  DrawingBracket& operator=(const DrawingBracket&) = delete;
};

// Move-only owner of a host string. Receive() hands the host a place to write a
// new string, releasing the one held before.
class HostString {
 public:
  HostString() = default;
  explicit HostString(char* text) : m_text(text) {}
  HostString(HostString&& other) noexcept : m_text(std::exchange(other.m_text, nullptr)) {}
  HostString& operator=(HostString&& other) noexcept {
    if (this != &other) {
      Reset(std::exchange(other.m_text, nullptr));
    }
    return *this;
  }
  HostString(const HostString&) = delete;
  HostString& operator=(const HostString&) = delete;
  ~HostString() { Reset(nullptr); }

  char* Get() const { return m_text; }
  // The text, or "" when nothing is held.
  const char* CStr() const { return m_text ? m_text : ""; }
  explicit operator bool() const { return m_text != nullptr; }

  void Reset(char* text) noexcept {
    if (m_text != nullptr) {
      ReleaseNoThrow([this] { QvxUtilStringDealloc(&m_text); });
    }
    m_text = text;
  }

  char** Receive() {
    Reset(nullptr);
    return &m_text;
  }

 private:
  char* m_text = nullptr;
};

// The host's active frame, while the lock is held: what the operations on "the
// active frame" take. Valid until the next activation.
class ActiveFrame {
 public:
  // Activates the frame id; nothing when no frame has it.
  static std::optional<ActiveFrame> Reach(const HostLock& lock, QvxUniqueID id) {
    if (id == 0 || !QvxUtilFrameActivateByUniqueID(id)) return std::nullopt;
    return ActiveFrame(lock, id);
  }
  // The frame active now; nothing in a layout without frames.
  static std::optional<ActiveFrame> Current(const HostLock& lock) {
    const QvxUniqueID id = QvxUtilFrameGetUniqueID();
    if (id == 0) return std::nullopt;
    return ActiveFrame(lock, id);
  }

  QvxUniqueID Id() const { return m_id; }
  const HostLock& Lock() const { return *m_lock; }

 private:
  ActiveFrame(const HostLock& lock, QvxUniqueID id) : m_lock(&lock), m_id(id) {}
  const HostLock* m_lock;
  QvxUniqueID m_id;
};

// Lock start; drawing off; the active frame remembered. On the way out, on
// every path: the remembered frame re-activated, drawing on, lock finish. The
// frame comes back inside the lock, so work that leaves the user's frame active
// reports no change of the active frame.
class FrameScope {
 public:
  FrameScope() = default;
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;

  const HostLock& Lock() const { return m_lock; }

 private:
  HostLock m_lock;
  DrawingBracket m_drawing;
  ActiveFrameState m_active;
};

namespace walk_detail {

// A lightweight walk that has started is ended on every path, so the host's
// walk state stays balanced when a visit throws.
class LightweightPopScope {
 public:
  LightweightPopScope() { QvxUtilFrameLightweightPopStart(); }
  ~LightweightPopScope() { GiveBack(CountedRelease::WalkEnd); }
  LightweightPopScope(const LightweightPopScope&) = delete;
  LightweightPopScope& operator=(const LightweightPopScope&) = delete;
};

}  // namespace walk_detail

// visitor(const ActiveFrame& frame, int visit) for every frame: the front frame
// first (visit 0), then stacking positions 1 to N - 1 (visit k is position k).
// Nothing is reordered; the walk leaves the last frame it visited active (the
// one at position N - 1, or the only frame).
template <class Visitor>
void LightweightWalk(const HostLock& lock, Visitor visitor) {
  QvxUtilFrameActivateTop();
  walk_detail::LightweightPopScope pop;
  int visit = 0;
  do {
    if (const std::optional<ActiveFrame> frame = ActiveFrame::Current(lock)) {
      visitor(*frame, visit);
    }
    ++visit;
  } while (QvxUtilFrameLightweightPopNext());
}

// act(const ActiveFrame& frame) for each listed identifier that a frame has, in
// list order; an identifier no frame has is skipped, and one listed twice is
// acted on twice, each time as the entry before left it. The last frame reached
// stays active: the caller's FrameScope gives the user's back.
template <class Act>
void ActOnFrames(const HostLock& lock, std::span<const QvxUniqueID> ids, Act act) {
  for (const QvxUniqueID id : ids) {
    if (const std::optional<ActiveFrame> frame = ActiveFrame::Reach(lock, id)) act(*frame);
  }
}

// act(const ActiveFrame& frame) with the frame id active; false, and act not
// called, when no frame has id.
template <class Act>
bool ActOnFrame(const HostLock& lock, QvxUniqueID id, Act act) {
  const std::optional<ActiveFrame> frame = ActiveFrame::Reach(lock, id);
  if (!frame) return false;
  act(*frame);
  return true;
}
