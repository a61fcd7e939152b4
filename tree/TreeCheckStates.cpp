// TreeCheckStates.cpp: the frame tree's check boxes, kept in the model.
//
// A leaf's box says whether its frame is shown; the root's and the groups'
// follow their children (CheckTree.h). A click on a box or Space toggles the
// model's states and has the boxes drawn again, with no message to any item;
// the shortcut handlers then run the show or hide command and ask the host
// what it did (ShowTrueCheckStates), which again only changes the model.
#include "QXTreeCtrl.h"

#include "HostGuards.h"
#include "QXFrameMgmt.h"

#include <unordered_map>
#include <unordered_set>

namespace {

// Whether the host shows each of the frames now, by frame; a frame the host
// no longer has is left out. One host read: a few frames are each reached by
// their identifier, many are read in one walk over the layout.
std::unordered_map<QvxUniqueID, bool> ReadShown(const std::vector<QvxUniqueID>& frames,
                                                int32_t layoutSize) {
  std::unordered_map<QvxUniqueID, bool> shown;
  shown.reserve(frames.size());
  FrameScope scope;
  const PaperSize paper = CQXFrameMgmt::GetPaperSize(scope.Lock());
  auto read = [&](const ActiveFrame& frame) {
    shown[frame.Id()] = CQXFrameMgmt::IsFrameShown(frame, paper);
  };
  if (static_cast<int64_t>(frames.size()) * 8 < layoutSize) {
    ActOnFrames(scope.Lock(), frames, read);
    return shown;
  }
  const std::unordered_set<QvxUniqueID> wanted(frames.begin(), frames.end());
  LightweightWalk(scope.Lock(), [&](const ActiveFrame& frame, int) {
    if (wanted.contains(frame.Id())) read(frame);
  });
  return shown;
}

}  // namespace

int CQXTreeCtrl::GetCheckState(HTREEITEM item) const {
  const int32_t index = m_items.IndexOf(item);
  return index < 0 ? kNoCheckState : m_items.Model()[index].check;
}

void CQXTreeCtrl::ToggleCheck(HTREEITEM item) {
  const int32_t index = m_items.IndexOf(item);
  if (index < 0) return;
  if (m_items.Model().SetSubtreeState(index, ToggledState(m_items.Model()[index].check))) RedrawBoxes();
}

void CQXTreeCtrl::ShowTrueCheckStates(HTREEITEM item) {
  const int32_t index = m_items.IndexOf(item);
  if (index < 0) return;
  const std::vector<QvxUniqueID> frames = m_items.Model().FramesBelow(index);
  bool changed = false;
  if (frames.empty()) {
    // A group of no frames (the root of an empty layout) shows what a build
    // gives it: nothing of it is hidden.
    changed = m_items.Model().SetSubtreeState(index, Checked);
  } else {
    const std::unordered_map<QvxUniqueID, bool> shown = ReadShown(frames, m_items.Model().Size());
    std::vector<TreeModel::LeafState> states;
    states.reserve(shown.size());
    for (const auto& [frame, isShown] : shown) states.push_back({m_items.Model().LeafOf(frame), isShown});
    changed = m_items.Model().SetLeafStates(states);
  }
  if (changed) RedrawBoxes();
  m_tips.EndStale();
}
