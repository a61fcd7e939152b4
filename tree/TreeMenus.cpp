// Handlers of the context menus are defined here.
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnContextMenu(CWnd*, CPoint) {}
void CQXTreeCtrl::OnRclick(NMHDR*, LRESULT*) {}
void CQXTreeCtrl::OnGroupByNone() {}
void CQXTreeCtrl::OnGroupByDataset() {}
void CQXTreeCtrl::OnGroupByPlotType() {}
void CQXTreeCtrl::OnGroupByLinkGroup() {}
void CQXTreeCtrl::OnGroupByCategory() {}
void CQXTreeCtrl::SetGroupingMode(GroupingMode) {}
