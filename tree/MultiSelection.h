// MultiSelection.h: several items of the frame tree selected.
//
// The tree-view selects one item (its caret). The tree keeps a larger
// selection of its own: Ctrl+click adds an item to it or takes it out,
// Shift+click selects the items on lines from the last clicked item (the
// anchor) to the clicked one, Ctrl+A selects every listed frame. Any other
// change of the tree-view's selection (a plain click, the arrow keys,
// type-ahead, a right click outside the selection) ends it, so that one item
// is selected as always. The caret is always one of the selected items; a
// group counts as the frames it lists.
//
// The selection is kept by what its items are, a frame by its identifier and
// a group by its label, so a refresh keeps it on the items that stay; items
// that go (or that the filter no longer lists) leave it, and a selection left
// with one item is the tree-view's own again.
#pragma once

#include "ShownItems.h"

#include <classlib/treectrl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class MultiSelection {
 public:
  MultiSelection(CTreeCtrl& view, const ShownItems& items) : m_view(view), m_items(items) {}
  MultiSelection(const MultiSelection&) = delete;
  MultiSelection& operator=(const MultiSelection&) = delete;

  // More than one item is selected.
  bool HasSeveral() const { return !m_keys.empty(); }
  // The item is selected: the caret, or one of several selected items.
  bool IsSelected(HTREEITEM item) const;
  // One of several selected items (not merely the caret).
  bool IsPicked(HTREEITEM item) const;
  // The model's indices of the selected items in tree order (the caret
  // alone, or none, without several).
  std::vector<int32_t> Indices() const;
  // The frames of the selection in tree order, each once: every leaf below a
  // selected group, the one frame of a selected leaf, nothing without a
  // selection.
  std::vector<QvxUniqueID> Frames() const;

  // Ctrl+click: the item joins the selection, or leaves it (the last selected
  // item stays). Shift+click: the items on lines from the anchor to this one.
  // Ctrl+A: every listed frame. Each moves the caret into the selection; a
  // selection of one is the tree-view's own.
  void Toggle(HTREEITEM item);
  void RangeTo(HTREEITEM item);
  void All();
  // Back to the tree-view's one selected item; the anchor stays.
  void Clear();
  // The start of the next Shift+click range: the item (when the tree holds
  // it), or none.
  void AnchorAt(HTREEITEM item);
  void ResetAnchor() { m_anchor.reset(); }

  // After a build or refresh: the selection of the items that stay.
  void AfterModelChange();
  // The tree-view's selection moved to `chosen`. Unless a Keep lives, the
  // user chose one item: it alone is selected, and a range starts there.
  void CaretMoved(HTREEITEM chosen);
  // The answer of the tree-view to TVM_GETITEMSTATE or TVM_GETITEM (W or A),
  // with TVIS_SELECTED for every selected item, as the tree-view answers for
  // its own.
  LRESULT WithPickedState(UINT message, WPARAM wParam, LPARAM lParam, LRESULT answer) const;

  // While one lives, the tree-view's selection changes without ending the
  // selection of several (the tree's own moves of the caret, refreshes).
  class Keep {
   public:
    explicit Keep(MultiSelection& selection) : m_selection(selection) { ++m_selection.m_keeps; }
    ~Keep() { --m_selection.m_keeps; }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

   private:
    MultiSelection& m_selection;
  };

 private:
  // What a selected item is, to find it again in a new model: a frame by its
  // identifier, a group by its label, the root by its kind.
  struct Key {
    ItemKind kind = ItemKind::Leaf;
    QvxUniqueID frame = 0;
    std::string text;
  };
  Key KeyOf(int32_t index) const;
  int32_t IndexOfKey(const Key& key) const;
  // These items selected (by model index), the caret on `caret` (an index)
  // when it is one of them, else on the first.
  void Set(const std::vector<int32_t>& indices, int32_t caret);
  // The keys found in the model again; fewer than two: none.
  void Reindex();
  // The caret moved into the selection where it left it, and the selection
  // drawn again.
  void FollowPicked();
  // The caret on the item, its group opened when its leaves are deferred.
  void SelectCaret(int32_t index);
  void Redraw();

  CTreeCtrl& m_view;
  const ShownItems& m_items;
  // Their keys in tree order (empty: the tree-view's one selection), by model
  // index whether selected, the last clicked item (the start of a Shift+click
  // range), and the Keeps alive.
  std::vector<Key> m_keys;
  std::vector<bool> m_pickedAt;
  std::optional<Key> m_anchor;
  int m_keeps = 0;
};
