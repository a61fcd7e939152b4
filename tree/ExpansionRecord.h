// ExpansionRecord.h: one tree item's saved view state.
//
// A refresh records every item before the rebuild and matches the new items
// against the records afterwards: groups by their text, frame leaves by their
// text and frame identifier (key). The list is a heap array owned by the tree's
// owner, so it outlives the tree window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct ExpansionRecord {
  std::string text;    // the item's text
  std::string key;     // a leaf's item data in decimal; empty for an item with children
  uint64_t state = 0;  // TVIS_EXPANDED and TVIS_SELECTED only
  // The item was the first visible one when recorded: the refresh scrolls its
  // counterpart back to the top of the view.
  bool firstVisible = false;
};

// The owning pointer to the array; its capacity is the tree's item count when
// it was made.
using ExpansionList = std::unique_ptr<ExpansionRecord[]>;
