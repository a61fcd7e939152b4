// CheckTree.cpp: check boxes drawn from the derived class's states.
#include "CheckTree.h"

#include "resource.h"

namespace {
// The image list masks this colour; the bitmap uses none of it, so no pixel of
// a check box is ever transparent.
constexpr COLORREF kCheckMask = RGB(0, 128, 128);
constexpr int kCheckImageWidth = 16;
}  // namespace

CCheckTree::CCheckTree() = default;

// m_checkImages goes before the base, which destroys a window still open.
CCheckTree::~CCheckTree() = default;

BEGIN_MESSAGE_MAP(CCheckTree, CTreeCtrl)
  // void OnLButtonDown(UINT flags, CPoint point)
  ON_WM_LBUTTONDOWN()
  // void OnKeyDown(UINT key, UINT repeatCount, UINT flags)
  ON_WM_KEYDOWN()
  // The tree's own requests, reflected back by its parent: void fn(NMHDR*, LRESULT*)
  ON_NOTIFY_REFLECT(TVN_GETDISPINFOW, &CCheckTree::OnGetDispInfo)
  ON_NOTIFY_REFLECT(TVN_GETDISPINFOA, &CCheckTree::OnGetDispInfo)
END_MESSAGE_MAP()

void CCheckTree::InitCheckTree() {
  // One image list for the control object's whole life: each new tree window
  // (one per opening of the dialog) gets the same list attached again.
  if (m_checkImages.GetSafeHandle() == nullptr) {
    m_checkImages.Create(IDB_CHECK_IMAGES, kCheckImageWidth, 0, kCheckMask);
  }
  if (GetImageList(TVSIL_NORMAL) == nullptr && m_checkImages.GetSafeHandle() != nullptr) {
    SetImageList(&m_checkImages, TVSIL_NORMAL);
  }
  Populate();
}

void CCheckTree::OnLButtonDown(UINT flags, CPoint point) {
  UINT hitFlags = 0;
  const HTREEITEM hit = HitTest(point, &hitFlags);
  if (hit != nullptr && (hitFlags & TVHT_ONITEMICON) != 0) {
    // No default processing: the click neither selects nor starts a drag.
    ToggleCheck(hit);
    return;
  }
  CTreeCtrl::OnLButtonDown(flags, point);
}

void CCheckTree::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
  if (key == VK_SPACE) {
    if (const HTREEITEM selected = GetSelectedItem()) ToggleCheck(selected);
    return;
  }
  CTreeCtrl::OnKeyDown(key, repeatCount, flags);
}

void CCheckTree::OnGetDispInfo(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The image fields stand alike in the ANSI and the Unicode form.
  TVITEMW& item = reinterpret_cast<NMTVDISPINFOW*>(header)->item;
  const int state = GetCheckState(item.hItem);
  if (state == kNoCheckState) return;
  if ((item.mask & TVIF_IMAGE) != 0) item.iImage = state;
  if ((item.mask & TVIF_SELECTEDIMAGE) != 0) item.iSelectedImage = state;
}

LRESULT CCheckTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != TVM_CREATEDRAGIMAGE) return CTreeCtrl::WindowProc(message, wParam, lParam);
  const auto item = reinterpret_cast<HTREEITEM>(lParam);
  const int state = GetCheckState(item);
  if (state == kNoCheckState) return CTreeCtrl::WindowProc(message, wParam, lParam);
  SetItemImage(item, state, state);
  const LRESULT image = CTreeCtrl::WindowProc(message, wParam, lParam);
  SetItemImage(item, kCheckFromState, kCheckFromState);
  return image;
}
