// Recording what a command changes, and putting it back.
#include "Record.h"

#include "CommandRun.h"

#include <qvx.h>

#include <algorithm>
#include <string>
#include <unordered_set>

#include "FrameGroups.h"
#include "Messages.h"
#include "QXVarnelAuxData.h"

namespace commands {

namespace {

bool SameGeometry(const FrameState& a, const FrameState& b) {
  return a.rect == b.rect && a.maximized == b.maximized && a.saved == b.saved;
}

// The active frame's name for the log; its identifier when the host gives
// none.
std::string FrameName(QvxUniqueID id) noexcept {
  try {
    HostString name;
    if (QvxUtilFrameGetName(name.Receive()) && name) return std::string("\"") + name.CStr() + "\"";
  } catch (...) {
  }
  return "with identifier " + std::to_string(id);
}

void LogNotPutBack(const std::string& what) noexcept {
  try {
    QvxUtilLogError(("Varnel: " + what + " could not be put back as it was").c_str());
  } catch (...) {
  }
}

// Writes the recorded parts that differ from what the frame has now; false
// when the host refused one.
bool PutBackFrame(const ActiveFrame& frame, const FrameRecord& record, const PaperSize& paper) {
  bool whole = true;
  if (record.geometry) {
    const FrameState now = CQXFrameMgmt::ReadFrameState(frame, paper);
    const FrameState& was = *record.geometry;
    // An absent saved rectangle cannot be removed again; the one written
    // stays, which brings the frame back nowhere it never was.
    if (was.saved && now.saved != was.saved) {
      whole = CQXFrameMgmt::SetSavedRect(frame, *was.saved) && whole;
    }
    if (!(now.rect == was.rect)) whole = CQXFrameMgmt::SetRect(frame, was.rect) && whole;
    if (now.maximized != was.maximized) {
      whole = CQXFrameMgmt::SetMaximizedFlag(frame, was.maximized) && whole;
    }
  }
  if (record.plotType && GetPlotType(frame) != *record.plotType) {
    whole = SetPlotType(frame, *record.plotType) && whole;
  }
  if (record.linkGroup && GetLinkGroup(frame) != *record.linkGroup) {
    whole = SetLinkGroup(frame, *record.linkGroup) && whole;
  }
  if (record.category) {
    CQXVarnelAuxData aux(frame);
    if (aux.CategoryOrUncategorized() != *record.category) {
      whole = aux.SetCategory(record.category->c_str()) && whole;
    }
  }
  return whole;
}

// The recorded order of the frames that still exist, with any frame the
// record does not know in front, in the order they stand.
std::vector<QvxUniqueID> TargetOrder(const std::vector<QvxUniqueID>& recorded,
                                     const std::vector<QvxUniqueID>& now) {
  const std::unordered_set<QvxUniqueID> present(now.begin(), now.end());
  const std::unordered_set<QvxUniqueID> known(recorded.begin(), recorded.end());
  std::vector<QvxUniqueID> target;
  target.reserve(now.size());
  for (const QvxUniqueID id : recorded) {
    if (present.contains(id)) target.push_back(id);
  }
  for (const QvxUniqueID id : now) {
    if (!known.contains(id)) target.push_back(id);
  }
  return target;
}

// From the first place where the orders part, each frame of the target is
// popped to the front in turn.
bool PutBackOrder(const HostLock& lock, const std::vector<QvxUniqueID>& recorded) {
  const std::vector<QvxUniqueID> now = CQXFrameMgmt::ReadDrawingOrder(lock);
  const std::vector<QvxUniqueID> target = TargetOrder(recorded, now);
  const auto parted = std::mismatch(target.begin(), target.end(), now.begin(), now.end()).first;
  bool whole = true;
  for (auto it = parted; it != target.end(); ++it) {
    whole = QvxUtilFramePopByUniqueID(*it) && whole;
  }
  return whole;
}

// The geometry a frame holds once the edit is written over `from`, as the
// host gives it back: the rectangle and the flag as written, the saved
// rectangle as its items read, the parts not written as they were.
FrameState GeometryLeft(const FrameState& from, const GeometryEdit& edit) {
  FrameState left = from;
  if (edit.saved) left.saved = CQXFrameMgmt::SavedRectAsStored(*edit.saved);
  if (edit.rect) left.rect = *edit.rect;
  if (edit.maximized) left.maximized = *edit.maximized;
  return left;
}

}  // namespace

bool FrameRecord::operator==(const FrameRecord& other) const {
  const bool geometryEqual = geometry.has_value() == other.geometry.has_value() &&
                             (!geometry || SameGeometry(*geometry, *other.geometry));
  return id == other.id && geometryEqual && plotType == other.plotType &&
         linkGroup == other.linkGroup && category == other.category;
}

FrameRecord& Record::Frame(QvxUniqueID id) {
  if (m_index.size() != frames.size()) {
    m_index.clear();
    for (size_t i = 0; i < frames.size(); ++i) m_index.emplace(frames[i].id, i);
  }
  if (const auto found = m_index.find(id); found != m_index.end()) return frames[found->second];
  m_index.emplace(id, frames.size());
  FrameRecord& added = frames.emplace_back();
  added.id = id;
  return added;
}

void Record::Geometry(const FrameState& state) {
  FrameRecord& frame = Frame(state.id);
  if (!frame.geometry) frame.geometry = state;
}

void Record::PlotType(const ActiveFrame& frame) {
  FrameRecord& record = Frame(frame.Id());
  if (!record.plotType) record.plotType = GetPlotType(frame);
}

void Record::LinkGroup(const ActiveFrame& frame) {
  FrameRecord& record = Frame(frame.Id());
  if (!record.linkGroup) record.linkGroup = GetLinkGroup(frame);
}

void Record::Category(const ActiveFrame& frame) {
  FrameRecord& record = Frame(frame.Id());
  if (!record.category) record.category = CQXVarnelAuxData(frame).CategoryOrUncategorized();
}

void Record::Order(const HostLock& lock) {
  if (order.empty()) order = CQXFrameMgmt::ReadDrawingOrder(lock);
}

Record Capture(const HostLock& lock, const Record& like) {
  Record now;
  const PaperSize paper = CQXFrameMgmt::GetPaperSize(lock);
  for (const FrameRecord& was : like.frames) {
    ActOnFrame(lock, was.id, [&](const ActiveFrame& frame) {
      FrameRecord& record = now.Frame(was.id);
      if (was.geometry) record.geometry = CQXFrameMgmt::ReadFrameState(frame, paper);
      if (was.plotType) record.plotType = GetPlotType(frame);
      if (was.linkGroup) record.linkGroup = GetLinkGroup(frame);
      if (was.category) record.category = CQXVarnelAuxData(frame).CategoryOrUncategorized();
    });
  }
  if (!like.order.empty()) now.order = CQXFrameMgmt::ReadDrawingOrder(lock);
  return now;
}

Record CaptureLeft(const HostLock& lock, const Record& before) {
  // What the command could not tell is read: a frame with another part than
  // its geometry, or whose geometry it wrote otherwise, and the order.
  const auto known = [](const FrameRecord& frame) {
    return frame.geometryLeft && !frame.plotType && !frame.linkGroup && !frame.category;
  };
  Record unknown;
  for (const FrameRecord& frame : before.frames) {
    if (!known(frame)) unknown.frames.push_back(frame);
  }
  if (before.orderLeft.empty()) unknown.order = before.order;
  const Record read = Capture(lock, unknown);
  Record left;
  size_t next = 0;  // read's frames stand in the order of unknown's, less those gone
  for (const FrameRecord& frame : before.frames) {
    if (known(frame)) {
      FrameRecord& told = left.frames.emplace_back();
      told.id = frame.id;
      told.geometry = frame.geometryLeft;
    } else if (next < read.frames.size() && read.frames[next].id == frame.id) {
      left.frames.push_back(read.frames[next++]);
    }
  }
  left.order = before.orderLeft.empty() ? read.order : before.orderLeft;
  return left;
}

bool PutBack(const HostLock& lock, const Record& record) noexcept {
  bool whole = true;
  PaperSize paper;
  try {
    paper = CQXFrameMgmt::GetPaperSize(lock);
  } catch (...) {
    whole = false;
  }
  // Every frame is tried, whatever became of the one before.
  for (const FrameRecord& frame : record.frames) {
    bool reached = false;
    try {
      const std::optional<ActiveFrame> active = ActiveFrame::Reach(lock, frame.id);
      reached = active.has_value();
      if (active && !PutBackFrame(*active, frame, paper)) {
        whole = false;
        LogNotPutBack("frame " + FrameName(frame.id));
      }
    } catch (...) {
      whole = false;
      LogNotPutBack(reached ? "frame " + FrameName(frame.id)
                            : "frame with identifier " + std::to_string(frame.id));
    }
  }
  if (!record.order.empty()) {
    bool ordered = false;
    try {
      ordered = PutBackOrder(lock, record.order);
    } catch (...) {
    }
    if (!ordered) {
      whole = false;
      LogNotPutBack("the drawing order");
    }
  }
  return whole;
}

CommandResult Changed(const HostLock& /*lock*/, Record& record) {
  CommandResult result;
  if (record.Empty()) return result;
  result.before = std::move(record);
  record = Record();
  return result;
}

bool WriteEdit(const HostLock& lock, Record& record, const GeometryEdit& edit) {
  if (edit.Empty()) return true;
  record.Geometry(edit.before);
  const Outcome outcome = CQXFrameMgmt::ApplyEdit(lock, edit);
  if (outcome == Outcome::Done) {
    FrameRecord& frame = record.Frame(edit.before.id);
    frame.geometryLeft = GeometryLeft(frame.geometryLeft.value_or(edit.before), edit);
  }
  return outcome == Outcome::Done || outcome == Outcome::NoSuchFrame;
}

std::string NotDoneMessage(const Attempt& attempt, const char* refused, const char* threw) {
  if (attempt.Done()) return {};
  std::string message = attempt.ending == Outcome::Refused ? refused : threw;
  if (attempt.partlyChanged) message = message + "\n\n" + Message::LayoutPartlyChanged;
  return message;
}

}  // namespace commands
