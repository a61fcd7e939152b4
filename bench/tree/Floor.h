// Floor.h: the floor of the tree's benchmarks: what any rebuild of the tree
// costs at the least. A bare tree-view receives the items of a tree (texts,
// images, data, expanded states, in pre-order, under their parents) after all
// its items are deleted, with redrawing off; then redrawing on and one paint.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace floor_bench {

// One item of the tree as the floor inserts it, in pre-order.
struct FloorItem {
  std::wstring text;
  int image = 0;
  UINT expanded = 0;  // TVIS_EXPANDED or 0
  LPARAM data = 0;
  int parent = -1;  // index of the parent item, -1 for the root
};

// The items of a tree-view, read by messages.
inline std::vector<FloorItem> CopyItems(HWND tree) {
  std::vector<FloorItem> items;
  std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM first, int parent) {
    for (HTREEITEM item = first; item != nullptr; item = TreeView_GetNextSibling(tree, item)) {
      wchar_t text[512] = {};
      TVITEMW tv{};
      tv.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_STATE | TVIF_HANDLE;
      tv.stateMask = TVIS_EXPANDED;
      tv.hItem = item;
      tv.pszText = text;
      tv.cchTextMax = 512;
      ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
      items.push_back({text, tv.iImage, tv.state & TVIS_EXPANDED, tv.lParam, parent});
      walk(TreeView_GetChild(tree, item), static_cast<int>(items.size()) - 1);
    }
  };
  walk(TreeView_GetRoot(tree), -1);
  return items;
}

// The items of a tree-view that defers the leaves of groups not yet open, as
// a tree that inserts every leaf holds them: each closed group under the root
// is opened to insert its leaves, and closed again, in the tree and in the
// copy.
inline std::vector<FloorItem> CopyEveryItem(HWND tree) {
  std::vector<HTREEITEM> opened;
  for (HTREEITEM group = TreeView_GetChild(tree, TreeView_GetRoot(tree)); group != nullptr;
       group = TreeView_GetNextSibling(tree, group)) {
    if ((TreeView_GetItemState(tree, group, TVIS_EXPANDED) & TVIS_EXPANDED) != 0) continue;
    if (TreeView_Expand(tree, group, TVE_EXPAND)) opened.push_back(group);
  }
  std::vector<FloorItem> items = CopyItems(tree);
  size_t next = 0;  // the root's children come in sibling order
  for (HTREEITEM child = TreeView_GetChild(tree, TreeView_GetRoot(tree)); child != nullptr;
       child = TreeView_GetNextSibling(tree, child)) {
    while (next < items.size() && items[next].parent != 0) ++next;
    if (next == items.size()) break;
    if (std::find(opened.begin(), opened.end(), child) != opened.end()) items[next].expanded = 0;
    ++next;
  }
  for (HTREEITEM group : opened) TreeView_Expand(tree, group, TVE_COLLAPSE);
  return items;
}

// The time, in milliseconds, of one fill of `bare` with the items.
inline double TimeFloor(HWND bare, const std::vector<FloorItem>& items) {
  std::vector<HTREEITEM> handles(items.size());
  const auto start = std::chrono::steady_clock::now();
  ::SendMessageW(bare, WM_SETREDRAW, FALSE, 0);
  TreeView_DeleteAllItems(bare);
  for (size_t i = 0; i < items.size(); ++i) {
    const FloorItem& item = items[i];
    TVINSERTSTRUCTW insert{};
    insert.hParent = item.parent < 0 ? TVI_ROOT : handles[static_cast<size_t>(item.parent)];
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
    insert.item.state = item.expanded;
    insert.item.stateMask = TVIS_EXPANDED;
    insert.item.pszText = const_cast<wchar_t*>(item.text.c_str());
    insert.item.iImage = item.image;
    insert.item.iSelectedImage = item.image;
    insert.item.lParam = item.data;
    handles[i] = TreeView_InsertItem(bare, &insert);
  }
  ::SendMessageW(bare, WM_SETREDRAW, TRUE, 0);
  ::UpdateWindow(bare);
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace floor_bench
