// DropRules.h: whether a dragged frame leaf may be dropped where it was let go.
//
// The decision reads nothing but a DropPlace, a few facts about the dragged
// leaf and the item under the pointer that the drop handler gathers from the
// tree and the host, so it is the same under any window. It gives the outcome
// and the text to tell the user; what an accepted drop then does to the host
// is TreeDrop.cpp's.
#pragma once

#include "TreeTypes.h"

struct DropPlace {
  GroupingMode grouping = GroupingMode::None;
  bool draggedGone = false;       // the dragged frame has left the host or the tree
  bool targetGone = false;        // the frame the target stands for has left the host
  bool targetIsDragged = false;   // dropped onto the dragged leaf itself
  bool targetInsideDragged = false;  // the dragged item is an ancestor of the target
  bool targetIsRoot = false;
  bool targetIsGroup = false;
  bool targetIsDraggedGroup = false;  // the target is the dragged leaf's own group
  bool targetBesideDragged = false;   // the target's parent is the dragged leaf's parent
};

enum class DropOutcome {
  Accepted,   // regroup if needed, then reorder
  Refused,    // told why; nothing changes
  Cancelled,  // a frame is gone: told which, and the tree is rebuilt
};

struct DropDecision {
  DropOutcome outcome = DropOutcome::Accepted;
  const char* message = nullptr;  // null when accepted
};

// The rules in the order they are tried; the first that applies decides.
constexpr DropDecision DecideDrop(const DropPlace& place) {
  if (place.draggedGone) {
    return {DropOutcome::Cancelled, "The dragged frame no longer exists; the drop was cancelled."};
  }
  if (place.targetGone) {
    return {DropOutcome::Cancelled,
            "The frame it was dropped on no longer exists; the drop was cancelled."};
  }
  if (place.targetIsDragged) {
    return {DropOutcome::Refused, "An item can't be dropped onto itself"};
  }
  if (place.targetInsideDragged) {
    return {DropOutcome::Refused, "An item can't be dropped onto one of its children"};
  }
  const bool otherParent =
      place.targetIsGroup ? !place.targetIsDraggedGroup : !place.targetBesideDragged;
  if (place.grouping == GroupingMode::Dataset && otherParent) {
    return {DropOutcome::Refused,
            "Cannot drop item onto a different parent while arranging by dataset."};
  }
  if (place.grouping == GroupingMode::PlotType && place.targetIsRoot) {
    return {DropOutcome::Refused,
            "Cannot drop item onto the root item while arranging by plot type."};
  }
  if (place.grouping == GroupingMode::LinkGroup && place.targetIsRoot) {
    return {DropOutcome::Refused,
            "Cannot drop item onto the root item while arranging by link group."};
  }
  return {};
}

// Whether an accepted drop first gives the frame the target's group: on the
// root, or anywhere outside the dragged leaf's own sibling chain. A drop on
// the dragged leaf's own group counts as a move into it too.
constexpr bool DropRegroups(const DropPlace& place) {
  return place.targetIsRoot || !place.targetBesideDragged;
}
