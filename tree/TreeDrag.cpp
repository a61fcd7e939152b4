// TreeDrag.cpp: dragging a frame leaf of the tree.
//
// Only frame leaves are dragged. While a drag runs the tree holds the mouse
// capture, shows the tree-view's own drag image through the common controls'
// drag calls, drop-highlights the item under the pointer, and arms timer 1
// whenever the pointer rests where waiting should do something: in the top or
// bottom scroll band, or on a collapsed group. The release of the left button
// (TreeDrop.cpp) finishes the drag and drops; Escape, the loss of the mouse
// capture and the end of the tree window cancel it without a drop. The drag
// takes the keyboard focus, so its keys reach the tree. A rebuild during the
// drag lets it run on: the release drops the dragged frame's new leaf, or
// says that the frame is gone.
//
// The drag image calls take positions relative to the tree window's top-left
// corner, not its client area, so every client point is shifted by the border
// before it is handed to them; the image then stays where it was grabbed.
#include "QXTreeCtrl.h"

namespace {

// The drag timer; the tree sets no other.
constexpr UINT_PTR kDragTimer = 1;

// Set while FinishDrag gives the capture back, so the WM_CAPTURECHANGED that
// this sends is not taken for the capture being taken away. The tree lives on
// the host's one user-interface thread.
bool s_releasingCapture = false;

class ReleasingCaptureScope {
 public:
  ReleasingCaptureScope() { s_releasingCapture = true; }
  ~ReleasingCaptureScope() { s_releasingCapture = false; }
  ReleasingCaptureScope(const ReleasingCaptureScope&) = delete;
  ReleasingCaptureScope& operator=(const ReleasingCaptureScope&) = delete;
};

// Offset of the client area's origin from the window's top-left corner.
CPoint ClientOriginInWindow(const CWnd& wnd) {
  CPoint origin(0, 0);
  wnd.ClientToScreen(&origin);
  CRect window;
  wnd.GetWindowRect(&window);
  return origin - window.TopLeft();
}

}  // namespace

void CQXTreeCtrl::OnBeginDrag(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto* notify = reinterpret_cast<const NMTREEVIEWW*>(header);
  const HTREEITEM item = notify->itemNew.hItem;
  // The root has no parent and groups have children: only leaves move.
  if (item == nullptr || GetParentItem(item) == nullptr || ItemHasChildren(item)) return;

  // A drag is left over only if its end never reached the tree; the new one
  // must not inherit its capture or image.
  if (m_dragging || m_dragImage != nullptr) CancelDrag();

  std::unique_ptr<CImageList> image = CreateDragImage(item);
  if (image == nullptr) return;

  const CPoint dragPoint(notify->ptDrag);
  CRect text;
  GetItemRect(item, &text, TRUE);
  const CPoint hotSpot = dragPoint - text.TopLeft();
  const CPoint windowPoint = dragPoint + ClientOriginInWindow(*this);

  SetCapture();
  if (!image->BeginDrag(0, hotSpot)) {
    // Nothing is shown yet: give everything back and do not start.
    if (GetCapture() == this) {
      ReleasingCaptureScope releasing;
      ReleaseCapture();
    }
    return;
  }
  m_dragImage = std::move(image);
  CImageList::DragEnter(this, windowPoint);
  m_dragItem = item;
  m_dragFrame = static_cast<QvxUniqueID>(GetItemData(item));
  // A drag that starts on one of several selected items carries them all.
  m_dragFrames.clear();
  if (HasSeveralSelected() && IsSelected(item)) m_dragFrames = GetSelectedFrameIds();
  m_dragging = true;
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
  if (!m_dragging || m_dragImage == nullptr) return;

  // Every move restarts the delay: scrolling and expanding wait for a rest.
  KillTimer(kDragTimer);
  CImageList::DragMove(point + ClientOriginInWindow(*this));
  const HTREEITEM target = HighlightDropTarget(point);

  const HCURSOR cursor = target != nullptr
                             ? reinterpret_cast<HCURSOR>(GetClassLongPtr(GCLP_HCURSOR))
                             : ::LoadCursorW(nullptr, IDC_NO);
  ::SetCursor(cursor);

  CRect client;
  GetClientRect(&client);
  const int h = client.Height();
  const bool inTopBand = point.y >= 0 && point.y <= m_scrollMargin;
  const bool inBottomBand = point.y >= h - m_scrollMargin && point.y <= h;
  const bool onCollapsedGroup =
      target != nullptr && ItemHasChildren(target) && !IsExpanded(target);
  if (inTopBand || inBottomBand || onCollapsedGroup) {
    SetTimer(kDragTimer, static_cast<UINT>(m_hoverDelay));
  }
}

void CQXTreeCtrl::OnTimer(UINT_PTR id) {
  CCheckTree::OnTimer(id);
  // The tree-view runs timers of its own; they are none of the drag's business.
  if (id != kDragTimer) return;
  if (!m_dragging || m_dragImage == nullptr) {
    // Left over from a drag that has ended: it must not scroll a tree nobody drags.
    KillTimer(kDragTimer);
    return;
  }

  // From its first firing on the timer repeats at the scroll interval.
  SetTimer(kDragTimer, static_cast<UINT>(m_scrollInterval));

  CPoint pointer(static_cast<LPARAM>(::GetMessagePos()));
  ScreenToClient(&pointer);
  CRect client;
  GetClientRect(&client);
  const int h = client.Height();

  // The top band is tested first: in a tree no taller than both bands the
  // pointer scrolls up.
  int scrollCode = -1;
  if (pointer.y >= 0 && pointer.y <= m_scrollMargin) {
    scrollCode = SB_LINEUP;
  } else if (pointer.y >= h - m_scrollMargin && pointer.y <= h) {
    scrollCode = SB_LINEDOWN;
  }
  if (scrollCode != -1) {
    const HTREEITEM firstBefore = GetFirstVisibleItem();
    CImageList::DragShowNolock(FALSE);
    SendMessage(WM_VSCROLL, MAKEWPARAM(scrollCode, 0), 0);
    UpdateWindow();
    CImageList::DragShowNolock(TRUE);
    if (GetFirstVisibleItem() != firstBefore) {
      HighlightDropTarget(pointer);
      return;
    }
    // At the end already: scrolling stops, resting may still expand.
    KillTimer(kDragTimer);
  }

  const HTREEITEM hit = HitTest(pointer);
  if (hit != nullptr && ItemHasChildren(hit) && !IsExpanded(hit)) {
    CImageList::DragShowNolock(FALSE);
    Expand(hit, TVE_EXPAND);
    UpdateWindow();
    CImageList::DragShowNolock(TRUE);
    KillTimer(kDragTimer);
  }
}

HTREEITEM CQXTreeCtrl::HighlightDropTarget(CPoint point) {
  const HTREEITEM target = HitTest(point);
  // The image is drawn over the tree and keeps what it covers, to put it back
  // when it moves: it is hidden while the highlight changes, and shown again
  // only once the tree has repainted, or it would put back stale pixels.
  CImageList::DragShowNolock(FALSE);
  if (target != nullptr) {
    SelectDropTarget(target);
  } else {
    ClearDropHighlight();
  }
  UpdateWindow();
  CImageList::DragShowNolock(TRUE);
  return target;
}

void CQXTreeCtrl::ClearDropHighlight() {
  const HTREEITEM highlighted = GetDropHilightItem();
  if (highlighted == nullptr) return;
  SelectDropTarget(nullptr);
  // Wine's tree-view ignores the clearing request while no item is selected
  // (as after a rebuild that lost the selection); the item's own state is
  // cleared then, so that it is no longer drawn highlighted.
  if (GetDropHilightItem() != nullptr) {
    SetItemState(highlighted, 0, TVIS_DROPHILITED);
  }
}

bool CQXTreeCtrl::IsExpanded(HTREEITEM item) {
  return (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

void CQXTreeCtrl::FinishDrag() {
  KillTimer(kDragTimer);
  CImageList::DragLeave(this);
  CImageList::EndDrag();
  // Only the tree's own capture is given back: when another window has taken
  // it, releasing would take it from that window.
  if (GetCapture() == this) {
    ReleasingCaptureScope releasing;
    ReleaseCapture();
  }
  m_dragging = false;
  ClearDropHighlight();
  m_dragImage.reset();
}

void CQXTreeCtrl::CancelDrag() {
  if (!m_dragging && m_dragImage == nullptr) return;
  FinishDrag();
  m_dragItem = nullptr;
  m_dragFrame = 0;
}

void CQXTreeCtrl::OnDeleteItem(NMHDR* header, LRESULT* result) {
  *result = 0;
  // Every rebuild deletes every item. A dragged item deleted while the button
  // is held is forgotten, so nothing acts on a handle that names nothing, or
  // a new item of another frame that took its place; the frame is kept, and
  // the release looks its new leaf up.
  const auto* notify = reinterpret_cast<const NMTREEVIEWW*>(header);
  if (notify->itemOld.hItem != nullptr && notify->itemOld.hItem == m_dragItem) {
    m_dragItem = nullptr;
  }
}

void CQXTreeCtrl::OnDestroy() {
  // The control object outlives its window (one per opening of the dialog): a
  // drag must end with the window it ran in, or the next window would inherit
  // its state, its drag image and its timer. So must a selection of several:
  // a new window starts with one selected item.
  CancelDrag();
  {
    const KeepPicks keep(*this);
    DropPicked();
    m_anchor.reset();
    CCheckTree::OnDestroy();
  }
}

UINT CQXTreeCtrl::OnGetDlgCode() {
  // A host that runs the dialog's keyboard handling would turn Escape into the
  // dialog's Cancel and Enter into its Close: during a drag every key is the
  // tree's, so Escape abandons the drag and Enter does nothing.
  const UINT code = CCheckTree::OnGetDlgCode();
  return m_dragging ? code | DLGC_WANTALLKEYS : code;
}

void CQXTreeCtrl::OnCaptureChanged(CWnd* wndGainingCapture) {
  CWnd::OnCaptureChanged(wndGainingCapture);
  // The capture taken away (by another window, or released by someone else)
  // ends the drag: no release of the button will reach the tree to end it.
  if (s_releasingCapture || !m_dragging) return;
  if (wndGainingCapture != nullptr && wndGainingCapture->GetSafeHwnd() == GetSafeHwnd()) return;
  CancelDrag();
}
