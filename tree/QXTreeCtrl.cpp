// QXTreeCtrl.cpp: construction, the message map and window creation of the
// frame tree. The handlers live in the files named in QXTreeCtrl.h.
#include "QXTreeCtrl.h"

#include "resource.h"

CQXTreeCtrl::CQXTreeCtrl() = default;

// A retry still waiting must not fire into a tree that is gone.
CQXTreeCtrl::~CQXTreeCtrl() { StopRetrying(); }

BEGIN_MESSAGE_MAP(CQXTreeCtrl, CCheckTree)
  // Mouse and keyboard: void (UINT flags, CPoint point) / (UINT ch, UINT rep, UINT flags)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_SYSKEYDOWN()
  ON_WM_CHAR()
  // void OnTimer(UINT_PTR id)
  ON_WM_TIMER()
  // void OnContextMenu(CWnd* wnd, CPoint screenPos)
  ON_WM_CONTEXTMENU()
  // void OnCaptureChanged(CWnd* wndGainingCapture)
  ON_WM_CAPTURECHANGED()
  // UINT OnGetDlgCode()
  ON_WM_GETDLGCODE()
  // void OnDestroy()
  ON_WM_DESTROY()
  // The tree's own notifications, reflected back by its parent:
  // void fn(NMHDR* header, LRESULT* result)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CQXTreeCtrl::OnBeginDrag)
  ON_NOTIFY_REFLECT(TVN_DELETEITEM, &CQXTreeCtrl::OnDeleteItem)
  ON_NOTIFY_REFLECT(NM_RCLICK, &CQXTreeCtrl::OnRclick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CQXTreeCtrl::OnDblclk)
  ON_NOTIFY_REFLECT(TVN_GETINFOTIPW, &CQXTreeCtrl::OnGetInfoTip)
  ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, &CQXTreeCtrl::OnSelChanged)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CQXTreeCtrl::OnCustomDraw)
  // From the tree's own tool in its tooltip (TreeDetailTips.cpp).
  ON_NOTIFY(TTN_GETDISPINFOW, kDetailTipTool, &CQXTreeCtrl::OnDetailTipText)
  ON_NOTIFY(TTN_GETDISPINFOA, kDetailTipTool, &CQXTreeCtrl::OnDetailTipText)
  ON_NOTIFY(TTN_POP, kDetailTipTool, &CQXTreeCtrl::OnDetailTipPop)

  // Group menu (131): void fn()
  ON_COMMAND(ID_GROUP_GROUPBY_NONE, &CQXTreeCtrl::OnGroupByNone)
  ON_COMMAND(ID_GROUP_GROUPBY_DATASET, &CQXTreeCtrl::OnGroupByDataset)
  ON_COMMAND(ID_GROUP_GROUPBY_PLOTTYPE, &CQXTreeCtrl::OnGroupByPlotType)
  ON_COMMAND(ID_GROUP_GROUPBY_LINKGROUP, &CQXTreeCtrl::OnGroupByLinkGroup)
  ON_COMMAND(ID_GROUP_GROUPBY_CATEGORY, &CQXTreeCtrl::OnGroupByCategory)
  ON_COMMAND(ID_GROUP_DELETE, &CQXTreeCtrl::OnDeleteGroup)
  ON_COMMAND(ID_GROUP_SHOWONLY, &CQXTreeCtrl::OnShowOnlyGroup)
  ON_COMMAND(ID_GROUP_SHOW, &CQXTreeCtrl::OnShowGroup)
  ON_COMMAND(ID_GROUP_HIDE, &CQXTreeCtrl::OnHideGroup)
  ON_COMMAND(ID_GROUP_FITSHOWN, &CQXTreeCtrl::OnFitShownFrames)
  ON_COMMAND(ID_GROUP_POPTOFRONT, &CQXTreeCtrl::OnPopGroupToFront)
  ON_COMMAND(ID_GROUP_PUSHTOBACK, &CQXTreeCtrl::OnPushGroupToBack)
  ON_COMMAND(ID_GROUP_CASCADE, &CQXTreeCtrl::OnCascadeShownFrames)
  ON_COMMAND(ID_GROUP_TILEVERTICALLY, &CQXTreeCtrl::OnTileShownFramesVertically)
  ON_COMMAND(ID_GROUP_TILEHORIZONTALLY, &CQXTreeCtrl::OnTileShownFramesHorizontally)
  ON_COMMAND(ID_GROUP_EDITCATEGORY, &CQXTreeCtrl::OnEditCategory)

  // Frame menu (132): void fn()
  ON_COMMAND(ID_FRAME_GROUPBY_NONE, &CQXTreeCtrl::OnGroupByNone)
  ON_COMMAND(ID_FRAME_GROUPBY_DATASET, &CQXTreeCtrl::OnGroupByDataset)
  ON_COMMAND(ID_FRAME_GROUPBY_PLOTTYPE, &CQXTreeCtrl::OnGroupByPlotType)
  ON_COMMAND(ID_FRAME_GROUPBY_LINKGROUP, &CQXTreeCtrl::OnGroupByLinkGroup)
  ON_COMMAND(ID_FRAME_GROUPBY_CATEGORY, &CQXTreeCtrl::OnGroupByCategory)
  ON_COMMAND(ID_FRAME_DELETE, &CQXTreeCtrl::OnDeleteFrame)
  ON_COMMAND(ID_FRAME_SHOWONLY, &CQXTreeCtrl::OnShowOnlyFrame)
  ON_COMMAND(ID_FRAME_SHOW, &CQXTreeCtrl::OnShowFrame)
  ON_COMMAND(ID_FRAME_HIDE, &CQXTreeCtrl::OnHideFrame)
  ON_COMMAND(ID_FRAME_FIT, &CQXTreeCtrl::OnFitFrame)
  ON_COMMAND(ID_FRAME_MAXIMIZE, &CQXTreeCtrl::OnMaximizeFrame)
  ON_COMMAND(ID_FRAME_RESTORE, &CQXTreeCtrl::OnRestoreFrame)
  ON_COMMAND(ID_FRAME_POPTOFRONT, &CQXTreeCtrl::OnPopFrameToFront)
  ON_COMMAND(ID_FRAME_PUSHTOBACK, &CQXTreeCtrl::OnPushFrameToBack)
  ON_COMMAND(ID_FRAME_MOVEUP, &CQXTreeCtrl::OnMoveFrameUp)
  ON_COMMAND(ID_FRAME_MOVEBACK, &CQXTreeCtrl::OnMoveFrameBack)
  ON_COMMAND(ID_FRAME_EDITCATEGORY, &CQXTreeCtrl::OnEditCategory)
END_MESSAGE_MAP()

BOOL CQXTreeCtrl::PreCreateWindow(CREATESTRUCTW& cs) {
  // The drop rules need TVN_BEGINDRAG whatever style the creator asked for.
  cs.style &= ~static_cast<LONG>(TVS_DISABLEDRAGDROP);
  return CCheckTree::PreCreateWindow(cs);
}

bool CQXTreeCtrl::Populate() {
  // Each new tree window asks for its items' details (TreeDetailTips.cpp).
  EnableDetailTips();
  return BuildTree();
}
