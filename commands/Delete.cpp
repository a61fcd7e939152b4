// Delete Frame and Delete Group: asked first, then every listed frame the host
// lets go, first to last.
#include <qvx.h>

#include <optional>
#include <vector>

#include "Commands.h"
#include "FrameList.h"
#include "Messages.h"
#include "QXFrameMgmt.h"

namespace commands {

CommandResult DeleteFrames(std::span<const QvxUniqueID> ids, Subject subject) {
  const bool group = subject != Subject::Frame;
  const char* question = subject == Subject::Frame   ? Question::DeleteFrame
                         : subject == Subject::Group ? Question::DeleteGroup
                                                     : Question::DeleteSelection;
  if (!QvxUtilDialogMessageBox(question, QvxMessageBox_YesNo)) {
    return {};
  }
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  bool allDeleted = true;
  int remaining = 0;
  {
    // No active-frame guard: the host picks the frame that becomes active
    // after a deletion. A group's (or a selection's) deletions draw once.
    HostLock lock;
    std::optional<DrawingBracket> drawing;
    if (group) drawing.emplace();
    for (const QvxUniqueID id : list) {
      allDeleted = CQXFrameMgmt::DeleteFrame(lock, id) != Outcome::Refused && allDeleted;
    }
    remaining = QvxUtilFrameGetCount();
  }
  if (allDeleted) return {};
  if (remaining == 1) return {Message::LastFrame};
  if (subject == Subject::Selection) return {Message::SelectionNotDeleted};
  return {group ? Message::GroupNotDeleted : Message::FrameNotDeleted};
}

}  // namespace commands
