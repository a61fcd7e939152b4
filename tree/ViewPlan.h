// ViewPlan.h: the view of a new tree, decided from the view of the tree it
// replaces (PriorView.h) and the new model alone, before the control changes.
//
// The items expanded before stay expanded; a group whose counterpart was
// expanded is expanded; the selected item's counterpart is selected (and its
// group opened); the top of the view is the counterpart of the first item at
// or below the prior top (else above it) that is on a line in both trees.
#pragma once

#include "PriorView.h"
#include "TreeModel.h"

#include <cstdint>
#include <vector>

struct ViewPlan {
  std::vector<int32_t> expand;  // items to expand
  int32_t select = -1;          // the item to select; -1: none
  int32_t top = 0;              // the item at the top of the view
  bool keepSelectionInView = false;
};

// keptFrom: the prior item each new item stays as (-1: inserted anew).
ViewPlan PlanView(PriorView& prior, const TreeModel& next, const std::vector<int32_t>& keptFrom);
