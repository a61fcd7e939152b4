// TreeSelection.cpp: frame identifiers from the tree's selection, in tree
// order. Reads the tree only: no host call, no lock.
//
// With no item selected the list is empty.
#include "QXTreeCtrl.h"

QvxUniqueID CQXTreeCtrl::GetSelectedFrameId() { return GetItemData(GetSelectedItem()); }

std::vector<QvxUniqueID> CQXTreeCtrl::GetSelectedFrameIds() {
  std::vector<QvxUniqueID> ids;
  const HTREEITEM selected = GetSelectedItem();
  if (selected == nullptr) return ids;
  if (IsGroupItem(selected)) {
    CollectFrameIds(ids, selected);
  } else {
    ids.push_back(GetItemData(selected));
  }
  return ids;
}

void CQXTreeCtrl::CollectFrameIds(std::vector<QvxUniqueID>& ids, HTREEITEM item) {
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    if (!ItemHasChildren(child)) ids.push_back(GetItemData(child));
    CollectFrameIds(ids, child);
  }
}
