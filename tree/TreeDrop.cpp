// TreeDrop.cpp: the release of a dragged frame leaf over the tree.
//
// The release of the left button finishes the drag (TreeDrag.cpp) and drops
// the dragged frame on the item under the pointer: the tree gathers where the
// drop happens and which frames it concerns, and the drop command
// (commands/Drop.h) decides and carries it out. A completed drop, or one
// cancelled because a frame is gone, rebuilds the tree; a refused one changes
// nothing at all. The message, if any, comes after the command's guards.
//
// A drag that started on one of several selected items carries every frame
// of the selection (DropSeveral): the rules apply to each, and the frames move
// and regroup together.
//
// The dragged item is checked before anything acts on it: a refresh while the
// button was held (an idle rebuild after a host change) deletes every item, so
// the dragged frame's new leaf is looked up by its identifier.
#include "QXTreeCtrl.h"

#include "Drop.h"
#include "QXVarnelAuxData.h"

#include <algorithm>

namespace {

// Whether the sibling chain that starts at `item`, subtrees included, holds
// the item `wanted`. Handles are only compared, never dereferenced.
bool ContainsItem(const CTreeCtrl& tree, HTREEITEM item, HTREEITEM wanted) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    if (item == wanted) return true;
    if (ContainsItem(tree, tree.GetChildItem(item), wanted)) return true;
  }
  return false;
}

}  // namespace

DropPlace CQXTreeCtrl::PlaceOfDrop(HTREEITEM dragged, HTREEITEM target) {
  DropPlace place;
  place.grouping = m_groupingMode;
  place.draggedGone = dragged == nullptr;
  if (dragged != nullptr) {
    const HTREEITEM draggedParent = GetParentItem(dragged);
    place.targetIsDragged = target == dragged;
    place.targetInsideDragged = IsAncestor(target, dragged);
    place.targetIsRoot = target == GetRootItem();
    place.targetIsGroup = ItemHasChildren(target) != FALSE;
    place.targetIsDraggedGroup = target == draggedParent;
    place.targetBesideDragged = GetParentItem(target) == draggedParent;
  }
  return place;
}

void CQXTreeCtrl::DropSeveral(HTREEITEM target, commands::DropFrames frames) {
  // Each dragged frame with the place of its leaf as the tree lists it now (a
  // frame no longer listed is gone); in front of a group's first frame that
  // is not itself dragged.
  std::vector<commands::DraggedFrame> dragged;
  dragged.reserve(m_dragFrames.size());
  for (const QvxUniqueID id : m_dragFrames) {
    dragged.push_back({id, PlaceOfDrop(GetFrameLeaf(id), target)});
  }
  if (target != GetRootItem() && ItemHasChildren(target)) {
    frames.representative = 0;
    for (const QvxUniqueID id : GetFramesBelow(target)) {
      if (std::find(m_dragFrames.begin(), m_dragFrames.end(), id) == m_dragFrames.end()) {
        frames.representative = id;
        break;
      }
    }
  }
  const commands::DropResult result = commands::DropFrameList(dragged, frames);
  if (!result.message.empty()) MessageBox(result.message.c_str(), nullptr, MB_OK);
  m_dragItem = nullptr;
  m_dragFrame = 0;
  m_dragFrames.clear();
  if (result.refresh) RefreshTree(false);
}

bool CQXTreeCtrl::IsAncestor(HTREEITEM item, HTREEITEM candidate) {
  if (candidate == nullptr) return false;
  for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent)) {
    if (parent == candidate) return true;
  }
  return false;
}

// The leaf the drag carries now. A rebuild while the button was held (an
// idle refresh after a host change) deletes every item, and OnDeleteItem then
// forgets the handle; the frame is still known, so its new leaf is taken.
HTREEITEM CQXTreeCtrl::CurrentDragItem() {
  const HTREEITEM kept = m_dragItem;
  if (kept != nullptr && ContainsItem(*this, GetRootItem(), kept) && !ItemHasChildren(kept) &&
      GetParentItem(kept) != nullptr && static_cast<QvxUniqueID>(GetItemData(kept)) == m_dragFrame) {
    return kept;
  }
  HTREEITEM found = nullptr;
  if (m_dragFrame != 0) FindItemByData(nullptr, found, m_dragFrame);
  if (found != nullptr && (ItemHasChildren(found) || GetParentItem(found) == nullptr)) found = nullptr;
  return found;
}

void CQXTreeCtrl::OnLButtonUp(UINT flags, CPoint point) {
  // The drag ends on every path: a default processing that throws must not
  // leave the tree holding the capture and the drag image. After the drop has
  // finished the drag, this does nothing.
  struct DragEnd {
    CQXTreeCtrl& tree;
    ~DragEnd() { tree.CancelDrag(); }
  } dragEnd{*this};
  CCheckTree::OnLButtonUp(flags, point);
  if (!m_dragging || m_dragImage == nullptr) return;
  FinishDrag();

  const HTREEITEM target = HitTest(point);
  if (target == nullptr) return;

  // Gather what the tree knows: where the drop happens, and which frames it
  // concerns.
  const HTREEITEM dragged = CurrentDragItem();
  const HTREEITEM root = GetRootItem();
  DropPlace place = PlaceOfDrop(dragged, target);
  commands::DropFrames frames;
  frames.dragged = m_dragFrame;
  // The frame a target stands for: the first of a group, none for the root.
  if (target != root) {
    const HTREEITEM representative = ItemHasChildren(target) ? GetChildItem(target) : target;
    frames.representative = static_cast<QvxUniqueID>(GetItemData(representative));
  }
  // The category of the target's group; a leaf directly under the root is a
  // frame whose category is an empty text, which the dropped frame takes.
  if (place.targetIsRoot) {
    frames.category = kUncategorized;
  } else if (place.targetIsGroup) {
    frames.category = GetItemText(target).Str();
  } else if (const HTREEITEM parent = GetParentItem(target); parent != root) {
    frames.category = GetItemText(parent).Str();
  }

  if (m_dragFrames.size() > 1) {
    DropSeveral(target, std::move(frames));
    return;
  }
  const commands::DropResult result = commands::DropFrame(place, frames);
  if (!result.message.empty()) MessageBox(result.message.c_str(), nullptr, MB_OK);
  m_dragItem = nullptr;
  m_dragFrame = 0;
  if (result.refresh) RefreshTree(false);
}
