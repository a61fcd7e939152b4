// TreeGroupCommands.cpp: the group menu's commands and the category editor.
//
// A group command acts on every frame below the selected item, in tree order
// (the frame identifiers of the selection); the category editor also runs on a
// selected leaf, as a list of one. Like the frame commands they never touch
// the tree: it follows the host's state changes at the next idle refresh.
//
// The loops that move or delete several frames run inside one drawing bracket
// or busy scope, so the host redraws once per command, not once per frame.
#include "QXTreeCtrl.h"

#include "ActiveFrameState.h"
#include "BusyScope.h"
#include "CommandMessages.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"
#include <classlib/modal.h>

#include <cstring>
#include <ranges>
#include <vector>

namespace {

constexpr const char* kUncategorized = "Uncategorized";
constexpr const char* kCategoryPrompt = "Enter the new Category name for this frame.";

// A list's length as the frame operations take it.
int32_t CountOf(const std::vector<QvxUniqueID>& list) { return static_cast<int32_t>(list.size()); }

enum class Arrangement { Cascade, TileVertically, TileHorizontally };

// Cascade and tile act on the shown frames of the selection only, in tree
// order; with none shown the user is told why nothing moved.
void ArrangeShownFrames(CQXTreeCtrl& tree, Arrangement arrangement) {
  LockGuard lock;
  const std::vector<QvxUniqueID> list = tree.GetSelectedFrameIds();
  CQXFrameMgmt frames;
  const std::vector<QvxUniqueID> shown = frames.ShownFrames(list.data(), CountOf(list));
  if (shown.empty()) {
    tree.MessageBox(arrangement == Arrangement::Cascade
                        ? "No frames from this group are shown. Cascading only operates on "
                          "shown frames."
                        : "No frames from this group are shown. Tiling only operates on shown "
                          "frames.");
    return;
  }
  const int32_t count = CountOf(shown);
  CQXFrameMgmt::ArrangeResult result = CQXFrameMgmt::ArrangeResult::Arranged;
  switch (arrangement) {
    case Arrangement::Cascade:
      result = frames.CascadeFrames(shown.data(), count);
      break;
    case Arrangement::TileVertically:
      result = frames.TileFramesVertically(shown.data(), count);
      break;
    case Arrangement::TileHorizontally:
      result = frames.TileFramesHorizontally(shown.data(), count);
      break;
  }
  if (result == CQXFrameMgmt::ArrangeResult::NoRoom) {
    tree.MessageBox(arrangement == Arrangement::Cascade ? CommandMessage::NoRoomToCascade
                                                        : CommandMessage::NoRoomToTile);
  } else if (result == CQXFrameMgmt::ArrangeResult::FlagRefused) {
    tree.MessageBox(CommandMessage::FramesNotArranged);
  }
}

// The group's frames are shown from the last to the first.
std::vector<QvxUniqueID> LastToFirst(const std::vector<QvxUniqueID>& list) {
  return std::vector<QvxUniqueID>(list.rbegin(), list.rend());
}

// The prompt's default: the first frame's category ("Category", else
// "ChartID"), else "Uncategorized" in a host string of our own.
HostString DefaultCategory(CQXVarnelAuxData& aux, QvxUniqueID first) {
  HostString text;
  if (aux.GetFrameCategory(first, text) && text) {
    return text;
  }
  constexpr int kLength = 256;
  static_assert(sizeof("Uncategorized") <= kLength + 1);
  text.Reset(QvxUtilStringAlloc(kLength, "PromptForFrameCategory"));
  if (text) {
    std::memcpy(text.Get(), kUncategorized, std::strlen(kUncategorized) + 1);
  }
  return text;
}

}  // namespace

void CQXTreeCtrl::OnDeleteGroup() {
  LockGuard lock;
  const CModalOwnerScope asking(m_hWnd);  // the dialog waits for the answer
  if (!QvxUtilDialogMessageBox("Are you sure you want to delete all frames of this group?",
                               QvxMessageBox_YesNo)) {
    return;
  }
  bool allDeleted = true;
  {
    DrawingBracket drawing;
    const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
    CQXFrameMgmt frames;
    for (const QvxUniqueID id : list) {
      allDeleted = frames.DeleteFrame(id) && allDeleted;
    }
  }
  if (!allDeleted) {
    MessageBox(QvxUtilFrameGetCount() == 1 ? CommandMessage::LastFrame
                                           : CommandMessage::GroupNotDeleted);
  }
}

void CQXTreeCtrl::OnShowOnlyGroup() {
  LockGuard lock;
  CQXFrameMgmt frames;
  bool allHidden = true;
  {
    DrawingBracket drawing;
    allHidden = frames.HideAllFrames();
    const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
    const std::vector<QvxUniqueID> lastToFirst = LastToFirst(list);
    frames.ShowFrames(lastToFirst.data(), CountOf(lastToFirst));
  }
  if (!allHidden) MessageBox(CommandMessage::FramesNotHidden);
}

void CQXTreeCtrl::OnShowGroup() {
  LockGuard lock;
  DrawingBracket drawing;
  const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
  const std::vector<QvxUniqueID> lastToFirst = LastToFirst(list);
  CQXFrameMgmt().ShowFrames(lastToFirst.data(), CountOf(lastToFirst));
}

void CQXTreeCtrl::OnHideGroup() {
  LockGuard lock;
  bool allHidden = true;
  {
    DrawingBracket drawing;
    const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
    allHidden = CQXFrameMgmt().HideFrames(list.data(), CountOf(list));
  }
  if (!allHidden) MessageBox(CommandMessage::FramesNotHidden);
}

void CQXTreeCtrl::OnFitShownFrames() {
  LockGuard lock;
  const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
  // The operation picks only the shown ones and has its own busy scope.
  CQXFrameMgmt().FitFramesToWorkArea(list.data(), CountOf(list));
}

void CQXTreeCtrl::OnPopGroupToFront() {
  LockGuard lock;
  BusyScope busy;
  ActiveFrameState active;
  const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
  // Last to first: the list's first frame ends frontmost, the list's order
  // kept from front to back.
  for (const QvxUniqueID id : std::views::reverse(list)) {
    QvxUtilFramePopByUniqueID(id);
  }
}

void CQXTreeCtrl::OnPushGroupToBack() {
  LockGuard lock;
  BusyScope busy;
  ActiveFrameState active;
  const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
  // First to last: the list's last frame ends at the very back.
  for (const QvxUniqueID id : list) {
    QvxUtilFramePushByUniqueID(id);
  }
}

void CQXTreeCtrl::OnCascadeShownFrames() { ArrangeShownFrames(*this, Arrangement::Cascade); }

void CQXTreeCtrl::OnTileShownFramesVertically() {
  ArrangeShownFrames(*this, Arrangement::TileVertically);
}

void CQXTreeCtrl::OnTileShownFramesHorizontally() {
  ArrangeShownFrames(*this, Arrangement::TileHorizontally);
}

void CQXTreeCtrl::OnEditCategory() {
  LockGuard lock;
  const std::vector<QvxUniqueID> list = GetSelectedFrameIds();
  if (list.empty()) {
    return;  // nothing selected: there is no frame to ask about
  }
  CQXVarnelAuxData aux;
  const HostString defaultText = DefaultCategory(aux, list[0]);
  HostString answer;
  // Without a host string for the default (allocation refused) the prompt
  // still offers the same text.
  const char* shownDefault = defaultText ? defaultText.Get() : kUncategorized;
  const CModalOwnerScope asking(m_hWnd);  // the dialog waits for the answer
  if (!QvxUtilDialogGetSimpleText(kCategoryPrompt, shownDefault, answer.Receive()) || !answer) {
    return;
  }
  // A frame that refused the write is skipped and the others go on; the user
  // is told once at the end.
  if (!aux.SetFramesCategory(list.data(), CountOf(list), answer.Get())) {
    MessageBox(CommandMessage::CategoryNotChanged);
  }
}
