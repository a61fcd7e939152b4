// TreeMenus.cpp: the tree's context menus and the grouping commands.
//
// A right click selects the item under the pointer, the keyboard's
// context-menu request takes the selected item, and either tracks one of two
// menus from the current module's resources: 131 for a group (an item with
// children, or the root), 132 for a frame leaf. The menu is adjusted every
// time, by command id so that the "Group By" submenu is reached too: the
// frame menu keeps only the one of "Show Frame"/"Hide Frame" and of
// "Maximize"/"Restore" that changes the frame, both menus check the current
// grouping, and both end with undo and redo of the history's last command. The chosen item arrives as WM_COMMAND to the tree and
// runs through its message map.
//
// With several items selected, a right click on one of them opens the menu of
// that item's kind for the whole selection (its commands act on every frame
// of it): the frame menu keeps Show Frame while a selected item is hidden and
// Hide Frame while one is shown, and greys Maximize/Restore, Move Up and Move
// Back, which are one frame's; the group menu greys Edit Category when the
// root is selected. A right click elsewhere selects that item alone.
#include "QXTreeCtrl.h"

#include "History.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include <classlib/menu.h>
#include "resource.h"

#include <cstddef>
#include <optional>
#include <string>

namespace {

// The "Group By" command of each grouping mode, indexed by the mode's value.
constexpr UINT kGroupMenuGroupBy[] = {ID_GROUP_GROUPBY_NONE, ID_GROUP_GROUPBY_DATASET,
                                      ID_GROUP_GROUPBY_PLOTTYPE, ID_GROUP_GROUPBY_LINKGROUP,
                                      ID_GROUP_GROUPBY_CATEGORY};
constexpr UINT kFrameMenuGroupBy[] = {ID_FRAME_GROUPBY_NONE, ID_FRAME_GROUPBY_DATASET,
                                      ID_FRAME_GROUPBY_PLOTTYPE, ID_FRAME_GROUPBY_LINKGROUP,
                                      ID_FRAME_GROUPBY_CATEGORY};

void CheckGroupingItem(CMenuHandle menu, const UINT (&ids)[5], GroupingMode mode) {
  const auto index = static_cast<std::size_t>(mode);
  if (index < std::size(ids)) {
    menu.CheckMenuItem(ids[index], MF_BYCOMMAND | MF_CHECKED);
  }
}

// After every item of the resource: a separator, "Undo NAME" and "Redo NAME",
// each grayed as "Can't Undo" / "Can't Redo" when there is nothing to do.
void AppendUndoItems(HMENU popup) {
  commands::History& history = commands::History::Instance();
  const auto append = [popup](UINT id, const std::optional<std::string>& name, const char* verb,
                              const char* none) {
    const std::string text = name ? std::string(verb) + " " + *name : std::string(none);
    const std::wstring wide(text.begin(), text.end());  // the names are ASCII
    ::AppendMenuW(popup, MF_STRING | (name ? MF_ENABLED : MF_GRAYED), id, wide.c_str());
  };
  ::AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
  append(ID_TREE_UNDO, history.UndoName(), "Undo", "Can't Undo");
  append(ID_TREE_REDO, history.RedoName(), "Redo", "Can't Redo");
}

}  // namespace

void CQXTreeCtrl::OnContextMenu(CWnd* /*wnd*/, CPoint point) {
  HTREEITEM item = nullptr;
  CPoint client = point;
  if (point.x == -1 && point.y == -1) {
    // The keyboard's request (Menu key, Shift+F10): the selected item's menu,
    // at the middle of its text, where a right click on it would open it.
    item = GetSelectedItem();
    if (item == nullptr) {
      return;
    }
    EnsureVisible(item);
    CRect text;
    if (!GetItemRect(item, &text, TRUE)) {
      return;
    }
    client = text.CenterPoint();
  } else {
    ScreenToClient(&client);
    item = HitTest(client);
    if (item == nullptr) {
      return;
    }
  }
  // Every command acts on the selected item, and the selection stays after
  // the menu is dismissed. On one of several selected items the menu is the
  // selection's: its commands act on every frame of it.
  const bool several = m_selection.HasSeveral() && m_selection.IsSelected(item);
  if (!several && item != GetSelectedItem()) {
    SelectItem(item);
  }

  CMenu menu;
  if (m_items.IsGroup(item)) {
    if (!menu.LoadMenu(IDR_MENU_GROUP)) {
      return;
    }
    // The root holds every frame; a category is edited per group or frame.
    const UINT rootState = m_selection.IsSelected(GetRootItem()) ? MF_GRAYED : MF_ENABLED;
    menu.EnableMenuItem(ID_GROUP_EDITCATEGORY, MF_BYCOMMAND | rootState);
    CheckGroupingItem(menu, kGroupMenuGroupBy, m_groupingMode);
  } else {
    // A frame that is gone (no refresh yet) counts as shown and not maximized.
    const auto id = static_cast<QvxUniqueID>(GetItemData(item));
    bool shown = true;
    bool maximized = false;
    {
      FrameScope scope;
      ActOnFrame(scope.Lock(), id, [&](const ActiveFrame& frame) {
        const FrameState placement =
            CQXFrameMgmt::ReadPlacement(frame, CQXFrameMgmt::GetPaperSize(scope.Lock()));
        shown = placement.shown;
        maximized = placement.maximized;
      });
    }
    if (!menu.LoadMenu(IDR_MENU_FRAME)) {
      return;
    }
    if (several) {
      // Show Frame where a selected frame is hidden, Hide Frame where one is
      // shown, as the tree's boxes tell; the commands of one frame greyed.
      bool anyShown = false;
      bool anyHidden = false;
      for (const int32_t selected : m_selection.Indices()) {
        const int state = m_items.Model()[selected].check;
        anyShown = anyShown || state != Unchecked;
        anyHidden = anyHidden || state != Checked;
      }
      if (!anyHidden) menu.DeleteMenu(ID_FRAME_SHOW, MF_BYCOMMAND);
      if (!anyShown) menu.DeleteMenu(ID_FRAME_HIDE, MF_BYCOMMAND);
      for (const UINT one : {ID_FRAME_MAXIMIZE, ID_FRAME_RESTORE, ID_FRAME_MOVEUP, ID_FRAME_MOVEBACK}) {
        menu.EnableMenuItem(one, MF_BYCOMMAND | MF_GRAYED);
      }
    } else {
      menu.DeleteMenu(shown ? ID_FRAME_SHOW : ID_FRAME_HIDE, MF_BYCOMMAND);
    }
    menu.DeleteMenu(maximized ? ID_FRAME_MAXIMIZE : ID_FRAME_RESTORE, MF_BYCOMMAND);
    CheckGroupingItem(menu, kFrameMenuGroupBy, m_groupingMode);
  }

  const CMenuHandle popup = menu.GetSubMenu(0);
  if (popup.GetSafeHmenu() == nullptr) {
    return;
  }
  AppendUndoItems(popup.GetSafeHmenu());
  ClientToScreen(&client);
  popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, client.x, client.y, this);
}

void CQXTreeCtrl::OnRclick(NMHDR* /*header*/, LRESULT* result) {
  // The click's own screen position, packed as WM_CONTEXTMENU carries it.
  const DWORD clickPos = ::GetMessagePos();
  SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), static_cast<LPARAM>(clickPos));
  // Handled: the control's own right-click processing must not open a second menu.
  *result = 1;
}
