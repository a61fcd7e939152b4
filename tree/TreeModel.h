// TreeModel.h: the frame tree as the add-on knows it, apart from any window.
//
// A layout implies one tree: the root "All Frames", under it the frames whose
// group label is empty, then one group per non-empty label, each holding the
// frames of that label; groups sorted by label, frames by name or by drawing
// order (TreeModel::Build). The model keeps that tree with each item's check
// state, so the control can be told only what changes, and the commands, the
// tips and the drop can ask about items without a message to the control.
//
// Items stand in pre-order: the root at 0, then each child of the root
// followed by its own subtree. So the subtree of an item is the range
// [index, end) of the item list, and the frames below an item are the leaves
// of that range, in tree order.
//
// Check states follow the check tree's rules (CheckTree.h): a leaf is Checked
// when its frame is shown and Unchecked when it is not; the root and the groups
// take their state from their children. The model changes only through its
// members, which settle the parents of what they change.
#pragma once

#include "ExpansionRecord.h"
#include "TreeTypes.h"

#include <qvx.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One frame as a refresh reads it from the host.
struct FrameEntry {
  std::string groupLabel;  // empty: the leaf goes directly under the root
  std::string name;
  QvxUniqueID id = 0;
  int32_t order = 0;   // 0 for the front frame up to N - 1 for the back frame
  bool shown = false;  // the frame overlaps the paper
};

class TreeModel {
 public:
  struct Item {
    ItemKind kind = ItemKind::Leaf;
    QvxUniqueID frame = 0;  // a leaf's frame; 0 for the root and the groups
    int32_t parent = -1;    // the parent's index; -1 for the root
    int32_t end = 0;        // one past the last item of the subtree
    std::string text;
    int check = Checked;    // a CheckState
  };

  // The root alone.
  TreeModel();
  // The texts of the group index are viewed in the items: a model moves, it
  // is not copied.
  TreeModel(TreeModel&&) noexcept = default;
  TreeModel& operator=(TreeModel&&) noexcept = default;
  TreeModel(const TreeModel&) = delete;
  TreeModel& operator=(const TreeModel&) = delete;

  // The tree of the frames, in the display order: by group label, then by
  // name (byName) or by drawing order, labels and names compared as bytes.
  static TreeModel Build(std::vector<FrameEntry> frames, bool byName);

  // The root's text. Every model has a root, also one of no frames.
  static constexpr std::string_view kRootText = "All Frames";
  // The root's text while the tree may not show the whole layout (a read of
  // it failed).
  static constexpr std::string_view kNotUpToDateRootText = "All Frames (not up to date)";

  int32_t Size() const { return static_cast<int32_t>(m_items.size()); }
  const Item& operator[](int32_t index) const { return m_items[static_cast<size_t>(index)]; }
  const std::vector<Item>& Items() const { return m_items; }
  // Whether the tree lists no frame at all (the root alone).
  bool HasNoFrames() const { return m_items.size() <= 1; }

  // The index of the frame's leaf, or -1 when the tree lists no such frame.
  int32_t LeafOf(QvxUniqueID frame) const;
  // The index of the item of that kind, text and (for a leaf) frame, or -1.
  // The root is found by its kind alone.
  int32_t Find(ItemKind kind, std::string_view text, QvxUniqueID frame) const;

  // The frames of the leaves at and below the item, in tree order.
  std::vector<QvxUniqueID> FramesBelow(int32_t index) const;
  // The first of them, or 0 when there is none.
  QvxUniqueID FirstFrameBelow(int32_t index) const;
  struct Counts {
    int frames = 0;
    int shown = 0;
  };
  // How many frames the item holds (itself, for a leaf), and how many of
  // them the model has as shown.
  Counts CountBelow(int32_t index) const;

  // The next sibling of the item, or -1 after the last child of its parent.
  int32_t NextSibling(int32_t index) const;

  // Check states. Each changes the items named, settles their ancestors, and
  // says whether any item's state changed.
  // The item and its whole subtree take `state`.
  bool SetSubtreeState(int32_t index, int state);
  // Each leaf takes Checked when shown, Unchecked when not.
  struct LeafState {
    int32_t leaf;
    bool shown;
  };
  bool SetLeafStates(const std::vector<LeafState>& states);

  void SetRootText(std::string text) { m_items.front().text = std::move(text); }

 private:
  // The parent's state from its children's, for each parent in `parents`
  // (indices in any order, duplicates allowed), deepest first.
  bool Settle(std::vector<int32_t> parents);
  int StateFromChildren(int32_t parent) const;

  std::vector<Item> m_items;
  std::unordered_map<QvxUniqueID, int32_t> m_leafOf;
  std::unordered_map<std::string_view, int32_t> m_groupOf;  // texts viewed in m_items
};
