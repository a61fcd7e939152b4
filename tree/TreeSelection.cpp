// TreeSelection.cpp: the tree-view's notifications about the selection, and
// the drawing of several selected items (MultiSelection.h).
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_selection.CaretMoved(reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem);
}

void CQXTreeCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    if (m_selection.HasSeveral()) *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  const auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
  if (item == GetSelectedItem() || !m_selection.IsPicked(item)) return;
  // As the tree-view draws its own selection: highlighted while it has the
  // focus, greyed without it (TVS_SHOWSELALWAYS).
  const bool focused = ::GetFocus() == m_hWnd;
  draw->clrText = ::GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  draw->clrTextBk = ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
}
