// ExpansionRecord.h: one tree item's saved view state.
//
// A refresh records every item before the rebuild and matches the new items
// against the records afterwards. A record matches only an item of its own
// kind: the root the root, a group a group by its text, a frame leaf a leaf by
// its text and frame identifier (key). The list is kept by the tree's owner,
// so it outlives the tree window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class ItemKind : uint8_t {
  Root,   // the top-level item, "All Frames"
  Group,  // an item with children under the root
  Leaf,   // an item without children under the root: a frame
};

struct ExpansionRecord {
  std::string text;    // the item's text
  std::string key;     // an item without children: its item data in decimal; else empty
  uint64_t state = 0;  // TVIS_EXPANDED and TVIS_SELECTED only
  ItemKind kind = ItemKind::Leaf;
  // The item stood on a line of the tree (every ancestor expanded), whether
  // scrolled into the view or not: the candidates for the top of the view.
  bool shown = false;
  // The item was the first visible one when recorded: the refresh scrolls its
  // counterpart back to the top of the view.
  bool firstVisible = false;
  // The selected item lay (at least partly) inside the view: the refresh keeps
  // it there.
  bool inView = false;
};

// One record per item of the recorded tree, in pre-order; empty when nothing
// was recorded.
using ExpansionList = std::vector<ExpansionRecord>;
