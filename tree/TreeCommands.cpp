// TreeCommands.cpp: the menus' commands, handed the selection's frames.
//
// Every command of the two context menus, of the shortcuts and of undo and
// redo arrives here by its menu identifier (RunCommand). A frame menu command
// takes the selected leaf's frame, a group menu command every frame below the
// selected group, in tree order; with several items selected, either takes
// the frames of them all. The command (commands/) runs, and once its guards
// have ended the user is told what it says; a command that changed frames is
// kept in the history under its menu text (commands/History.h). None touches
// the tree: the host reports the changes and the tree follows at the next
// idle refresh. While a command asks the user (the host's question or
// prompt), the dialog takes no other input, as the owner of a modal box.
#include "QXTreeCtrl.h"

#include "Commands.h"
#include "History.h"
#include "resource.h"

#include <classlib/modal.h>

using commands::Subject;

namespace {

// The "Group By" items of both menus and the grouping each chooses.
struct GroupByItem {
  UINT groupMenu;
  UINT frameMenu;
  GroupingMode mode;
};
constexpr GroupByItem kGroupByItems[] = {
    {ID_GROUP_GROUPBY_NONE, ID_FRAME_GROUPBY_NONE, GroupingMode::None},
    {ID_GROUP_GROUPBY_DATASET, ID_FRAME_GROUPBY_DATASET, GroupingMode::Dataset},
    {ID_GROUP_GROUPBY_PLOTTYPE, ID_FRAME_GROUPBY_PLOTTYPE, GroupingMode::PlotType},
    {ID_GROUP_GROUPBY_LINKGROUP, ID_FRAME_GROUPBY_LINKGROUP, GroupingMode::LinkGroup},
    {ID_GROUP_GROUPBY_CATEGORY, ID_FRAME_GROUPBY_CATEGORY, GroupingMode::Category},
};

}  // namespace

BOOL CQXTreeCtrl::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A menu item (code 0) or an accelerator (code 1, no control window), not
  // another notification of a control.
  const UINT code = HIWORD(wParam);
  if ((code == 0 || (code == 1 && lParam == 0)) && RunCommand(LOWORD(wParam))) return TRUE;
  return CCheckTree::OnCommand(wParam, lParam);
}

bool CQXTreeCtrl::RunCommand(UINT id) {
  for (const GroupByItem& item : kGroupByItems) {
    if (id == item.groupMenu || id == item.frameMenu) {
      SetGroupingMode(item.mode);
      return true;
    }
  }
  // With several items selected, the frame menu's commands act on them all;
  // Maximize, Restore, Move Up and Move Back are one frame's (their menu items
  // are greyed, their shortcuts do nothing).
  const bool several = m_selection.HasSeveral();
  const QvxUniqueID caretFrame = m_items.FrameOf(GetSelectedItem());  // 0 for a group
  const auto frame = [&] {
    return several ? m_selection.Frames() : std::vector<QvxUniqueID>{caretFrame};
  };
  const Subject frameSubject = several ? Subject::Selection : Subject::Frame;
  const Subject groupSubject = several ? Subject::Selection : Subject::Group;
  commands::History& history = commands::History::Instance();
  // Every command that changes frames is kept under its menu text; Fit only
  // moves the view, and Delete cannot be undone.
  const auto did = [&](const char* name, const commands::CommandResult& result) {
    history.Add(name, result.before);
    Tell(result);
  };
  switch (id) {
    // ---- Frame menu ----
    case ID_FRAME_DELETE: {
      const CModalOwnerScope asking(m_hWnd);
      Tell(commands::DeleteFrames(frame(), frameSubject));
      return true;
    }
    case ID_FRAME_SHOWONLY:
      did("Show Only", commands::ShowOnly(frame()));
      return true;
    case ID_FRAME_SHOW:
      did("Show Frame", commands::ShowFrames(frame()));
      return true;
    case ID_FRAME_HIDE:
      did("Hide Frame", commands::HideFrames(frame(), frameSubject));
      return true;
    case ID_FRAME_FIT:
      Tell(commands::FitFrames(frame()));
      return true;
    case ID_FRAME_MAXIMIZE:
      if (!several) did("Maximize", commands::MaximizeFrame(caretFrame));
      return true;
    case ID_FRAME_RESTORE:
      if (!several) did("Restore", commands::RestoreFrame(caretFrame));
      return true;
    case ID_FRAME_POPTOFRONT:
      did("Pop to Front", commands::PopToFront(frame(), frameSubject));
      return true;
    case ID_FRAME_PUSHTOBACK:
      did("Push to Back", commands::PushToBack(frame()));
      return true;
    case ID_FRAME_MOVEUP:
    case ID_FRAME_MOVEBACK:
      if (!several) {
        const bool up = id == ID_FRAME_MOVEUP;
        did(up ? "Move Up" : "Move Back",
            commands::MoveWithinGroup(caretFrame,
                                      up ? commands::Side::InFront : commands::Side::Behind,
                                      m_groupingMode));
      }
      return true;
    // ---- Group menu ----
    case ID_GROUP_DELETE: {
      const CModalOwnerScope asking(m_hWnd);
      Tell(commands::DeleteFrames(m_selection.Frames(), groupSubject));
      return true;
    }
    case ID_GROUP_SHOWONLY:
      did("Show Only", commands::ShowOnly(m_selection.Frames()));
      return true;
    case ID_GROUP_SHOW:
      did("Show Group", commands::ShowFrames(m_selection.Frames()));
      return true;
    case ID_GROUP_HIDE:
      did("Hide Group", commands::HideFrames(m_selection.Frames(), groupSubject));
      return true;
    case ID_GROUP_FITSHOWN:
      Tell(commands::FitFrames(m_selection.Frames()));
      return true;
    case ID_GROUP_POPTOFRONT:
      did("Pop to Front", commands::PopToFront(m_selection.Frames(), groupSubject));
      return true;
    case ID_GROUP_PUSHTOBACK:
      did("Push to Back", commands::PushToBack(m_selection.Frames()));
      return true;
    case ID_GROUP_CASCADE:
      did("Cascade Shown Frames",
          commands::ArrangeShownFrames(m_selection.Frames(), commands::Arrangement::Cascade));
      return true;
    case ID_GROUP_TILEVERTICALLY:
      did("Tile Shown Frames Vertically",
          commands::ArrangeShownFrames(m_selection.Frames(), commands::Arrangement::TileVertically));
      return true;
    case ID_GROUP_TILEHORIZONTALLY:
      did("Tile Shown Frames Horizontally",
          commands::ArrangeShownFrames(m_selection.Frames(), commands::Arrangement::TileHorizontally));
      return true;
    // ---- Both menus: a leaf's one frame, or a group's frames ----
    case ID_FRAME_EDITCATEGORY:
    case ID_GROUP_EDITCATEGORY: {
      const CModalOwnerScope asking(m_hWnd);
      did("Change Category", commands::EditCategory(m_selection.Frames()));
      return true;
    }
    // ---- Undo and redo: the items both menus end with, Ctrl+Z, Ctrl+Y ----
    case ID_TREE_UNDO:
      Tell(history.Undo());
      return true;
    case ID_TREE_REDO:
      Tell(history.Redo());
      return true;
    default:
      return false;
  }
}

void CQXTreeCtrl::Tell(const commands::CommandResult& result) {
  if (!result.message.empty()) MessageBox(result.message.c_str());
}

void CQXTreeCtrl::SetGroupingMode(GroupingMode mode) {
  m_groupingMode = mode;
  RefreshTree(false);
  if (m_owner != nullptr) {
    m_owner->SyncSortButtons();
  }
}
