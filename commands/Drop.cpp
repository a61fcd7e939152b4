// The drop: gathered from the drawing order, decided by DecideDrop, carried
// out under one busy scope with the user's active frame given back. A refused
// drop, or one whose regrouping the host refuses, changes nothing.
#include "Drop.h"

#include <qvx.h>

#include <algorithm>
#include <vector>

#include "BusyScope.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

namespace commands {

namespace {

// Gives the dragged frame the group of the target; what to tell the user when
// that cannot be done, empty when it was.
std::string Regroup(const HostLock& lock, GroupingMode mode, const DropFrames& frames) {
  std::string refusal;
  switch (mode) {
    case GroupingMode::PlotType: {
      int plotType = 0;
      ActOnFrame(lock, frames.representative,
                 [&](const ActiveFrame& frame) { plotType = GetPlotType(frame); });
      ActOnFrame(lock, frames.dragged, [&](const ActiveFrame& frame) {
        // Already of that plot type: no switch is needed, so none is refused.
        if (GetPlotType(frame) == plotType) return;
        if (!HasDataset(frame)) {
          refusal = Message::PlotTypeNeedsDataset;
        } else if (!SetPlotType(frame, plotType)) {
          refusal = Message::PlotTypeNotChanged;
        }
      });
      break;
    }
    case GroupingMode::LinkGroup: {
      int32_t linkGroup = 0;
      ActOnFrame(lock, frames.representative,
                 [&](const ActiveFrame& frame) { linkGroup = GetLinkGroup(frame); });
      ActOnFrame(lock, frames.dragged, [&](const ActiveFrame& frame) {
        if (!SetLinkGroup(frame, linkGroup)) refusal = Message::LinkGroupNotChanged;
      });
      break;
    }
    case GroupingMode::Category:
      ActOnFrame(lock, frames.dragged, [&](const ActiveFrame& frame) {
        if (!CQXVarnelAuxData(frame).SetCategory(frames.category.c_str())) {
          refusal = Message::CategoryNotChanged;
        }
      });
      break;
    case GroupingMode::None:
    case GroupingMode::Dataset:
      break;
  }
  return refusal;
}

// Moves the dragged frame next to the target, in the order read before.
void Reorder(const HostLock& lock, const DropPlace& place, const std::vector<QvxUniqueID>& order,
             const DropFrames& frames) {
  if (place.targetIsRoot) {
    QvxUtilFramePopByUniqueID(frames.dragged);
    return;
  }
  const int dragged = CQXFrameMgmt::GetStackingPosition(order, frames.dragged);
  int position = CQXFrameMgmt::GetStackingPosition(order, frames.representative);
  if (dragged < 1 || position < 1) return;
  if (place.targetIsGroup) {
    // In front of the group's first frame, when the frame stood behind it.
    if (position > dragged) CQXFrameMgmt::PlaceAtStackingPosition(lock, frames.dragged, position);
    return;
  }
  // Directly behind the frame it was dropped on.
  if (position > dragged) --position;
  CQXFrameMgmt::PlaceAtStackingPosition(lock, frames.dragged, std::max(position, 1));
}

// The place completed with which frames are gone from the order, and judged:
// true, with what to tell and whether to refresh in result, when the drop
// does not go ahead.
bool Judge(DropPlace& place, const std::vector<QvxUniqueID>& order, QvxUniqueID dragged,
           QvxUniqueID representative, DropResult& result) {
  place.draggedGone = place.draggedGone || CQXFrameMgmt::GetStackingPosition(order, dragged) < 0;
  place.targetGone = !place.draggedGone && representative != 0 &&
                     CQXFrameMgmt::GetStackingPosition(order, representative) < 0;
  const DropDecision decision = DecideDrop(place);
  if (decision.outcome == DropOutcome::Accepted) return false;
  result.message = decision.message;
  result.refresh = decision.outcome == DropOutcome::Cancelled;
  return true;
}

// What a regrouping drop changes of a frame, as it was before.
struct PriorGroup {
  QvxUniqueID id = 0;
  int plotType = 0;
  int32_t linkGroup = 0;
  bool hadCategory = false;
  std::string category;
};

PriorGroup ReadPriorGroup(const HostLock& lock, QvxUniqueID id) {
  PriorGroup prior;
  prior.id = id;
  ActOnFrame(lock, id, [&](const ActiveFrame& frame) {
    prior.plotType = GetPlotType(frame);
    prior.linkGroup = GetLinkGroup(frame);
    HostString text;
    prior.hadCategory = CQXVarnelAuxData(frame).GetString(VarnelAuxItem::Category, text);
    if (prior.hadCategory && text) prior.category = text.CStr();
  });
  return prior;
}

// Gives a regrouped frame back what it had. A "Category" item the frame did
// not have before cannot be taken away again (the host removes no item): that
// frame keeps the new one.
void RestoreGroup(const HostLock& lock, GroupingMode mode, const PriorGroup& prior) {
  ActOnFrame(lock, prior.id, [&](const ActiveFrame& frame) {
    switch (mode) {
      case GroupingMode::PlotType:
        if (GetPlotType(frame) != prior.plotType) SetPlotType(frame, prior.plotType);
        break;
      case GroupingMode::LinkGroup:
        SetLinkGroup(frame, prior.linkGroup);
        break;
      case GroupingMode::Category:
        if (prior.hadCategory) CQXVarnelAuxData(frame).SetCategory(prior.category.c_str());
        break;
      case GroupingMode::None:
      case GroupingMode::Dataset:
        break;
    }
  });
}

// The dragged frames moved together as one block at the target, their order
// among themselves kept; every other frame keeps its order.
void ReorderBlock(const HostLock& /*lock*/, std::span<const DraggedFrame> dragged,
                  const std::vector<QvxUniqueID>& order, const DropFrames& target, bool onRoot,
                  bool onGroup) {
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
    if (reference == others.end()) return;  // the group holds nothing but dragged frames
    // Behind a frame dropped on, in front of a group's first frame.
    at = static_cast<size_t>(reference - others.begin()) + (onGroup ? 1 : 0);
  }
  // Each pop brings a frame to the front: the block from its back, then the
  // frames that stand in front of it, in their order.
  for (const QvxUniqueID id : block) QvxUtilFramePopByUniqueID(id);
  for (size_t i = at; i < others.size(); ++i) QvxUtilFramePopByUniqueID(others[i]);
}

}  // namespace

DropResult DropFrameList(std::span<const DraggedFrame> dragged, const DropFrames& target) {
  DropResult result;
  BusyScope busy;
  ActiveFrameState active;
  const HostLock& lock = busy.Lock();
  const std::vector<QvxUniqueID> order = CQXFrameMgmt::ReadDrawingOrder(lock);

  // Every frame's rules first: one that does not accept decides for all.
  std::vector<DropPlace> places;
  places.reserve(dragged.size());
  for (const DraggedFrame& frame : dragged) {
    DropPlace place = frame.place;
    if (Judge(place, order, frame.id, target.representative, result)) return result;
    places.push_back(place);
  }
  if (dragged.empty()) return result;

  // The groups, all or none.
  std::vector<PriorGroup> changed;
  for (size_t i = 0; i < dragged.size(); ++i) {
    if (!DropRegroups(places[i])) continue;
    const GroupingMode mode = places[i].grouping;
    PriorGroup prior = ReadPriorGroup(lock, dragged[i].id);
    DropFrames one = target;
    one.dragged = dragged[i].id;
    result.message = Regroup(lock, mode, one);
    if (!result.message.empty()) {
      for (const PriorGroup& done : changed) RestoreGroup(lock, mode, done);
      return result;
    }
    changed.push_back(std::move(prior));
  }
  ReorderBlock(lock, dragged, order, target, places.front().targetIsRoot, places.front().targetIsGroup);
  result.refresh = true;
  return result;
}

DropResult DropFrame(DropPlace place, const DropFrames& frames) {
  DropResult result;
  BusyScope busy;
  // The reorder activates the dragged frame; the user's active frame comes back.
  ActiveFrameState active;
  const HostLock& lock = busy.Lock();

  // Gather: which frames are still there, and where they stand. The tree may
  // show frames the host no longer has (no refresh yet) or no longer show the
  // dragged one (a refresh after its deletion).
  const std::vector<QvxUniqueID> order = CQXFrameMgmt::ReadDrawingOrder(lock);
  if (Judge(place, order, frames.dragged, frames.representative, result)) return result;
  // Reordering a frame whose group did not change would put it where the user
  // did not drop it.
  if (DropRegroups(place)) result.message = Regroup(lock, place.grouping, frames);
  if (!result.message.empty()) return result;
  Reorder(lock, place, order, frames);
  result.refresh = true;
  return result;
}

}  // namespace commands
