// Edit Category...: one question for the whole list, offering the first
// frame's category, and the answer written to every frame of the list.
#include <qvx.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "FrameList.h"
#include "Messages.h"
#include "QXVarnelAuxData.h"

namespace commands {

CommandResult EditCategory(std::span<const QvxUniqueID> ids) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  if (list.empty()) return {};  // nothing selected: there is no frame to ask about

  // Gather: the first frame's category, kUncategorized when it has none.
  std::string offered = kUncategorized;
  {
    FrameScope scope;
    ActOnFrame(scope.Lock(), list.front(), [&](const ActiveFrame& frame) {
      offered = CQXVarnelAuxData(frame).CategoryOrUncategorized();
    });
  }
  HostString answer;
  if (!QvxUtilDialogGetSimpleText(Prompt::Category, offered.c_str(), answer.Receive()) || !answer) {
    return {};
  }

  // Apply: a frame that is gone or refuses the write is passed over and the
  // others go on; the user is told once.
  bool allWritten = true;
  {
    FrameScope scope;
    for (const QvxUniqueID id : list) {
      const bool written = ActOnFrame(scope.Lock(), id, [&](const ActiveFrame& frame) {
        allWritten = CQXVarnelAuxData(frame).SetCategory(answer.Get()) && allWritten;
      });
      allWritten = written && allWritten;
    }
  }
  if (!allWritten) return {Message::CategoryNotChanged};
  return {};
}

}  // namespace commands
