// Maximize and Restore: a frame fitted to the work area and flagged, so that
// the pre-draw upkeep keeps it fitted, and back to its saved rectangle.
#include <qvx.h>

#include "CommandRun.h"
#include "Commands.h"
#include "Messages.h"
#include "QXFrameMgmt.h"

namespace commands {

CommandResult MaximizeFrame(QvxUniqueID id) {
  return Guarded(Message::FrameNotMaximizedError, [&]() -> CommandResult {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    Record record;
    CommandResult result;
    bool noRoom = false;
    const Attempt attempt = RunAllOrNothing(lock, record, [&](Record& rec) {
      const std::vector<FrameState> frame = CQXFrameMgmt::ReadFrames(lock, {&id, 1});
      if (frame.empty()) return true;
      const std::optional<Rect> maximized = CQXFrameMgmt::GetMaximizedRect(lock);
      if (!maximized) {
        noRoom = true;
        return true;
      }
      if (!WriteEdit(lock, rec, CQXFrameMgmt::MaximizeEdit(frame[0], *maximized))) return false;
      result = Changed(lock, rec);
      return true;
    });
    if (!attempt.Done()) {
      return {NotDoneMessage(attempt, Message::FrameNotMaximized, Message::FrameNotMaximizedError)};
    }
    if (noRoom) return {Message::NoRoomToMaximize};
    return result;
  });
}

CommandResult RestoreFrame(QvxUniqueID id) {
  return Guarded(Message::FrameNotRestoredError, [&]() -> CommandResult {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    Record record;
    CommandResult result;
    const Attempt attempt = RunAllOrNothing(lock, record, [&](Record& rec) {
      const std::vector<FrameState> frame = CQXFrameMgmt::ReadFrames(lock, {&id, 1});
      if (frame.empty()) return true;
      if (!WriteEdit(lock, rec, CQXFrameMgmt::RestoreEdit(frame[0]))) return false;
      result = Changed(lock, rec);
      return true;
    });
    if (!attempt.Done()) {
      return {NotDoneMessage(attempt, Message::FrameNotRestored, Message::FrameNotRestoredError)};
    }
    return result;
  });
}

}  // namespace commands
