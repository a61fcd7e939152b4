// TreeSelection.cpp: frame identifiers from the tree's selection, in tree
// order. Reads the tree only: no host call, no lock.
//
// With no item selected the list is empty.
#include "QXTreeCtrl.h"

#include <cstdlib>

QvxUniqueID CQXTreeCtrl::GetSelectedFrameId() { return GetItemData(GetSelectedItem()); }

FrameIdList CQXTreeCtrl::GetSelectedFrameIds() {
  FrameIdList list;
  CollectFrameIds(list.ArrayRef(), list.CountRef(), nullptr);
  return list;
}

void CQXTreeCtrl::CollectFrameIds(QvxUniqueID*& ids, int32_t& count, HTREEITEM item) {
  // Every leaf is an item, so the item count bounds the list.
  const int32_t capacity = static_cast<int32_t>(GetCount());
  if (ids == nullptr) {
    count = 0;
    if (capacity <= 0) return;
    ids = static_cast<QvxUniqueID*>(std::malloc(static_cast<size_t>(capacity) * sizeof(QvxUniqueID)));
    if (ids == nullptr) return;
  }
  auto append = [&](HTREEITEM leaf) {
    if (count < capacity) ids[count++] = GetItemData(leaf);
  };
  if (item != nullptr) {
    for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
      if (!ItemHasChildren(child)) append(child);
      CollectFrameIds(ids, count, child);
    }
    return;
  }
  const HTREEITEM selected = GetSelectedItem();
  if (selected == nullptr) return;
  if (IsGroupItem(selected)) {
    CollectFrameIds(ids, count, selected);
  } else {
    append(selected);
  }
}
