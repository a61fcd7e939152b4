// TreeCommands.cpp: the menus' commands, handed the selection's frames.
//
// Each handler takes the frames of the selected item (the frame of a leaf, or
// every frame below a group, in tree order; with several items selected, the
// frames of them all), runs the command (commands/), and once the command's
// guards have ended tells the user what it says; a command that changed
// frames is kept in the history (commands/History.h). None
// touches the tree: the host reports the changes and the tree follows at the
// next idle refresh. While a command asks the user (the host's question or
// prompt), the dialog takes no other input, as the owner of a modal box.
#include "QXTreeCtrl.h"

#include "Commands.h"
#include "History.h"

#include <classlib/modal.h>

using commands::Subject;

void CQXTreeCtrl::Tell(const commands::CommandResult& result) {
  if (!result.message.empty()) MessageBox(result.message.c_str());
}

// Every command that changes frames is kept under its menu text; Fit only
// moves the view, and Delete cannot be undone.
void CQXTreeCtrl::Did(const char* name, const commands::CommandResult& result) {
  commands::History::Instance().Add(name, result.before);
  Tell(result);
}

std::vector<QvxUniqueID> CQXTreeCtrl::SelectedFrame() {
  // With several items selected, the frame menu's commands act on them all.
  if (HasSeveralSelected()) return GetSelectedFrameIds();
  return {GetSelectedFrameId()};
}

// What a command's wording speaks of: several selected items, or what the
// menu is for.
Subject CQXTreeCtrl::SubjectOf(Subject menu) const {
  return HasSeveralSelected() ? Subject::Selection : menu;
}

// ---- Frame menu ------------------------------------------------------------

void CQXTreeCtrl::OnDeleteFrame() {
  const CModalOwnerScope asking(m_hWnd);
  Tell(commands::DeleteFrames(SelectedFrame(), SubjectOf(Subject::Frame)));
}
void CQXTreeCtrl::OnShowOnlyFrame() { Did("Show Only", commands::ShowOnly(SelectedFrame())); }
void CQXTreeCtrl::OnShowFrame() { Did("Show Frame", commands::ShowFrames(SelectedFrame())); }
void CQXTreeCtrl::OnHideFrame() {
  Did("Hide Frame", commands::HideFrames(SelectedFrame(), SubjectOf(Subject::Frame)));
}
void CQXTreeCtrl::OnFitFrame() { Tell(commands::FitFrames(SelectedFrame())); }
// Maximize, Restore, Move Up and Move Back are one frame's: with several
// selected their menu items are greyed, and their shortcuts do nothing.
void CQXTreeCtrl::OnMaximizeFrame() {
  if (HasSeveralSelected()) return;
  Did("Maximize", commands::MaximizeFrame(GetSelectedFrameId()));
}
void CQXTreeCtrl::OnRestoreFrame() {
  if (HasSeveralSelected()) return;
  Did("Restore", commands::RestoreFrame(GetSelectedFrameId()));
}
void CQXTreeCtrl::OnPopFrameToFront() {
  Did("Pop to Front", commands::PopToFront(SelectedFrame(), SubjectOf(Subject::Frame)));
}
void CQXTreeCtrl::OnPushFrameToBack() { Did("Push to Back", commands::PushToBack(SelectedFrame())); }

void CQXTreeCtrl::OnMoveFrameUp() {
  if (HasSeveralSelected()) return;
  Did("Move Up",
      commands::MoveWithinGroup(GetSelectedFrameId(), commands::Side::InFront, m_groupingMode));
}

void CQXTreeCtrl::OnMoveFrameBack() {
  if (HasSeveralSelected()) return;
  Did("Move Back",
      commands::MoveWithinGroup(GetSelectedFrameId(), commands::Side::Behind, m_groupingMode));
}

// ---- Group menu ------------------------------------------------------------

void CQXTreeCtrl::OnDeleteGroup() {
  const CModalOwnerScope asking(m_hWnd);
  Tell(commands::DeleteFrames(GetSelectedFrameIds(), SubjectOf(Subject::Group)));
}
void CQXTreeCtrl::OnShowOnlyGroup() { Did("Show Only", commands::ShowOnly(GetSelectedFrameIds())); }
void CQXTreeCtrl::OnShowGroup() { Did("Show Group", commands::ShowFrames(GetSelectedFrameIds())); }
void CQXTreeCtrl::OnHideGroup() {
  Did("Hide Group", commands::HideFrames(GetSelectedFrameIds(), SubjectOf(Subject::Group)));
}
void CQXTreeCtrl::OnFitShownFrames() { Tell(commands::FitFrames(GetSelectedFrameIds())); }
void CQXTreeCtrl::OnPopGroupToFront() {
  Did("Pop to Front", commands::PopToFront(GetSelectedFrameIds(), SubjectOf(Subject::Group)));
}
void CQXTreeCtrl::OnPushGroupToBack() { Did("Push to Back", commands::PushToBack(GetSelectedFrameIds())); }

void CQXTreeCtrl::OnCascadeShownFrames() {
  Did("Cascade Shown Frames",
      commands::ArrangeShownFrames(GetSelectedFrameIds(), commands::Arrangement::Cascade));
}
void CQXTreeCtrl::OnTileShownFramesVertically() {
  Did("Tile Shown Frames Vertically",
      commands::ArrangeShownFrames(GetSelectedFrameIds(), commands::Arrangement::TileVertically));
}
void CQXTreeCtrl::OnTileShownFramesHorizontally() {
  Did("Tile Shown Frames Horizontally",
      commands::ArrangeShownFrames(GetSelectedFrameIds(), commands::Arrangement::TileHorizontally));
}

// Both menus: a leaf's one frame, or a group's frames.
void CQXTreeCtrl::OnEditCategory() {
  const CModalOwnerScope asking(m_hWnd);
  Did("Change Category", commands::EditCategory(GetSelectedFrameIds()));
}

// ---- Undo and redo ---------------------------------------------------------

void CQXTreeCtrl::OnUndo() { Tell(commands::History::Instance().Undo()); }
void CQXTreeCtrl::OnRedo() { Tell(commands::History::Instance().Redo()); }
