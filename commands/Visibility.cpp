// Show Only, Show, Hide and Fit: the commands that show and hide frames, or fit
// the host's view to them. None changes the drawing order.
#include <qvx.h>

#include <ranges>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BusyScope.h"
#include "CommandRun.h"
#include "Commands.h"
#include "FrameList.h"
#include "Messages.h"
#include "QXFrameMgmt.h"

namespace commands {

CommandResult ShowOnly(std::span<const QvxUniqueID> ids) {
  return Guarded(Message::NotShownOnly, [&]() -> CommandResult {
    const std::vector<QvxUniqueID> list = UniqueFrames(ids);
    const std::unordered_set<QvxUniqueID> kept(list.begin(), list.end());
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    return RunRecorded(lock, Message::FramesNotHidden, Message::NotShownOnly, [&](Record& rec) {
      // Gather: every frame, back to front.
      const PaperSize paper = CQXFrameMgmt::GetPaperSize(lock);
      const std::vector<FrameState> frames = CQXFrameMgmt::ReadAllFrames(lock);
      // Decide: the others hidden, front to back; then the listed ones that
      // are hidden shown, from the last to the first.
      std::vector<GeometryEdit> hides;
      std::unordered_map<QvxUniqueID, const FrameState*> listed;
      for (const FrameState& frame : std::views::reverse(frames)) {
        if (kept.contains(frame.id)) {
          listed.emplace(frame.id, &frame);
        } else {
          hides.push_back(CQXFrameMgmt::HideEdit(frame, paper));
        }
      }
      std::vector<GeometryEdit> shows;
      for (const QvxUniqueID id : std::views::reverse(list)) {
        if (const auto found = listed.find(id); found != listed.end()) {
          shows.push_back(CQXFrameMgmt::ShowEdit(*found->second));
        }
      }
      // Apply.
      for (const GeometryEdit& edit : hides) {
        if (!WriteEdit(lock, rec, edit)) return false;
      }
      for (const GeometryEdit& edit : shows) {
        if (!WriteEdit(lock, rec, edit)) return false;
      }
      return true;
    });
  });
}

CommandResult ShowFrames(std::span<const QvxUniqueID> ids) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  const char* notShown = list.size() == 1 ? Message::FrameNotShown : Message::FramesNotShown;
  return Guarded(notShown, [&]() -> CommandResult {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    return RunRecorded(lock, notShown, notShown, [&](Record& rec) {
      // From the last to the first.
      const std::vector<FrameState> frames =
          CQXFrameMgmt::ReadFrames(lock, std::vector(list.rbegin(), list.rend()));
      for (const FrameState& frame : frames) {
        if (!WriteEdit(lock, rec, CQXFrameMgmt::ShowEdit(frame))) return false;
      }
      return true;
    });
  });
}

CommandResult HideFrames(std::span<const QvxUniqueID> ids, Subject subject) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  const bool one = subject == Subject::Frame;
  const char* threw = one ? Message::FrameNotHiddenError : Message::FramesNotHiddenError;
  return Guarded(threw, [&]() -> CommandResult {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    const char* refused = one ? Message::FrameNotHidden : Message::FramesNotHidden;
    return RunRecorded(lock, refused, threw, [&](Record& rec) {
      const PaperSize paper = CQXFrameMgmt::GetPaperSize(lock);
      for (const FrameState& frame : CQXFrameMgmt::ReadFrames(lock, list)) {
        if (!WriteEdit(lock, rec, CQXFrameMgmt::HideEdit(frame, paper))) return false;
      }
      return true;
    });
  });
}

CommandResult FitFrames(std::span<const QvxUniqueID> ids) {
  // Only the view changes, and nothing stays picked, whatever the host did.
  return Guarded(Message::ViewNotFitted, [&]() -> CommandResult {
    BusyScope busy;
    ActiveFrameState active;
    try {
      const std::vector<QvxUniqueID> shown =
          CQXFrameMgmt::ShownFrames(busy.Lock(), UniqueFrames(ids));
      QvxUtilPickDeselectAll();
      for (const QvxUniqueID id : shown) QvxUtilPickAddFrameByUniqueID(true, id);
      // Asked even when nothing is picked; afterwards nothing is picked.
      QvxUtilWorkViewFitSelectFrames();
      QvxUtilPickDeselectAll();
    } catch (...) {
      ReleaseNoThrow([] { QvxUtilPickDeselectAll(); });
      return {Message::ViewNotFitted};
    }
    return {};
  });
}

}  // namespace commands
