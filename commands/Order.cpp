// Pop to Front, Push to Back, Move Up and Move Back: the commands that change
// the drawing order. Each keeps the user's active frame.
#include <qvx.h>

#include <algorithm>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "BusyScope.h"
#include "Commands.h"
#include "FrameList.h"
#include "QXFrameMgmt.h"

namespace commands {

namespace {

// The frame nearest to `position` (index into order) on that side whose label
// is the frame's own; nothing when there is none.
std::optional<QvxUniqueID> NearestOfItsGroup(const std::vector<QvxUniqueID>& order,
                                             const std::vector<std::string>& labels,
                                             size_t position, Side side) {
  if (side == Side::InFront) {
    for (size_t i = position + 1; i < order.size(); ++i) {
      if (labels[i] == labels[position]) return order[i];
    }
  } else {
    for (size_t i = position; i-- > 0;) {
      if (labels[i] == labels[position]) return order[i];
    }
  }
  return std::nullopt;
}

}  // namespace

CommandResult PopToFront(std::span<const QvxUniqueID> ids, Subject subject) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  // A group's (or a selection's) frames are moved with the busy indicator shown and drawing
  // suspended; one frame takes the lock alone.
  std::optional<BusyScope> busy;
  std::optional<HostLock> lock;
  if (subject != Subject::Frame) {
    busy.emplace();
  } else {
    lock.emplace();
  }
  // The pops activate the frames; the user's active frame comes back.
  ActiveFrameState active;
  // Last to first: the list's first frame ends frontmost, the list's order
  // kept from front to back.
  for (const QvxUniqueID id : std::views::reverse(list)) QvxUtilFramePopByUniqueID(id);
  return {};
}

CommandResult PushToBack(std::span<const QvxUniqueID> ids) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  BusyScope busy;
  // After a push the front frame is active; the user's active frame comes back.
  ActiveFrameState active;
  // First to last: the list's last frame ends at the very back.
  for (const QvxUniqueID id : list) QvxUtilFramePushByUniqueID(id);
  return {};
}

CommandResult MoveWithinGroup(QvxUniqueID id, Side side, GroupingMode mode) {
  BusyScope busy;
  ActiveFrameState active;
  const HostLock& lock = busy.Lock();
  // Gather: the drawing order and each frame's group label, in one walk.
  std::vector<std::string> labels(static_cast<size_t>(std::max(QvxUtilFrameGetCount(), 0)));
  const std::vector<QvxUniqueID> order =
      CQXFrameMgmt::ReadDrawingOrder(lock, [&](const ActiveFrame& frame, int position) {
        labels[static_cast<size_t>(position - 1)] = GroupLabel(frame, mode);
      });
  // Decide: the reference on that side; the ends of the order have none.
  const int position = CQXFrameMgmt::GetStackingPosition(order, id);
  if (position < 1) return {};
  const std::optional<QvxUniqueID> reference =
      NearestOfItsGroup(order, labels, static_cast<size_t>(position - 1), side);
  if (!reference) return {};
  // Apply.
  if (side == Side::InFront) {
    CQXFrameMgmt::MoveFrameInFrontOf(lock, order, id, *reference);
  } else {
    CQXFrameMgmt::MoveFrameBehind(lock, order, id, *reference);
  }
  return {};
}

}  // namespace commands
