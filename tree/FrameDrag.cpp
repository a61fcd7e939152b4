// FrameDrag.cpp: see FrameDrag.h.
//
// The drag image calls take positions relative to the tree window's top-left
// corner, not its client area, so every client point is shifted by the border
// before it is handed to them; the image then stays where it was grabbed.
#include "FrameDrag.h"

#include <utility>

namespace {

// Set while Finish gives the capture back, so the WM_CAPTURECHANGED that this
// sends is not taken for the capture being taken away. The tree lives on the
// host's one user-interface thread.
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

bool FrameDrag::Begin(HTREEITEM item, CPoint dragPoint, QvxUniqueID frame,
                      std::vector<QvxUniqueID> together) {
  // A drag is left over only if its end never reached the tree; the new one
  // must not inherit its capture or image.
  if (m_dragging || m_image != nullptr) Cancel();

  std::unique_ptr<CImageList> image = m_view.CreateDragImage(item);
  if (image == nullptr) return false;

  CRect text;
  m_view.GetItemRect(item, &text, TRUE);
  const CPoint hotSpot = dragPoint - text.TopLeft();
  const CPoint windowPoint = dragPoint + ClientOriginInWindow(m_view);

  m_view.SetCapture();
  if (!image->BeginDrag(0, hotSpot)) {
    // Nothing is shown yet: give everything back and do not start.
    if (CWnd::GetCapture() == &m_view) {
      ReleasingCaptureScope releasing;
      CWnd::ReleaseCapture();
    }
    return false;
  }
  m_image = std::move(image);
  CImageList::DragEnter(&m_view, windowPoint);
  m_frame = frame;
  m_frames = std::move(together);
  m_dragging = true;
  return true;
}

void FrameDrag::Move(CPoint point) {
  if (!m_dragging || m_image == nullptr) return;

  // Every move restarts the delay: scrolling and expanding wait for a rest.
  m_view.KillTimer(kTimer);
  CImageList::DragMove(point + ClientOriginInWindow(m_view));
  const HTREEITEM target = HighlightDropTarget(point);

  const HCURSOR cursor = target != nullptr
                             ? reinterpret_cast<HCURSOR>(m_view.GetClassLongPtr(GCLP_HCURSOR))
                             : ::LoadCursorW(nullptr, IDC_NO);
  ::SetCursor(cursor);

  CRect client;
  m_view.GetClientRect(&client);
  const int h = client.Height();
  const bool inTopBand = point.y >= 0 && point.y <= m_timing.scrollMargin;
  const bool inBottomBand = point.y >= h - m_timing.scrollMargin && point.y <= h;
  const bool onCollapsedGroup =
      target != nullptr && m_view.ItemHasChildren(target) && !IsExpanded(target);
  if (inTopBand || inBottomBand || onCollapsedGroup) {
    m_view.SetTimer(kTimer, static_cast<UINT>(m_timing.hoverDelay));
  }
}

void FrameDrag::Tick() {
  if (!m_dragging || m_image == nullptr) {
    // Left over from a drag that has ended: it must not scroll a tree nobody drags.
    m_view.KillTimer(kTimer);
    return;
  }

  // From its first firing on the timer repeats at the scroll interval.
  m_view.SetTimer(kTimer, static_cast<UINT>(m_timing.scrollInterval));

  CPoint pointer(static_cast<LPARAM>(::GetMessagePos()));
  m_view.ScreenToClient(&pointer);
  CRect client;
  m_view.GetClientRect(&client);
  const int h = client.Height();

  // The top band is tested first: in a tree no taller than both bands the
  // pointer scrolls up.
  int scrollCode = -1;
  if (pointer.y >= 0 && pointer.y <= m_timing.scrollMargin) {
    scrollCode = SB_LINEUP;
  } else if (pointer.y >= h - m_timing.scrollMargin && pointer.y <= h) {
    scrollCode = SB_LINEDOWN;
  }
  if (scrollCode != -1) {
    const HTREEITEM firstBefore = m_view.GetFirstVisibleItem();
    CImageList::DragShowNolock(FALSE);
    m_view.SendMessage(WM_VSCROLL, MAKEWPARAM(scrollCode, 0), 0);
    m_view.UpdateWindow();
    CImageList::DragShowNolock(TRUE);
    if (m_view.GetFirstVisibleItem() != firstBefore) {
      HighlightDropTarget(pointer);
      return;
    }
    // At the end already: scrolling stops, resting may still expand.
    m_view.KillTimer(kTimer);
  }

  const HTREEITEM hit = m_view.HitTest(pointer);
  if (hit != nullptr && m_view.ItemHasChildren(hit) && !IsExpanded(hit)) {
    CImageList::DragShowNolock(FALSE);
    m_view.Expand(hit, TVE_EXPAND);
    m_view.UpdateWindow();
    CImageList::DragShowNolock(TRUE);
    m_view.KillTimer(kTimer);
  }
}

HTREEITEM FrameDrag::HighlightDropTarget(CPoint point) {
  const HTREEITEM target = m_view.HitTest(point);
  // The image is drawn over the tree and keeps what it covers, to put it back
  // when it moves: it is hidden while the highlight changes, and shown again
  // only once the tree has repainted, or it would put back stale pixels.
  CImageList::DragShowNolock(FALSE);
  if (target != nullptr) {
    m_view.SelectDropTarget(target);
  } else {
    ClearDropHighlight();
  }
  m_view.UpdateWindow();
  CImageList::DragShowNolock(TRUE);
  return target;
}

void FrameDrag::ClearDropHighlight() {
  const HTREEITEM highlighted = m_view.GetDropHilightItem();
  if (highlighted == nullptr) return;
  m_view.SelectDropTarget(nullptr);
  // Wine's tree-view ignores the clearing request while no item is selected
  // (as after a rebuild that lost the selection); the item's own state is
  // cleared then, so that it is no longer drawn highlighted.
  if (m_view.GetDropHilightItem() != nullptr) {
    m_view.SetItemState(highlighted, 0, TVIS_DROPHILITED);
  }
}

bool FrameDrag::IsExpanded(HTREEITEM item) const {
  return (m_view.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

void FrameDrag::Finish() {
  m_view.KillTimer(kTimer);
  CImageList::DragLeave(&m_view);
  CImageList::EndDrag();
  // Only the tree's own capture is given back: when another window has taken
  // it, releasing would take it from that window.
  if (CWnd::GetCapture() == &m_view) {
    ReleasingCaptureScope releasing;
    CWnd::ReleaseCapture();
  }
  m_dragging = false;
  ClearDropHighlight();
  m_image.reset();
}

void FrameDrag::Cancel() {
  if (!m_dragging && m_image == nullptr) return;
  Finish();
  Dropped();
}

void FrameDrag::Dropped() {
  m_frame = 0;
  m_frames.clear();
}

bool FrameDrag::LosesCaptureTo(const CWnd* gaining) const {
  if (s_releasingCapture || !m_dragging) return false;
  return gaining == nullptr || gaining->GetSafeHwnd() != m_view.GetSafeHwnd();
}
