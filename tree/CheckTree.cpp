// CheckTree.cpp: check boxes as item images, and parents that follow their
// children.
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
  RecomputeCheckStates(GetRootItem());
}

int CCheckTree::GetCheckState(HTREEITEM item) const {
  if (item == nullptr) return kNoCheckState;
  int image = 0;
  int selectedImage = 0;
  GetItemImage(item, image, selectedImage);
  return image;
}

void CCheckTree::SetCheckStateRecursive(HTREEITEM item, int state) {
  if (item == nullptr) {
    for (HTREEITEM top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top)) {
      SetCheckStateRecursive(top, state);
    }
    return;
  }
  SetItemImage(item, state, state);
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    SetCheckStateRecursive(child, state);
  }
}

void CCheckTree::ToggleCheck(HTREEITEM item) {
  if (item == nullptr) return;
  int state = GetCheckState(item);
  if (state == Checked) {
    state = Unchecked;
  } else if (state == PartlyChecked || state == Unchecked) {
    state = Checked;
  }
  SetCheckStateRecursive(item, state);
  RecomputeCheckStates(GetRootItem());
}

void CCheckTree::RecomputeCheckStates(HTREEITEM first) {
  // An image is written only where it changes: a settled tree costs reads.
  auto settle = [this](HTREEITEM item, int state) {
    int image = 0;
    int selectedImage = 0;
    GetItemImage(item, image, selectedImage);
    if (image != state || selectedImage != state) SetItemImage(item, state, state);
  };
  for (HTREEITEM item = first; item != nullptr; item = GetNextSiblingItem(item)) {
    const HTREEITEM firstChild = GetChildItem(item);
    if (firstChild == nullptr) {
      settle(item, GetCheckState(item));
      continue;
    }
    // The whole subtree is settled before the item itself.
    RecomputeCheckStates(firstChild);
    int state = GetCheckState(firstChild);
    for (HTREEITEM child = GetNextSiblingItem(firstChild); child != nullptr;
         child = GetNextSiblingItem(child)) {
      const int c = GetCheckState(child);
      if (state == Excluded) state = c;
      if (state != c && state != Excluded && c != Excluded) {
        state = PartlyChecked;
        break;
      }
    }
    settle(item, state);
  }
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
    ToggleCheck(GetSelectedItem());
    return;
  }
  CTreeCtrl::OnKeyDown(key, repeatCount, flags);
}
