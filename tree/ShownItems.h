// ShownItems.h: the model a tree-view shows, and the tree-view's item of each
// of the model's items.
//
// The frame tree (QXTreeCtrl.h) keeps one: what an item is, its frame, its
// parent and text, and the frames below it come from here, with no message to
// the control and no host call. An item the tree does not hold (null, deleted,
// or of another window than the one the items were inserted in) is no kind,
// has no frame, no parent and no text, and holds no frames.
//
// In a large tree the leaves of a group that has never been open are
// deferred: the model lists them, the view has no items for them yet, and the
// control inserts them when the group first opens (AddLeaves). The root and
// the groups always have their items.
#pragma once

#include "TreeModel.h"
#include "TreeTypes.h"

#include <classlib/treectrl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class ShownItems {
 public:
  // view: the window the items are inserted in; the items are shown while
  // that window is the one they were inserted in.
  explicit ShownItems(const CWnd& view) : m_view(view) {}
  ShownItems(const ShownItems&) = delete;
  ShownItems& operator=(const ShownItems&) = delete;

  // The model becomes the one the view shows, with these items (one per model
  // item, in model order), read under this grouping and sort.
  void Adopt(TreeModel model, std::vector<HTREEITEM> handles, GroupingMode grouping, SortMode sort);
  // The model alone replaced by one of the same items at the same places
  // (texts, kinds and frames alike; check states may differ).
  void Replace(TreeModel model) { m_model = std::move(model); }

  const TreeModel& Model() const { return m_model; }
  // For changes of check states and of the root's text.
  TreeModel& Model() { return m_model; }
  // The view's window holds the model's items.
  bool Shown() const;
  GroupingMode Grouping() const { return m_grouping; }
  SortMode Sort() const { return m_sort; }

  // The model's index of an item of the view, or -1.
  int32_t IndexOf(HTREEITEM item) const;
  // The view's item of a model item; null for a deferred leaf.
  HTREEITEM HandleOf(int32_t index) const { return m_handles[static_cast<size_t>(index)]; }
  // The same, with the item's group opened in `view` first when its leaves
  // are deferred (the control then inserts them).
  HTREEITEM Reach(CTreeCtrl& view, int32_t index) const;
  // Whether the group's leaves have their items (the root's always have).
  bool HoldsLeavesOf(int32_t group) const;
  // The items just inserted for a group's deferred leaves, in model order.
  void AddLeaves(int32_t group, const std::vector<HTREEITEM>& leaves);

  std::optional<ItemKind> KindOf(HTREEITEM item) const;
  // A group: the root, which holds every frame there is (none in an empty
  // layout), or a group item. Every other item is a frame leaf.
  bool IsGroup(HTREEITEM item) const;
  // A leaf's frame; 0 for the root and the groups.
  QvxUniqueID FrameOf(HTREEITEM item) const;
  // The item's parent; null for the root.
  HTREEITEM ParentOf(HTREEITEM item) const;
  // The item's text: a frame's name, a group's label, the root's text.
  std::string LabelOf(HTREEITEM item) const;
  // The first frame listed at or below the item (a group's first frame); 0
  // when there is none.
  QvxUniqueID FirstFrameBelow(HTREEITEM item) const;
  // The frames listed at or below the item, in tree order: every leaf of a
  // group or the root, the one frame of a leaf.
  std::vector<QvxUniqueID> FramesBelow(HTREEITEM item) const;

 private:
  const CWnd& m_view;
  TreeModel m_model;
  std::vector<HTREEITEM> m_handles;                  // the view's item of each model item
  std::unordered_map<HTREEITEM, int32_t> m_indexOf;  // and back
  HWND m_window = nullptr;                           // the window those items are in
  GroupingMode m_grouping = GroupingMode::None;      // what the model was built under
  SortMode m_sort = SortByFrameOrder;
};
