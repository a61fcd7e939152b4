// Handlers of the keyboard and mouse shortcuts are defined here.
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnChar(UINT, UINT, UINT) { Default(); }
void CQXTreeCtrl::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  CCheckTree::OnKeyDown(key, repeatCount, flags);
}
void CQXTreeCtrl::OnLButtonDown(UINT flags, CPoint point) { CCheckTree::OnLButtonDown(flags, point); }
void CQXTreeCtrl::OnDblclk(NMHDR*, LRESULT*) {}
