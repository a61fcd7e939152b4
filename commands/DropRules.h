// DropRules.h: whether a dragged frame leaf may be dropped where it was let go.
//
// The decision reads nothing but a DropPlace, a few facts about the dragged
// leaf and the item under the pointer that the tree and the drop command
// gather, so it is the same under any window. It gives the outcome and the
// text to tell the user; what an accepted drop then does to the host is
// Drop.cpp's.
#pragma once

#include "FrameGroups.h"
#include "Messages.h"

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

// The target lies in another group than the dragged leaf: a group item that
// is not the leaf's parent, or a leaf with another parent.
constexpr bool IntoOtherGroup(const DropPlace& place) {
  return place.targetIsGroup ? !place.targetIsDraggedGroup : !place.targetBesideDragged;
}

// The rules in the order they are tried; the first that applies decides.
constexpr DropDecision DecideDrop(const DropPlace& place) {
  if (place.draggedGone) return {DropOutcome::Cancelled, Message::DraggedFrameGone};
  if (place.targetGone) return {DropOutcome::Cancelled, Message::TargetFrameGone};
  if (place.targetIsDragged) return {DropOutcome::Refused, Message::DropOntoItself};
  if (place.targetInsideDragged) return {DropOutcome::Refused, Message::DropOntoChild};
  if (place.grouping == GroupingMode::Dataset && IntoOtherGroup(place)) {
    return {DropOutcome::Refused, Message::DropAcrossDatasets};
  }
  if (place.grouping == GroupingMode::PlotType && place.targetIsRoot) {
    return {DropOutcome::Refused, Message::DropOnRootByPlotType};
  }
  if (place.grouping == GroupingMode::LinkGroup && place.targetIsRoot) {
    return {DropOutcome::Refused, Message::DropOnRootByLinkGroup};
  }
  return {};
}

// Whether an accepted drop first gives the frame the target's group: on the
// root, anywhere outside the dragged leaf's own sibling chain, or on a group
// item that is not the leaf's parent. A drop on the dragged leaf's own group
// counts as a move into it too; a leaf standing directly under the root (a
// frame of no group under Category) is moved into any group it is dropped on.
constexpr bool DropRegroups(const DropPlace& place) {
  return place.targetIsRoot || !place.targetBesideDragged || IntoOtherGroup(place);
}
