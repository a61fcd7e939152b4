// Handlers of the drop rules are defined here.
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnLButtonUp(UINT, CPoint) { Default(); }
bool CQXTreeCtrl::IsAncestor(HTREEITEM, HTREEITEM) { return false; }
int32_t CQXTreeCtrl::GetCurrentLinkGroup() { return 0; }
int CQXTreeCtrl::GetFramePlotType(QvxUniqueID) { return 255; }
int32_t CQXTreeCtrl::GetFrameLinkGroup(QvxUniqueID) { return -1; }
