// ExpansionRecord.h: one tree item's saved view state.
//
// When a dialog window closes, every item of its tree is recorded; the tree of
// the next window takes the record that matches each of its items (see
// PriorView.h). A record matches only an item of its own kind: the root the
// root, a group a group by its text, a frame leaf a leaf by its text and frame
// identifier. The list is kept by the tree's owner, so it outlives the tree
// window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ItemKind : uint8_t {
  Root,   // the top-level item, "All Frames"
  Group,  // a group item, under the root
  Leaf,   // a frame's item, under the root or a group
};

struct ExpansionRecord {
  std::string text;      // the item's text
  uint64_t frame = 0;    // a leaf's frame identifier; 0 for the root and groups
  uint64_t state = 0;    // TVIS_EXPANDED and TVIS_SELECTED only
  ItemKind kind = ItemKind::Leaf;
  // The item stood on a line of the tree (every ancestor expanded), whether
  // scrolled into the view or not: the candidates for the top of the view.
  bool shown = false;
  // The item was the first visible one when recorded: its counterpart is
  // scrolled back to the top of the view.
  bool firstVisible = false;
  // The selected item lay (at least partly) inside the view: its counterpart
  // is kept there.
  bool inView = false;
};

// One record per item of the recorded tree, in pre-order; empty when nothing
// was recorded.
using ExpansionList = std::vector<ExpansionRecord>;
