// TreeDrop.cpp: the release of a dragged frame leaf over the tree.
//
// The release of the left button finishes the drag (FrameDrag.h) and drops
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
// What the tree knows of the items comes from its model, with no message to
// the control: the dragged frame's leaf is looked up by the frame's
// identifier, as a refresh while the button was held may have made it anew.
#include "QXTreeCtrl.h"

#include "Drop.h"
#include "History.h"
#include "QXVarnelAuxData.h"

#include <algorithm>

DropPlace CQXTreeCtrl::PlaceOfDrop(int32_t dragged, HTREEITEM target) {
  DropPlace place;
  place.grouping = m_groupingMode;
  place.draggedGone = dragged < 0;
  if (dragged >= 0) {
    // From the model: the dragged leaf may be deferred (a frame of several
    // dragged together, a frame a refresh moved into a group not yet open).
    const TreeModel& model = m_items.Model();
    const int32_t at = m_items.IndexOf(target);
    const int32_t draggedParent = model[dragged].parent;
    place.targetIsDragged = at == dragged;
    place.targetInsideDragged = at > dragged && at < model[dragged].end;
    place.targetIsRoot = target == GetRootItem();
    place.targetIsGroup = m_items.KindOf(target) != ItemKind::Leaf;
    place.targetIsDraggedGroup = at >= 0 && at == draggedParent;
    place.targetBesideDragged = at > 0 && model[at].parent == draggedParent;
  }
  return place;
}

commands::CommandResult CQXTreeCtrl::DropSeveral(HTREEITEM target, commands::DropFrames frames) {
  // Each dragged frame with the place of its leaf as the tree lists it now (a
  // frame no longer listed is gone); in front of a group's first frame that
  // is not itself dragged.
  std::vector<commands::DraggedFrame> dragged;
  dragged.reserve(m_drag.Frames().size());
  for (const QvxUniqueID id : m_drag.Frames()) {
    dragged.push_back({id, PlaceOfDrop(DraggedLeaf(id), target)});
  }
  if (target != GetRootItem() && m_items.KindOf(target) != ItemKind::Leaf) {
    frames.representative = 0;
    for (const QvxUniqueID id : m_items.FramesBelow(target)) {
      if (std::find(m_drag.Frames().begin(), m_drag.Frames().end(), id) == m_drag.Frames().end()) {
        frames.representative = id;
        break;
      }
    }
  }
  return commands::DropFrameList(dragged, frames);
}

// A dragged frame's leaf now. A refresh while the button was held (an idle
// refresh after a host change) may have made the items anew; the frame is
// still known, so its leaf is taken from the model.
int32_t CQXTreeCtrl::DraggedLeaf(QvxUniqueID frame) const {
  return frame != 0 && m_items.Shown() ? m_items.Model().LeafOf(frame) : -1;
}

void CQXTreeCtrl::OnLButtonUp(UINT flags, CPoint point) {
  // The drag ends on every path: a default processing that throws must not
  // leave the tree holding the capture and the drag image. After the drop has
  // finished the drag, this does nothing.
  struct DragEnd {
    CQXTreeCtrl& tree;
    ~DragEnd() { tree.m_drag.Cancel(); }
  } dragEnd{*this};
  CCheckTree::OnLButtonUp(flags, point);
  if (!m_drag.IsDragging()) return;
  m_drag.Finish();

  const HTREEITEM target = HitTest(point);
  if (target == nullptr) return;

  // Gather what the tree knows: where the drop happens, and which frames it
  // concerns.
  const int32_t dragged = DraggedLeaf(m_drag.Frame());
  const HTREEITEM root = GetRootItem();
  const bool targetIsGroup = m_items.KindOf(target) != ItemKind::Leaf;
  const DropPlace place = PlaceOfDrop(dragged, target);
  commands::DropFrames frames;
  frames.dragged = m_drag.Frame();
  // The frame a target stands for: the first of a group, none for the root.
  if (target != root) frames.representative = m_items.FirstFrameBelow(target);
  // The category of the target's group; a leaf directly under the root is a
  // frame whose category is an empty text, which the dropped frame takes.
  if (target == root) {
    frames.category = kUncategorized;
  } else if (targetIsGroup) {
    frames.category = m_items.LabelOf(target);
  } else if (const HTREEITEM parent = m_items.ParentOf(target); parent != root) {
    frames.category = m_items.LabelOf(parent);
  }

  const commands::CommandResult result = m_drag.Frames().size() > 1
                                          ? DropSeveral(target, std::move(frames))
                                          : commands::DropFrame(place, frames);
  commands::History::Instance().Add("Move", result.before);
  if (!result.message.empty()) MessageBox(result.message.c_str(), nullptr, MB_OK);
  m_drag.Dropped();
  if (result.refresh) RefreshTree(false);
}
