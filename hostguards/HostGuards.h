// HostGuards.h: the scoped guards and frame walks every frame operation uses.
//
// Guards: LockGuard (one lock start, finished on every path), DrawingBracket
// (drawing suspended for its lifetime) and HostString (owns a string the host
// handed out and releases it with QvxUtilStringDealloc).
//
// Walks: each visit makes one frame active and calls the visitor with that
// frame's identifier and the visit's number (from 0). A visit without an active
// frame (an empty layout) is not passed on. Every walk runs to its end, so the
// drawing order is the same afterwards, also when a visit throws.
//   CountedWalk      front to back: activate top, then N times visit and push top.
//   LightweightWalk  the front frame first, then stacking positions 1 to N - 1.
//   PopWalk          N times pop frame 1: visit k (from 0) is the frame that
//                    stood at stacking position k + 1.
//   GuardedWalk      lock, drawing off, active-frame guard around a walk; the
//                    remembered frame comes back after the lock is finished.
//   WholeLayoutPass  a lock start around a GuardedWalk.
//
// Acting on frames by identifier: ActOnFrames (a list) and ActOnFrame (one)
// reach each frame with QvxUtilFrameActivateByUniqueID inside the guards of a
// GuardedWalk, so they cost host calls in proportion to the list, not to the
// layout.
#pragma once

#include <qvx.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "ActiveFrameState.h"
#include "AddOnID.h"
#include "ReleaseNoThrow.h"

class LockGuard {
 public:
  LockGuard() { QvxUtilLockStart(AddOnID); }
  ~LockGuard() {
    ReleaseNoThrow([] { QvxUtilLockFinish(AddOnID); });
  }
  LockGuard(const LockGuard&) = delete;
  LockGuard& operator=(const LockGuard&) = delete;
};

class DrawingBracket {
 public:
  DrawingBracket() { QvxUtilDrawGraphics(false); }
  ~DrawingBracket() {
    ReleaseNoThrow([] { QvxUtilDrawGraphics(true); });
  }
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

  // Gives up ownership; the caller releases the string with QvxUtilStringDealloc.
  char* Release() { return std::exchange(m_text, nullptr); }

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

namespace walk_detail {

template <class Visitor>
void VisitActive(Visitor& visitor, int visit) {
  const QvxUniqueID id = QvxUtilFrameGetUniqueID();
  if (id != 0) {
    visitor(id, visit);
  }
}

// A lightweight walk that has started is ended on every path, so the host's
// walk state stays balanced when a visit throws.
class LightweightPopScope {
 public:
  LightweightPopScope() { QvxUtilFrameLightweightPopStart(); }
  ~LightweightPopScope() {
    ReleaseNoThrow([] { QvxUtilFrameLightweightPopEnd(); });
  }
  LightweightPopScope(const LightweightPopScope&) = delete;
  LightweightPopScope& operator=(const LightweightPopScope&) = delete;
};

// A walk that reorders (push top, pop 1) only leaves the order as it was once
// it has made all its steps. When a visit throws, the remaining steps are made
// here, without visits, so the exception leaves the drawing order whole.
template <class Step>
class RotationScope {
 public:
  RotationScope(int steps, Step step) : m_remaining(steps), m_step(step) {}
  ~RotationScope() {
    ReleaseNoThrow([this] {
      for (; m_remaining > 0; --m_remaining) m_step();
    });
  }
  RotationScope(const RotationScope&) = delete;
  RotationScope& operator=(const RotationScope&) = delete;
  // Makes one step; counted only once the host made it, so a step that
  // throws is still owed.
  void MakeStep() {
    m_step();
    --m_remaining;
  }
  bool Done() const { return m_remaining == 0; }

 private:
  int m_remaining;
  Step m_step;
};

// Leaves the front frame active on every path, as a walk over all frames
// leaves the host.
class FrontFrameActiveScope {
 public:
  FrontFrameActiveScope() = default;
  ~FrontFrameActiveScope() {
    ReleaseNoThrow([] { QvxUtilFrameActivateTop(); });
  }
  FrontFrameActiveScope(const FrontFrameActiveScope&) = delete;
  FrontFrameActiveScope& operator=(const FrontFrameActiveScope&) = delete;
};

}  // namespace walk_detail

// visitor(QvxUniqueID id, int visit)
template <class Visitor>
void CountedWalk(Visitor visitor) {
  QvxUtilFrameActivateTop();
  const int count = QvxUtilFrameGetCount();
  walk_detail::RotationScope rotation(count, [] { QvxUtilFramePushTop(); });
  for (int visit = 0; visit < count; ++visit) {
    walk_detail::VisitActive(visitor, visit);
    rotation.MakeStep();
  }
}

template <class Visitor>
void LightweightWalk(Visitor visitor) {
  QvxUtilFrameActivateTop();
  walk_detail::LightweightPopScope pop;
  int visit = 0;
  walk_detail::VisitActive(visitor, visit);
  while (QvxUtilFrameLightweightPopNext()) {
    walk_detail::VisitActive(visitor, ++visit);
  }
}

// The caller reads the count first, because the moves of the drawing order need
// it beside the walk.
template <class Visitor>
void PopWalk(int count, Visitor visitor) {
  walk_detail::RotationScope rotation(count, [] { QvxUtilFramePop(1); });
  for (int visit = 0; visit < count; ++visit) {
    rotation.MakeStep();
    walk_detail::VisitActive(visitor, visit);
  }
}

// Lock start; drawing off; active frame remembered; walk(); drawing on; lock
// finish; the remembered frame re-activated, outside the lock.
template <class Walk>
void GuardedWalk(Walk walk) {
  std::optional<ActiveFrameState> active;  // outlives the lock on purpose
  LockGuard lock;
  DrawingBracket drawing;
  active.emplace();
  walk();
}

// The skeleton of the single-frame operations: a GuardedWalk inside its own
// lock start, so the re-activation runs before the last lock finish.
template <class Walk>
void WholeLayoutPass(Walk walk) {
  LockGuard lock;
  GuardedWalk(std::move(walk));
}

// act(QvxUniqueID id) for each listed identifier that a frame has, in list
// order, with that frame active; an identifier no frame has is skipped, and one
// listed twice is acted on twice, each time as the entry before left it. The
// guards are a GuardedWalk's, and before they end the front frame is made
// active, where a walk over all frames leaves the host: the lock then finishes
// on the same active frame as such a walk, so the host reports the same changes
// of the active frame to a caller that holds no lock of its own.
template <class Act>
void ActOnFrames(const QvxUniqueID* ids, int32_t count, Act act) {
  GuardedWalk([&] {
    walk_detail::FrontFrameActiveScope front;
    for (int32_t i = 0; ids != nullptr && i < count; ++i) {
      if (QvxUtilFrameActivateByUniqueID(ids[i])) act(ids[i]);
    }
  });
}

// act() once with the frame id active, or not at all when no frame has id.
template <class Act>
void ActOnFrame(QvxUniqueID id, Act act) {
  ActOnFrames(&id, 1, [&](QvxUniqueID) { act(); });
}
