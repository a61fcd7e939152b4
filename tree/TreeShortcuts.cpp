// TreeShortcuts.cpp: the tree's keyboard and mouse shortcuts.
//
// Ctrl+F hands the keyboard focus to the owner's filter box; Ctrl+A selects
// every listed frame, Ctrl+click and Shift+click select several items
// (MultiSelection.h), and with several selected the commands of the
// shortcuts act on all of them, as the context menu's do.
// Shift+character runs a command of the selected item (table below), Shift+
// Delete deletes it after asking, Ctrl+Z undoes the last command that changed
// frames and Ctrl+Y or Ctrl+Shift+Z redoes it, Shift+F10 opens its context
// menu as the Menu key does, a click on a check image or Space shows or hides the frames below
// the item, and a double click on an item's text shows a group or makes a
// frame the host's active frame. Whether the item is a group or a frame is
// told by the model (ShownItems::IsGroup). During a drag the keyboard offers
// Escape alone, which abandons the drag.
//
// Space goes further than the check tree's toggle: a toggled mark with no show
// or hide behind it would tell something false until the next refresh, so it
// runs the same command as a click on the check image. After either, the marks
// show what the host did. A double click on the check image is two clicks on
// it, the second arriving as WM_LBUTTONDBLCLK.
#include "QXTreeCtrl.h"

#include "HostGuards.h"
#include "resource.h"

namespace {

bool ShiftHeld() { return (::GetKeyState(VK_SHIFT) & 0x8000) != 0; }
bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

// The characters that Ctrl+F, Ctrl+A, Ctrl+Y and Ctrl+Z type, which the
// tree's own keys have taken: they search for no item.
constexpr UINT kCtrlF = 0x06;
constexpr UINT kCtrlA = 0x01;
constexpr UINT kCtrlY = 0x19;
constexpr UINT kCtrlZ = 0x1A;

// The keyboard's request for the context menu, at no position: the tree opens
// the menu of its selected item, at the item (TreeMenus.cpp).
void RequestKeyboardMenu(CQXTreeCtrl& tree) {
  tree.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.GetSafeHwnd()), MAKELPARAM(-1, -1));
}

}  // namespace

// After the check tree toggled `item` (from `before`): a new Checked shows the
// frames below it, a new Unchecked hides them, anything else runs nothing. The
// commands act on the selected item, which `item` is. A command may leave a
// frame as it was (Show finds no place for a frame the user moved off the
// paper), so the marks then show what the host has, not what was asked for.
void CQXTreeCtrl::FollowCheckChange(HTREEITEM item, int before) {
  const int after = GetCheckState(item);
  if (after == before) {
    return;
  }
  const bool group = m_items.IsGroup(item);
  if (after == Checked) {
    RunCommand(group ? ID_GROUP_SHOW : ID_FRAME_SHOW);
  } else if (after == Unchecked) {
    RunCommand(group ? ID_GROUP_HIDE : ID_FRAME_HIDE);
  } else {
    return;
  }
  ShowTrueCheckStates(item);
}

void CQXTreeCtrl::OnChar(UINT ch, UINT /*repeatCount*/, UINT /*flags*/) {
  // Shift+character shortcuts: the menu command each runs on a group and on
  // a frame. A cell without a command (0) swallows the character. Letters
  // match as capitals only: with Caps Lock, Shift gives small letters.
  struct CharShortcut {
    UINT character;
    UINT onGroup;
    UINT onFrame;
  };
  static constexpr CharShortcut kCharShortcuts[] = {
      {'+', 0, ID_FRAME_MOVEUP},
      {'=', 0, ID_FRAME_MOVEUP},
      {'-', 0, ID_FRAME_MOVEBACK},
      {'_', 0, ID_FRAME_MOVEBACK},
      {'P', 0, ID_FRAME_POPTOFRONT},
      {'B', 0, ID_FRAME_PUSHTOBACK},
      {'S', ID_GROUP_SHOW, ID_FRAME_SHOW},
      {'H', ID_GROUP_HIDE, ID_FRAME_HIDE},
      {'O', ID_GROUP_SHOWONLY, ID_FRAME_SHOWONLY},
      {'F', ID_GROUP_FITSHOWN, ID_FRAME_FIT},
  };
  if (m_drag.IsDragging()) {
    return;  // no shortcut, and no search of an item by its letters
  }
  if (ch == kCtrlF || ch == kCtrlA || ch == kCtrlY || ch == kCtrlZ) {
    return;
  }
  if (!ShiftHeld()) {
    Default();
    return;
  }
  HTREEITEM selected = GetSelectedItem();
  if (selected == nullptr) {
    return;
  }
  const bool group = m_items.IsGroup(selected);
  for (const CharShortcut& shortcut : kCharShortcuts) {
    if (shortcut.character == ch) {
      if (const UINT command = group ? shortcut.onGroup : shortcut.onFrame) RunCommand(command);
      return;
    }
  }
  // Not in the table: swallowed as well.
}

void CQXTreeCtrl::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  if (m_drag.IsDragging()) {
    // During a drag the keyboard only offers Escape, which abandons it.
    if (key == VK_ESCAPE) {
      m_drag.Cancel();
    }
    return;
  }
  if (CtrlHeld() && (key == 'Z' || key == 'Y')) {
    // Ctrl+Z undoes; Ctrl+Y and Ctrl+Shift+Z redo.
    RunCommand(key == 'Z' && !ShiftHeld() ? ID_TREE_UNDO : ID_TREE_REDO);
    return;
  }
  if (key == 'F' && CtrlHeld() && !ShiftHeld()) {
    if (m_owner != nullptr) m_owner->FocusFilter();
    return;
  }
  if (key == 'A' && CtrlHeld() && !ShiftHeld()) {
    m_selection.All();
    return;
  }
  if (!ShiftHeld()) {
    if (key != VK_SPACE) {
      CCheckTree::OnKeyDown(key, repeatCount, flags);
      return;
    }
    HTREEITEM selected = GetSelectedItem();
    if (selected == nullptr) {
      return;
    }
    // Space is the check box of the caret item alone.
    m_selection.Clear();
    const int before = GetCheckState(selected);
    CCheckTree::OnKeyDown(key, repeatCount, flags);
    FollowCheckChange(selected, before);
    return;
  }
  // Shift held: only Delete and F10 do something; arrows and the rest are
  // swallowed.
  if (key == VK_F10) {
    RequestKeyboardMenu(*this);
    return;
  }
  if (key != VK_DELETE) {
    return;
  }
  HTREEITEM selected = GetSelectedItem();
  if (selected == nullptr) {
    return;
  }
  RunCommand(m_items.IsGroup(selected) ? ID_GROUP_DELETE : ID_FRAME_DELETE);
}

void CQXTreeCtrl::OnSysKeyDown(UINT key, UINT repeatCount, UINT flags) {
  // F10 is a system key. With Shift (and without Alt) it asks for the context
  // menu, which the tree-view does not pass on (Wine's swallows the key), so
  // the tree asks itself, once; the key does not go on to the tree-view.
  if (key == VK_F10 && ShiftHeld() && (flags & KF_ALTDOWN) == 0) {
    if (!m_drag.IsDragging()) {
      RequestKeyboardMenu(*this);
    }
    return;
  }
  CCheckTree::OnSysKeyDown(key, repeatCount, flags);
}

void CQXTreeCtrl::OnLButtonDown(UINT flags, CPoint point) {
  UINT hitFlags = 0;
  HTREEITEM item = HitTest(point, &hitFlags);
  if (item == nullptr) {
    return;  // below the last item: not even the default processing
  }
  const bool onCheck = (hitFlags & TVHT_ONITEMICON) != 0;
  const bool onButton = (hitFlags & TVHT_ONITEMBUTTON) != 0;
  // Ctrl or Shift with a click on an item's text: the selection of several.
  if (!onCheck && !onButton && (flags & (MK_CONTROL | MK_SHIFT)) != 0) {
    if (::GetFocus() != m_hWnd) ::SetFocus(m_hWnd);
    if ((flags & MK_CONTROL) != 0) {
      m_selection.Toggle(item);
    } else {
      m_selection.RangeTo(item);
    }
    return;
  }
  // A press on one of several selected items may begin a drag of them all;
  // a click that is no drag selects that item alone, as any plain click.
  const bool dragsSelection = !onCheck && !onButton && m_selection.HasSeveral() && m_selection.IsPicked(item);
  if (dragsSelection) {
    const MultiSelection::Keep keep(m_selection);
    SelectItem(item);
    CCheckTree::OnLButtonDown(flags, point);
    if (!m_drag.IsDragging()) {
      m_selection.Clear();
      m_selection.AnchorAt(item);
    }
    return;
  }
  // A check box acts on its own item: the selection is that item.
  m_selection.Clear();
  SelectItem(item);
  m_selection.AnchorAt(item);
  const int before = GetCheckState(item);
  // Toggles on the check image; elsewhere the control's own click (which may
  // begin a drag).
  CCheckTree::OnLButtonDown(flags, point);
  FollowCheckChange(item, before);
}

void CQXTreeCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
  UINT hitFlags = 0;
  if (HitTest(point, &hitFlags) != nullptr && (hitFlags & TVHT_ONITEMICON) != 0) {
    // The second press of a double click on the check image is a second click
    // on it, nothing more: the double-click command belongs to the item's text.
    OnLButtonDown(flags, point);
    return;
  }
  CCheckTree::OnLButtonDblClk(flags, point);
}

void CQXTreeCtrl::OnDblclk(NMHDR* /*header*/, LRESULT* /*result*/) {
  HTREEITEM selected = GetSelectedItem();
  if (selected == nullptr) {
    return;
  }
  if (m_items.IsGroup(selected)) {
    RunCommand(ID_GROUP_SHOW);
    return;
  }
  // Only makes the frame active: a hidden frame stays hidden. No lock, as for
  // the active-frame guard's own re-activation.
  QvxUtilFrameActivateByUniqueID(static_cast<QvxUniqueID>(GetItemData(selected)));
}