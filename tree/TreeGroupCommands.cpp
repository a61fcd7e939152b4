// Handlers of the group commands and the category editor are defined here.
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnDeleteGroup() {}
void CQXTreeCtrl::OnShowOnlyGroup() {}
void CQXTreeCtrl::OnShowGroup() {}
void CQXTreeCtrl::OnHideGroup() {}
void CQXTreeCtrl::OnFitShownFrames() {}
void CQXTreeCtrl::OnPopGroupToFront() {}
void CQXTreeCtrl::OnPushGroupToBack() {}
void CQXTreeCtrl::OnCascadeShownFrames() {}
void CQXTreeCtrl::OnTileShownFramesVertically() {}
void CQXTreeCtrl::OnTileShownFramesHorizontally() {}
void CQXTreeCtrl::OnEditCategory() {}
