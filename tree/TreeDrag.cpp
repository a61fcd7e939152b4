// TreeDrag.cpp: dragging a frame leaf of the tree.
//
// Only frame leaves are dragged; a drag that starts on one of several
// selected items carries them all. The mechanics are FrameDrag's (m_drag);
// the tree hands it its messages. The release of the left button
// (TreeDrop.cpp) finishes the drag and drops; Escape, the loss of the mouse
// capture and the end of the tree window cancel it without a drop. The drag
// takes the keyboard focus, so its keys reach the tree.
#include "QXTreeCtrl.h"

void CQXTreeCtrl::OnBeginDrag(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* notify = reinterpret_cast<const NMTREEVIEWW*>(header);
  const HTREEITEM item = notify->itemNew.hItem;
  // The root has no parent and groups have children: only leaves move.
  if (item == nullptr || GetParentItem(item) == nullptr || ItemHasChildren(item)) return;
  std::vector<QvxUniqueID> together;
  if (m_selection.HasSeveral() && m_selection.IsSelected(item)) together = m_selection.Frames();
  const auto frame = static_cast<QvxUniqueID>(GetItemData(item));
  if (!m_drag.Begin(item, CPoint(notify->ptDrag), frame, std::move(together))) return;
  // The keys of a drag are the tree's, wherever the focus was: Wine's
  // tree-view leaves the focus where it was when a press becomes a drag (on
  // a sort button, say), and there Escape and Enter would end the dialog. In
  // the tree Escape abandons the drag and every other key waits for its end
  // (OnGetDlgCode keeps them from the dialog).
  if (::GetFocus() != m_hWnd) {
    ::SetFocus(m_hWnd);
  }
}

void CQXTreeCtrl::OnMouseMove(UINT flags, CPoint point) {
  CCheckTree::OnMouseMove(flags, point);
  m_drag.Move(point);
}

void CQXTreeCtrl::OnTimer(UINT_PTR id) {
  CCheckTree::OnTimer(id);
  // The tree-view runs timers of its own; they are none of the drag's business.
  if (id == FrameDrag::kTimer) m_drag.Tick();
}

void CQXTreeCtrl::OnDestroy() {
  // The control object outlives its window (one per opening of the dialog): a
  // drag must end with the window it ran in, or the next window would inherit
  // its state, its drag image and its timer. So must a selection of several:
  // a new window starts with one selected item.
  m_drag.Cancel();
  {
    const MultiSelection::Keep keep(m_selection);
    m_selection.Clear();
    m_selection.ResetAnchor();
    CCheckTree::OnDestroy();
  }
}

UINT CQXTreeCtrl::OnGetDlgCode() {
  // A host that runs the dialog's keyboard handling would turn Escape into the
  // dialog's Cancel and Enter into its Close: during a drag every key is the
  // tree's, so Escape abandons the drag and Enter does nothing.
  const UINT code = CCheckTree::OnGetDlgCode();
  return m_drag.IsDragging() ? code | DLGC_WANTALLKEYS : code;
}

void CQXTreeCtrl::OnCaptureChanged(CWnd* wndGainingCapture) {
  CWnd::OnCaptureChanged(wndGainingCapture);
  // The capture taken away ends the drag: no release of the button will
  // reach the tree to end it.
  if (m_drag.LosesCaptureTo(wndGainingCapture)) m_drag.Cancel();
}
