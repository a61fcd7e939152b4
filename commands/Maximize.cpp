// Maximize and Restore: a frame fitted to the work area and flagged, so that
// the pre-draw upkeep keeps it fitted, and back to its saved rectangle.
#include <qvx.h>

#include "Commands.h"
#include "Messages.h"
#include "QXFrameMgmt.h"

namespace commands {

CommandResult MaximizeFrame(QvxUniqueID id) {
  bool noRoom = false;
  Outcome outcome = Outcome::Done;
  {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    const std::vector<FrameState> frame = CQXFrameMgmt::ReadFrames(lock, {&id, 1});
    if (frame.empty()) return {};
    const std::optional<Rect> maximized = CQXFrameMgmt::GetMaximizedRect(lock);
    if (!maximized) {
      noRoom = true;
    } else {
      outcome = CQXFrameMgmt::ApplyEdit(lock, CQXFrameMgmt::MaximizeEdit(frame[0], *maximized));
    }
  }
  if (noRoom) return {Message::NoRoomToMaximize};
  if (outcome == Outcome::Refused || outcome == Outcome::PartlyChanged) {
    return {Message::FrameNotMaximized};
  }
  return {};
}

CommandResult RestoreFrame(QvxUniqueID id) {
  Outcome outcome = Outcome::Done;
  {
    FrameScope scope;
    const std::vector<FrameState> frame = CQXFrameMgmt::ReadFrames(scope.Lock(), {&id, 1});
    if (frame.empty()) return {};
    outcome = CQXFrameMgmt::ApplyEdit(scope.Lock(), CQXFrameMgmt::RestoreEdit(frame[0]));
  }
  if (outcome == Outcome::Refused || outcome == Outcome::PartlyChanged) {
    return {Message::FrameNotRestored};
  }
  return {};
}

}  // namespace commands
