// The drop: gathered from the drawing order, decided by DecideDrop, carried
// out under one busy scope with the user's active frame given back. A refused
// drop, or one whose regrouping the host refuses, changes nothing.
#include "Drop.h"

#include <qvx.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "BusyScope.h"
#include "CommandRun.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

namespace commands {

namespace {

// What a regrouping drop writes to the dragged frame, decided before anything
// is written: the target's plot type, link group or category, or the reason
// it cannot.
struct Regrouping {
  GroupingMode mode = GroupingMode::None;  // None: nothing to write
  int value = 0;                           // plot type or link group
  std::string refusal;
};

Regrouping DecideRegroup(const HostLock& lock, GroupingMode mode, const DropFrames& frames) {
  Regrouping regrouping;
  switch (mode) {
    case GroupingMode::PlotType: {
      int plotType = 0;
      ActOnFrame(lock, frames.representative,
                 [&](const ActiveFrame& frame) { plotType = GetPlotType(frame); });
      ActOnFrame(lock, frames.dragged, [&](const ActiveFrame& frame) {
        // Already of that plot type: no switch is needed, so none is refused.
        if (GetPlotType(frame) == plotType) return;
        if (!HasDataset(frame)) {
          regrouping.refusal = Message::PlotTypeNeedsDataset;
        } else {
          regrouping.mode = mode;
          regrouping.value = plotType;
        }
      });
      break;
    }
    case GroupingMode::LinkGroup:
      ActOnFrame(lock, frames.representative,
                 [&](const ActiveFrame& frame) { regrouping.value = GetLinkGroup(frame); });
      regrouping.mode = mode;
      break;
    case GroupingMode::Category:
      regrouping.mode = mode;
      break;
    case GroupingMode::None:
    case GroupingMode::Dataset:
      break;
  }
  return regrouping;
}

// Gives the dragged frame the group of the target, recording what it had;
// what to tell the user when the host refuses, empty when it took it.
std::string Regroup(const HostLock& lock, Record& record, const Regrouping& regrouping,
                    const DropFrames& frames) {
  std::string refusal;
  ActOnFrame(lock, frames.dragged, [&](const ActiveFrame& frame) {
    switch (regrouping.mode) {
      case GroupingMode::PlotType:
        record.PlotType(frame);
        if (!SetPlotType(frame, regrouping.value)) refusal = Message::PlotTypeNotChanged;
        break;
      case GroupingMode::LinkGroup:
        record.LinkGroup(frame);
        if (!SetLinkGroup(frame, regrouping.value)) refusal = Message::LinkGroupNotChanged;
        break;
      case GroupingMode::Category:
        record.Category(frame);
        if (!CQXVarnelAuxData(frame).SetCategory(frames.category.c_str())) {
          refusal = Message::CategoryNotChanged;
        }
        break;
      case GroupingMode::None:
      case GroupingMode::Dataset:
        break;
    }
  });
  return refusal;
}

// Moves the dragged frame next to the target, in the order read before; the
// order it leaves (CQXFrameMgmt's moves).
std::vector<QvxUniqueID> Reorder(const HostLock& lock, const DropPlace& place,
                                 const std::vector<QvxUniqueID>& order, const DropFrames& frames) {
  if (place.targetIsRoot) {
    // The frame is in the order: Judge found it there.
    QvxUtilFramePopByUniqueID(frames.dragged);
    return CQXFrameMgmt::OrderWithFrameAt(order, frames.dragged, order.size());
  }
  const int dragged = CQXFrameMgmt::GetStackingPosition(order, frames.dragged);
  int position = CQXFrameMgmt::GetStackingPosition(order, frames.representative);
  if (dragged < 1 || position < 1) return order;
  if (place.targetIsGroup) {
    // In front of the group's first frame, when the frame stood behind it.
    if (position <= dragged) return order;
    return CQXFrameMgmt::PlaceAtStackingPosition(lock, order, frames.dragged, position);
  }
  // Directly behind the frame it was dropped on.
  if (position > dragged) --position;
  return CQXFrameMgmt::PlaceAtStackingPosition(lock, order, frames.dragged, std::max(position, 1));
}

// The place completed with which frames are gone from the order, and judged:
// true, with what to tell and whether to refresh in result, when the drop
// does not go ahead.
bool Judge(DropPlace& place, const std::vector<QvxUniqueID>& order, QvxUniqueID dragged,
           QvxUniqueID representative, CommandResult& result) {
  place.draggedGone = place.draggedGone || CQXFrameMgmt::GetStackingPosition(order, dragged) < 0;
  place.targetGone = !place.draggedGone && representative != 0 &&
                     CQXFrameMgmt::GetStackingPosition(order, representative) < 0;
  const DropDecision decision = DecideDrop(place);
  if (decision.outcome == DropOutcome::Accepted) return false;
  result.message = decision.message;
  result.refresh = decision.outcome == DropOutcome::Cancelled;
  return true;
}

// The dragged frames moved together as one block at the target, their order
// among themselves kept; every other frame keeps its order. Returns the order
// it leaves.
std::vector<QvxUniqueID> ReorderBlock(const HostLock& /*lock*/,
                                      std::span<const DraggedFrame> dragged,
                                      const std::vector<QvxUniqueID>& order,
                                      const DropFrames& target, bool onRoot, bool onGroup) {
  std::vector<bool> moves(order.size(), false);
  for (const DraggedFrame& frame : dragged) {
    const int position = CQXFrameMgmt::GetStackingPosition(order, frame.id);
    if (position >= 1) moves[static_cast<size_t>(position - 1)] = true;
  }
  // order runs from the back (position 1) to the front.
  std::vector<QvxUniqueID> block;
  std::vector<QvxUniqueID> others;
  for (size_t i = 0; i < order.size(); ++i) (moves[i] ? block : others).push_back(order[i]);
  size_t at = others.size();  // on the root: in front of all
  if (!onRoot) {
    const auto reference = std::find(others.begin(), others.end(), target.representative);
    if (reference == others.end()) return order;  // the group holds nothing but dragged frames
    // Behind a frame dropped on, in front of a group's first frame.
    at = static_cast<size_t>(reference - others.begin()) + (onGroup ? 1 : 0);
  }
  // Each pop brings a frame to the front: the block from its back, then the
  // frames that stand in front of it, in their order.
  for (const QvxUniqueID id : block) QvxUtilFramePopByUniqueID(id);
  for (size_t i = at; i < others.size(); ++i) QvxUtilFramePopByUniqueID(others[i]);
  std::vector<QvxUniqueID> left(others.begin(), others.begin() + static_cast<std::ptrdiff_t>(at));
  left.insert(left.end(), block.begin(), block.end());
  left.insert(left.end(), others.begin() + static_cast<std::ptrdiff_t>(at), others.end());
  return left;
}

// A drop's guards and its all-or-nothing run: plan(lock, record, result)
// judges the drop, writes (recording first) and returns false at a write the
// host refused; a refusal or a throw puts back what was written and tells
// `notMoved`, or the refusal's own text.
template <class Plan>
CommandResult RunDrop(const char* notMoved, Plan plan) {
  CommandResult result;
  try {
    BusyScope busy;
    // The moves activate the dragged frames; the user's active frame comes back.
    ActiveFrameState active;
    const HostLock& lock = busy.Lock();
    Record record;
    const Attempt attempt = RunAllOrNothing(lock, record, [&](Record& rec) {
      if (!plan(lock, rec, result)) return false;
      if (result.refresh && result.message.empty()) {
        result.before = Changed(lock, rec).before;
      }
      return true;
    });
    if (!attempt.Done()) {
      const std::string refused = result.message;
      result = CommandResult{};
      result.message = NotDoneMessage(attempt, refused.c_str(), notMoved);
    }
  } catch (...) {
    // Taking or giving back the guards threw: nothing was written.
    result = CommandResult{};
    result.message = notMoved;
  }
  return result;
}

}  // namespace

CommandResult DropFrame(DropPlace place, const DropFrames& frames) {
  return RunDrop(Message::FrameNotMoved, [&](const HostLock& lock, Record& rec, CommandResult& result) {
    // Gather: which frames are still there, and where they stand. The tree
    // may show frames the host no longer has (no refresh yet) or no longer
    // show the dragged one (a refresh after its deletion).
    const std::vector<QvxUniqueID> order = CQXFrameMgmt::ReadDrawingOrder(lock);
    if (Judge(place, order, frames.dragged, frames.representative, result)) return true;
    // Reordering a frame whose group did not change would put it where the
    // user did not drop it. Whether it can change is known before anything
    // is written; the group itself is written last, so that a refusal of it
    // only has the order to put back.
    Regrouping regrouping;
    if (DropRegroups(place)) {
      regrouping = DecideRegroup(lock, place.grouping, frames);
      if (!regrouping.refusal.empty()) {
        result.message = regrouping.refusal;
        return true;
      }
    }
    rec.order = order;
    rec.orderLeft = Reorder(lock, place, order, frames);
    if (regrouping.mode != GroupingMode::None) {
      result.message = Regroup(lock, rec, regrouping, frames);
      if (!result.message.empty()) return false;
    }
    result.refresh = true;
    return true;
  });
}

CommandResult DropFrameList(std::span<const DraggedFrame> dragged, const DropFrames& target) {
  if (dragged.empty()) return {};
  return RunDrop(Message::FramesNotMoved, [&](const HostLock& lock, Record& rec, CommandResult& result) {
    const std::vector<QvxUniqueID> order = CQXFrameMgmt::ReadDrawingOrder(lock);
    // Every frame's rules first: one that does not accept decides for all.
    std::vector<DropPlace> places;
    places.reserve(dragged.size());
    for (const DraggedFrame& frame : dragged) {
      DropPlace place = frame.place;
      if (Judge(place, order, frame.id, target.representative, result)) return true;
      places.push_back(place);
    }
    // What each frame that changes group takes, known before anything is
    // written; the groups are written last, after the move.
    std::vector<std::pair<DropFrames, Regrouping>> regroupings;
    for (size_t i = 0; i < dragged.size(); ++i) {
      if (!DropRegroups(places[i])) continue;
      DropFrames one = target;
      one.dragged = dragged[i].id;
      Regrouping regrouping = DecideRegroup(lock, places[i].grouping, one);
      if (!regrouping.refusal.empty()) {
        result.message = regrouping.refusal;
        return true;
      }
      if (regrouping.mode != GroupingMode::None) regroupings.emplace_back(one, std::move(regrouping));
    }
    rec.order = order;
    rec.orderLeft = ReorderBlock(lock, dragged, order, target, places.front().targetIsRoot,
                                 places.front().targetIsGroup);
    for (const auto& [one, regrouping] : regroupings) {
      result.message = Regroup(lock, rec, regrouping, one);
      if (!result.message.empty()) return false;
    }
    result.refresh = true;
    return true;
  });
}

}  // namespace commands
