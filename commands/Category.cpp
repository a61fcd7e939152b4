// Edit Category...: one question for the whole list, offering the first
// frame's category, and the answer written to every frame of the list.
#include <qvx.h>

#include <string>
#include <vector>

#include "CommandRun.h"
#include "Commands.h"
#include "FrameList.h"
#include "Messages.h"
#include "QXVarnelAuxData.h"

namespace commands {

CommandResult EditCategory(std::span<const QvxUniqueID> ids) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  if (list.empty()) return {};  // nothing selected: there is no frame to ask about

  return Guarded(Message::CategoryNotChanged, [&]() -> CommandResult {
    // Gather: the first frame's category, kUncategorized when it has none.
    std::string offered = kUncategorized;
    {
      FrameScope scope;
      ActOnFrame(scope.Lock(), list.front(), [&](const ActiveFrame& frame) {
        offered = CQXVarnelAuxData(frame).CategoryOrUncategorized();
      });
    }
    HostString answer;
    if (!QvxUtilDialogGetSimpleText(Prompt::Category, offered.c_str(), answer.Receive()) ||
        !answer) {
      return {};
    }

    // Apply: every frame still there, or none. A frame that is gone is passed
    // over, and the user told.
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    bool allThere = true;
    CommandResult result = RunRecorded(lock, Message::CategoryNotChanged,
                                       Message::CategoryNotChanged, [&](Record& rec) {
      for (const QvxUniqueID id : list) {
        bool written = true;
        allThere = ActOnFrame(lock, id, [&](const ActiveFrame& frame) {
          rec.Category(frame);
          written = CQXVarnelAuxData(frame).SetCategory(answer.Get());
        }) && allThere;
        if (!written) return false;
      }
      return true;
    });
    if (!allThere) result.message = Message::CategoryNotChanged;
    return result;
  });
}

}  // namespace commands
