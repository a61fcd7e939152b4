// TreeChanges.h: how the items of the tree shown become the items of a new
// model, decided from the two models alone.
//
// Items of the same kind, text and frame under the same parent are the same
// item: it stays. Of the items that stayed but changed places among their
// siblings, the most that keep their order stay; the others, and the items no
// longer there, are removed, and the new ones inserted (TreeRefresh.cpp).
#pragma once

#include "TreeModel.h"

#include <cstdint>
#include <vector>

struct TreeChanges {
  std::vector<int32_t> keptFrom;  // by new item: the prior item it stays as, or -1 (new)
  std::vector<bool> keptPrior;    // by prior item: it stays
  std::vector<int32_t> removed;   // prior items deleted, each with its subtree
  int32_t count = 0;              // items deleted and inserted
  bool boxes = false;             // a kept item's check state changes
  bool rootText = false;          // the root's text changes
};

TreeChanges CompareModels(const TreeModel& prior, const TreeModel& next);
