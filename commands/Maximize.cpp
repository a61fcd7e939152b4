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
    // Carries the lack of room out of the lambda, whose bool tells only whether a write was
    // refused; returning false there would stand for a refusal.
    bool noRoom = false;
    const CommandResult result = RunRecorded(lock, Message::FrameNotMaximized,
                                             Message::FrameNotMaximizedError, [&](Record& rec) {
      const std::vector<FrameState> frame = CQXFrameMgmt::ReadFrames(lock, {&id, 1});
      if (frame.empty()) return true;
      const std::optional<Rect> maximized = CQXFrameMgmt::GetMaximizedRect(lock);
      if (!maximized) {
        noRoom = true;
        return true;
      }
      // WriteEdit notes the frame's old geometry in rec before it writes, so a refused write still
      // has its before-state on record; an empty edit records nothing and returns true.
      return WriteEdit(lock, rec, CQXFrameMgmt::MaximizeEdit(frame[0], *maximized));
    });
    // No edit was written on this path, so dropping the result loses no before-state.
    if (noRoom) return {Message::NoRoomToMaximize};
    return result;
  });
}

CommandResult RestoreFrame(QvxUniqueID id) {
  return Guarded(Message::FrameNotRestoredError, [&]() -> CommandResult {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    const char* refused = Message::FrameNotRestored;
    return RunRecorded(lock, refused, Message::FrameNotRestoredError, [&](Record& rec) {
      const std::vector<FrameState> frame = CQXFrameMgmt::ReadFrames(lock, {&id, 1});
      // A frame that is gone counts as done; testing for it first keeps frame[0] from being read
      // out of an empty list.
      return frame.empty() || WriteEdit(lock, rec, CQXFrameMgmt::RestoreEdit(frame[0]));
    });
  });
}

}  // namespace commands
