// imagelist.cpp: owning image lists and the drag image calls.
#include "imagelist.h"

#include "internal.h"
#include "modulestate.h"
#include "wnd.h"

// Keeps one image list handle per object and passes the drag calls on to the common controls
// library. Create and Attach fill only an empty object, and each way of letting go runs through
// Detach, which clears the field first, so a list is not destroyed twice. BeginDrag comes first in
// a drag; the later drag calls are static because the library itself holds the current drag image.
CImageList::~CImageList() { DeleteImageList(); }

CImageList& CImageList::operator=(CImageList&& other) noexcept {
  if (this != &other) {
    // Frees the list held so far before taking the other one; the self test above keeps an object
    // from destroying its own list.
    DeleteImageList();
    m_hImageList = other.Detach();
  }
  return *this;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask) {
  if (m_hImageList) return FALSE;
  classlib_internal::InitCommonControlsOnce();
  // The number of images follows from the bitmap's width: 96 pixels with cx 16 give six.
  m_hImageList = ::ImageList_LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(bitmapId), cx, grow,
                                        mask, IMAGE_BITMAP, 0);
  return m_hImageList != nullptr;
}

BOOL CImageList::Attach(HIMAGELIST list) {
  if (m_hImageList || !list) return FALSE;
  m_hImageList = list;
  return TRUE;
}

HIMAGELIST CImageList::Detach() noexcept {
  HIMAGELIST list = m_hImageList;
  m_hImageList = nullptr;
  return list;
}

BOOL CImageList::DeleteImageList() {
  if (!m_hImageList) return FALSE;
  return ::ImageList_Destroy(Detach());
}

int CImageList::GetImageCount() const { return ::ImageList_GetImageCount(m_hImageList); }

BOOL CImageList::BeginDrag(int image, CPoint hotSpot) {
  return ::ImageList_BeginDrag(m_hImageList, image, hotSpot.x, hotSpot.y);
}
BOOL CImageList::DragEnter(CWnd* lockWnd, CPoint point) {
  // Without a window the image is drawn on the desktop, and the point counts from the screen's
  // corner.
  return ::ImageList_DragEnter(lockWnd ? lockWnd->m_hWnd : nullptr, point.x, point.y);
}
BOOL CImageList::DragMove(CPoint point) { return ::ImageList_DragMove(point.x, point.y); }
BOOL CImageList::DragShowNolock(BOOL show) { return ::ImageList_DragShowNolock(show); }
BOOL CImageList::DragLeave(CWnd* lockWnd) { return ::ImageList_DragLeave(lockWnd ? lockWnd->m_hWnd : nullptr); }
void CImageList::EndDrag() { ::ImageList_EndDrag(); }
