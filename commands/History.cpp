// The history of the dialog's commands, and undo and redo.
#include "History.h"

#include <qvx.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "Messages.h"

namespace commands {

namespace {

// Every frame a record names: its frames and the frames of its order.
std::unordered_set<QvxUniqueID> Named(const Record& record) {
  std::unordered_set<QvxUniqueID> ids(record.order.begin(), record.order.end());
  for (const FrameRecord& frame : record.frames) ids.insert(frame.id);
  return ids;
}

// How many of the frames `recorded` names exist, as `now` (its Capture) has
// them.
size_t Existing(const Record& now, const Record& recorded) {
  const std::unordered_set<QvxUniqueID> present = Named(now);
  size_t count = 0;
  for (const QvxUniqueID id : Named(recorded)) count += present.contains(id) ? 1 : 0;
  return count;
}

std::vector<QvxUniqueID> Among(const std::vector<QvxUniqueID>& order,
                               const std::unordered_set<QvxUniqueID>& ids) {
  std::vector<QvxUniqueID> kept;
  for (const QvxUniqueID id : order) {
    if (ids.contains(id)) kept.push_back(id);
  }
  return kept;
}

// The recorded record's parts as the host has them now.
Record Read(const Record& recorded) {
  HostLock lock;
  // Reading reaches each frame; the user's frame comes back inside the lock.
  ActiveFrameState active;
  return Capture(lock, recorded);
}

// What the command left of the parts `before` records (CaptureLeft): what
// the command knew of it from its writes, the rest read again.
Record Left(const Record& before) {
  HostLock lock;
  ActiveFrameState active;
  return CaptureLeft(lock, before);
}

}  // namespace

bool StillAsRecorded(const Record& now, const Record& recorded) {
  std::unordered_map<QvxUniqueID, const FrameRecord*> present;
  present.reserve(now.frames.size());
  for (const FrameRecord& frame : now.frames) present.emplace(frame.id, &frame);
  for (const FrameRecord& was : recorded.frames) {
    const auto found = present.find(was.id);
    if (found == present.end()) continue;  // gone: skipped
    FrameRecord seen = *found->second;
    // A saved rectangle that was absent cannot be removed again: whatever the
    // frame holds there now is as good as none.
    if (was.geometry && !was.geometry->saved && seen.geometry) seen.geometry->saved.reset();
    if (!(seen == was)) return false;
  }
  if (!recorded.order.empty()) {
    const std::unordered_set<QvxUniqueID> recordedIds(recorded.order.begin(), recorded.order.end());
    const std::unordered_set<QvxUniqueID> presentIds(now.order.begin(), now.order.end());
    if (Among(recorded.order, presentIds) != Among(now.order, recordedIds)) return false;
  }
  return true;
}

History& History::Instance() {
  static History history;
  return history;
}

void History::Add(std::string name, Record before) {
  if (before.Empty()) return;
  Record after;
  try {
    after = Left(before);
  } catch (...) {
    return;  // what the command left cannot be read: it is not kept
  }
  if (StillAsRecorded(after, before)) return;  // nothing changed
  m_done.push_back(Entry{std::move(name), std::move(before), std::move(after)});
  if (m_done.size() > kCapacity) m_done.erase(m_done.begin());
  m_undone.clear();
  m_checked = false;
}

bool History::Prune() {
  try {
    // Undo would write `before` over what the command left.
    while (!m_done.empty()) {
      const Record now = Read(m_done.back().after);
      if (Existing(now, m_done.back().after) == 0) {
        m_done.pop_back();  // every frame of it is gone
        continue;
      }
      if (!StillAsRecorded(now, m_done.back().after)) m_done.clear();
      break;
    }
    // Redo would write `after` over what the undo left.
    while (!m_undone.empty()) {
      const Record now = Read(m_undone.back().before);
      if (Existing(now, m_undone.back().before) == 0) {
        m_undone.pop_back();
        continue;
      }
      if (!StillAsRecorded(now, m_undone.back().before)) m_undone.clear();
      break;
    }
  } catch (...) {
    // The layout cannot be read: nothing is offered that could overwrite it,
    // and nothing is forgotten.
    return false;
  }
  return true;
}

bool History::Checked() {
  if (m_checked) return true;
  const bool read = Prune();
  // Reading reaches frames but changes none: only a change heard after it
  // can make the entries differ from what it found.
  m_checked = read && m_following;
  return read;
}

std::optional<std::string> History::UndoName() {
  if (!Checked() || m_done.empty()) return std::nullopt;
  return m_done.back().name;
}

std::optional<std::string> History::RedoName() {
  if (!Checked() || m_undone.empty()) return std::nullopt;
  return m_undone.back().name;
}

CommandResult History::Undo() { return Apply(true); }
CommandResult History::Redo() { return Apply(false); }

CommandResult History::Apply(bool undo) {
  const char* notDone = undo ? Message::NotUndone : Message::NotRedone;
  std::vector<Entry>& from = undo ? m_done : m_undone;
  std::vector<Entry>& to = undo ? m_undone : m_done;
  m_checked = false;
  if (!Prune()) return {from.empty() ? "" : notDone};
  if (from.empty()) return {};
  Entry entry = std::move(from.back());
  from.pop_back();
  const Record& target = undo ? entry.before : entry.after;
  const Record& back = undo ? entry.after : entry.before;
  bool whole = false;
  bool restored = false;
  size_t existing = 0;
  try {
    FrameScope scope;
    existing = Existing(Capture(scope.Lock(), target), target);
    whole = PutBack(scope.Lock(), target);
    // All or nothing: what was written goes back to what the command left.
    if (!whole) restored = PutBack(scope.Lock(), back);
  } catch (...) {
    // Taking the guards threw: nothing was written.
    restored = true;
  }
  if (whole) {
    const bool someGone = existing < Named(target).size();
    to.push_back(std::move(entry));
    if (someGone) return {Message::SomeFramesGone};
    return {};
  }
  if (restored) {
    from.push_back(std::move(entry));
    return {notDone};
  }
  Clear();
  return {std::string(notDone) + "\n\n" + Message::LayoutPartlyChanged};
}

void History::Clear() {
  m_done.clear();
  m_undone.clear();
  m_checked = false;
}

}  // namespace commands
