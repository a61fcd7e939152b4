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

}  // namespace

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
  place.draggedGone =
      place.draggedGone || CQXFrameMgmt::GetStackingPosition(order, frames.dragged) < 0;
  place.targetGone = !place.draggedGone && frames.representative != 0 &&
                     CQXFrameMgmt::GetStackingPosition(order, frames.representative) < 0;

  const DropDecision decision = DecideDrop(place);
  if (decision.outcome != DropOutcome::Accepted) {
    result.message = decision.message;
    result.refresh = decision.outcome == DropOutcome::Cancelled;
    return result;
  }
  // Reordering a frame whose group did not change would put it where the user
  // did not drop it.
  if (DropRegroups(place)) result.message = Regroup(lock, place.grouping, frames);
  if (!result.message.empty()) return result;
  Reorder(lock, place, order, frames);
  result.refresh = true;
  return result;
}

}  // namespace commands
