// Pop to Front, Push to Back, Move Up and Move Back: the commands that change
// the drawing order. Each keeps the user's active frame.
#include <qvx.h>

#include <algorithm>
#include <optional>
#include <ranges>
#include <string>
#include <unordered_set>
#include <vector>

#include "BusyScope.h"
#include "CommandRun.h"
#include "Commands.h"
#include "FrameList.h"
#include "Messages.h"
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

// The order that popping (toFront) or pushing each frame of the list leaves,
// by the host's rules: the listed frames the order holds, the list's first
// frontmost or the list's last at the very back, in front of or behind the
// others, which keep their order. An identifier no frame has moves nothing.
std::vector<QvxUniqueID> OrderWithListAtEnd(const std::vector<QvxUniqueID>& order,
                                            const std::vector<QvxUniqueID>& list, bool toFront) {
  const std::unordered_set<QvxUniqueID> present(order.begin(), order.end());
  std::vector<QvxUniqueID> moved;
  for (const QvxUniqueID id : std::views::reverse(list)) {
    if (present.contains(id)) moved.push_back(id);
  }
  const std::unordered_set<QvxUniqueID> movedIds(moved.begin(), moved.end());
  std::vector<QvxUniqueID> left;
  left.reserve(order.size());
  if (!toFront) left = moved;
  for (const QvxUniqueID id : order) {
    if (!movedIds.contains(id)) left.push_back(id);
  }
  if (toFront) left.insert(left.end(), moved.begin(), moved.end());
  return left;
}

const char* NotMoved(size_t count) {
  return count == 1 ? Message::FrameNotMoved : Message::FramesNotMoved;
}

}  // namespace

CommandResult PopToFront(std::span<const QvxUniqueID> ids, Subject subject) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  return Guarded(NotMoved(list.size()), [&]() -> CommandResult {
    // A group's (or a selection's) frames are moved with the busy indicator
    // shown and drawing suspended; one frame takes the lock alone.
    std::optional<BusyScope> busy;
    std::optional<HostLock> ownLock;
    if (subject != Subject::Frame) {
      busy.emplace();
    } else {
      ownLock.emplace();
    }
    const HostLock& lock = busy ? busy->Lock() : *ownLock;
    // The pops activate the frames; the user's active frame comes back.
    ActiveFrameState active;
    return RunRecorded(lock, NotMoved(list.size()), NotMoved(list.size()), [&](Record& rec) {
      rec.Order(lock);
      // Last to first: the list's first frame ends frontmost, the list's order
      // kept from front to back.
      for (const QvxUniqueID id : std::views::reverse(list)) QvxUtilFramePopByUniqueID(id);
      rec.orderLeft = OrderWithListAtEnd(rec.order, list, true);
      return true;
    });
  });
}

CommandResult PushToBack(std::span<const QvxUniqueID> ids) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  return Guarded(NotMoved(list.size()), [&]() -> CommandResult {
    BusyScope busy;
    // After a push the front frame is active; the user's active frame comes back.
    ActiveFrameState active;
    return RunRecorded(busy.Lock(), NotMoved(list.size()), NotMoved(list.size()), [&](Record& rec) {
      rec.Order(busy.Lock());
      // First to last: the list's last frame ends at the very back.
      for (const QvxUniqueID id : list) QvxUtilFramePushByUniqueID(id);
      rec.orderLeft = OrderWithListAtEnd(rec.order, list, false);
      return true;
    });
  });
}

CommandResult MoveWithinGroup(QvxUniqueID id, Side side, GroupingMode mode) {
  return Guarded(Message::FrameNotMoved, [&]() -> CommandResult {
    BusyScope busy;
    ActiveFrameState active;
    const HostLock& lock = busy.Lock();
    return RunRecorded(lock, Message::FrameNotMoved, Message::FrameNotMoved, [&](Record& rec) {
      // Gather: the drawing order and each frame's group label, in one walk.
      std::vector<std::string> labels(static_cast<size_t>(std::max(QvxUtilFrameGetCount(), 0)));
      const std::vector<QvxUniqueID> order =
          CQXFrameMgmt::ReadDrawingOrder(lock, [&](const ActiveFrame& frame, int position) {
            labels[static_cast<size_t>(position - 1)] = GroupLabel(frame, mode);
          });
      // Decide: the reference on that side; the ends of the order have none.
      const int position = CQXFrameMgmt::GetStackingPosition(order, id);
      if (position < 1) return true;
      const std::optional<QvxUniqueID> reference =
          NearestOfItsGroup(order, labels, static_cast<size_t>(position - 1), side);
      if (!reference) return true;
      // Apply.
      rec.order = order;
      rec.orderLeft = side == Side::InFront
                          ? CQXFrameMgmt::MoveFrameInFrontOf(lock, order, id, *reference)
                          : CQXFrameMgmt::MoveFrameBehind(lock, order, id, *reference);
      return true;
    });
  });
}

}  // namespace commands
