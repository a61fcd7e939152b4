// Handlers of the drag mechanics are defined here.
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnBeginDrag(NMHDR*, LRESULT* result) { *result = 0; }
void CQXTreeCtrl::OnMouseMove(UINT, CPoint) { Default(); }
void CQXTreeCtrl::OnTimer(UINT_PTR) { Default(); }
HTREEITEM CQXTreeCtrl::HighlightDropTarget(CPoint) { return nullptr; }
bool CQXTreeCtrl::IsExpanded(HTREEITEM) { return false; }
void CQXTreeCtrl::FinishDrag() {}
void CQXTreeCtrl::CancelDrag() {}
void CQXTreeCtrl::OnCaptureChanged(CWnd*) { Default(); }
