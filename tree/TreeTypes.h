// TreeTypes.h: the small value types of the frame tree.
//
// GroupingMode (FrameGroups.h) says how leaves are gathered under group items,
// SortMode how they are ordered inside a group, and CheckState is an item's
// image index, which the check tree reads as the state of its check box.
#pragma once

#include <cstdint>

#include "FrameGroups.h"

// Kept as a plain int-valued enum: the dialog's radio group exchanges it as int.
enum SortMode : int {
  SortByName = 0,
  SortByFrameOrder = 1,
};

// Image index of an item in the check image list (bitmap 134), also used as its
// selected-image index.
enum CheckState : int {
  Checked = 0,
  PartlyChecked = 1,
  Unchecked = 2,
  Excluded = 3,
};

// What GetCheckState reports for no item.
inline constexpr int kNoCheckState = 255;
