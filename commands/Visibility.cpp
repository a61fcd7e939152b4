// Show Only, Show, Hide and Fit: the commands that show and hide frames, or fit
// the host's view to them. None changes the drawing order.
#include <qvx.h>

#include <ranges>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "BusyScope.h"
#include "Commands.h"
#include "FrameList.h"
#include "Messages.h"
#include "QXFrameMgmt.h"

namespace commands {

namespace {

bool Applied(Outcome outcome) { return outcome == Outcome::Done || outcome == Outcome::NoSuchFrame; }

}  // namespace

CommandResult ShowOnly(std::span<const QvxUniqueID> ids) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  const std::unordered_set<QvxUniqueID> kept(list.begin(), list.end());
  bool allHidden = true;
  {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    // Gather: every frame, back to front.
    const PaperSize paper = CQXFrameMgmt::GetPaperSize(lock);
    const std::vector<FrameState> frames = CQXFrameMgmt::ReadAllFrames(lock);
    // Decide: the others hidden, front to back; then the listed ones that are
    // hidden shown, from the last to the first.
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
      allHidden = Applied(CQXFrameMgmt::ApplyEdit(lock, edit)) && allHidden;
    }
    for (const GeometryEdit& edit : shows) CQXFrameMgmt::ApplyEdit(lock, edit);
  }
  if (!allHidden) return {Message::FramesNotHidden};
  return {};
}

CommandResult ShowFrames(std::span<const QvxUniqueID> ids) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  FrameScope scope;
  const std::vector<FrameState> frames =
      CQXFrameMgmt::ReadFrames(scope.Lock(), std::vector(list.rbegin(), list.rend()));
  for (const FrameState& frame : frames) {
    CQXFrameMgmt::ApplyEdit(scope.Lock(), CQXFrameMgmt::ShowEdit(frame));
  }
  return {};
}

CommandResult HideFrames(std::span<const QvxUniqueID> ids, Subject subject) {
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  bool allHidden = true;
  {
    FrameScope scope;
    const PaperSize paper = CQXFrameMgmt::GetPaperSize(scope.Lock());
    for (const FrameState& frame : CQXFrameMgmt::ReadFrames(scope.Lock(), list)) {
      const Outcome outcome = CQXFrameMgmt::ApplyEdit(scope.Lock(), CQXFrameMgmt::HideEdit(frame, paper));
      allHidden = Applied(outcome) && allHidden;
    }
  }
  if (allHidden) return {};
  return {subject == Subject::Frame ? Message::FrameNotHidden : Message::FramesNotHidden};
}

CommandResult FitFrames(std::span<const QvxUniqueID> ids) {
  BusyScope busy;
  ActiveFrameState active;
  const std::vector<QvxUniqueID> shown = CQXFrameMgmt::ShownFrames(busy.Lock(), UniqueFrames(ids));
  QvxUtilPickDeselectAll();
  for (const QvxUniqueID id : shown) QvxUtilPickAddFrameByUniqueID(true, id);
  // Asked even when nothing is picked; afterwards nothing is picked.
  QvxUtilWorkViewFitSelectFrames();
  QvxUtilPickDeselectAll();
  return {};
}

}  // namespace commands
