// Handlers of the frame commands are defined here.
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnDeleteFrame() {}
void CQXTreeCtrl::OnShowOnlyFrame() {}
void CQXTreeCtrl::OnShowFrame() {}
void CQXTreeCtrl::OnHideFrame() {}
void CQXTreeCtrl::OnFitFrame() {}
void CQXTreeCtrl::OnMaximizeFrame() {}
void CQXTreeCtrl::OnRestoreFrame() {}
void CQXTreeCtrl::OnPopFrameToFront() {}
void CQXTreeCtrl::OnPushFrameToBack() {}
void CQXTreeCtrl::OnMoveFrameUp() {}
void CQXTreeCtrl::OnMoveFrameBack() {}
