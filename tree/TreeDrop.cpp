// TreeDrop.cpp: what a dragged frame leaf does where it is dropped.
//
// The release of the left button finishes the drag (TreeDrag.cpp) and drops
// the dragged frame on the item under the pointer. Drops that make no sense
// under the current grouping are refused with a message. Otherwise a drop into
// another group first gives the frame that group's plot type, link group or
// category, then moves the frame in the drawing order: directly behind a
// frame it was dropped on, in front of a group's first frame when it stood
// behind it, to the front when dropped on the root. A completed drop rebuilds
// the tree; a refused or failed one changes nothing at all.
//
// The dragged item is checked before anything acts on it: a refresh while the
// button was held (an idle rebuild after a host change) deletes every item, so
// the dragged frame's new leaf is looked up by its identifier. A drop whose
// dragged frame or target frame has left the host is cancelled with a message
// saying which, and the tree is rebuilt to show what is there.
#include "QXTreeCtrl.h"

#include "CommandMessages.h"
#include "DropRules.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

#include <algorithm>

namespace {

constexpr const char* kLinkAttribute = "BETWEENFRAMES";
constexpr const char* kLinkGroup = "LINKGROUP";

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

bool CQXTreeCtrl::IsAncestor(HTREEITEM item, HTREEITEM candidate) {
  if (candidate == nullptr) return false;
  for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent)) {
    if (parent == candidate) return true;
  }
  return false;
}

int32_t CQXTreeCtrl::GetCurrentLinkGroup() {
  return QvxUtilLinkingGetValue(kLinkAttribute, kLinkGroup);
}

int CQXTreeCtrl::GetFramePlotType(QvxUniqueID id) {
  int plotType = 255;
  ActOnFrame(id, [&] { plotType = QvxUtilFrameGetPlotType(); });
  return plotType;
}

int32_t CQXTreeCtrl::GetFrameLinkGroup(QvxUniqueID id) {
  int32_t linkGroup = -1;
  ActOnFrame(id, [&] { linkGroup = GetCurrentLinkGroup(); });
  return linkGroup;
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

// Gathers where the drop happens, lets DecideDrop judge it, and runs its
// effects: the regroup, then the move in the drawing order, then the rebuild.
void CQXTreeCtrl::OnLButtonUp(UINT flags, CPoint point) {
  // The drag ends on every path: a lock or a default processing that throws
  // must not leave the tree holding the capture and the drag image. After the
  // drop has finished the drag, this does nothing.
  struct DragEnd {
    CQXTreeCtrl& tree;
    ~DragEnd() { tree.CancelDrag(); }
  } dragEnd{*this};
  LockGuard lock;
  CCheckTree::OnLButtonUp(flags, point);
  if (!m_dragging || m_dragImage == nullptr) return;
  FinishDrag();

  const HTREEITEM target = HitTest(point);
  if (target == nullptr) return;

  const HTREEITEM dragged = CurrentDragItem();
  m_dragItem = dragged;
  const HTREEITEM root = GetRootItem();
  // The frame a target stands for: the first of a group, none for the root.
  const HTREEITEM representative =
      target == root ? nullptr : (ItemHasChildren(target) ? GetChildItem(target) : target);

  // The tree may show frames the host no longer has (no refresh yet) or no
  // longer show the dragged one (a refresh after its deletion). The host is
  // asked about the target only when the dragged frame is still there.
  DropPlace place;
  place.grouping = m_groupingMode;
  place.draggedGone = dragged == nullptr || CQXFrameMgmt::GetStackingPosition(m_dragFrame) < 0;
  place.targetGone =
      !place.draggedGone && representative != nullptr &&
      CQXFrameMgmt::GetStackingPosition(static_cast<QvxUniqueID>(GetItemData(representative))) < 0;
  if (!place.draggedGone) {
    const HTREEITEM draggedParent = GetParentItem(dragged);
    place.targetIsDragged = target == dragged;
    place.targetInsideDragged = IsAncestor(target, dragged);
    place.targetIsRoot = target == root;
    place.targetIsGroup = ItemHasChildren(target) != FALSE;
    place.targetIsDraggedGroup = target == draggedParent;
    place.targetBesideDragged = GetParentItem(target) == draggedParent;
  }

  const DropDecision decision = DecideDrop(place);
  if (decision.outcome != DropOutcome::Accepted) {
    MessageBox(decision.message, nullptr, MB_OK);
    if (decision.outcome == DropOutcome::Cancelled) {
      m_dragItem = nullptr;
      m_dragFrame = 0;
      RefreshTree(false);
    }
    return;
  }

  const QvxUniqueID frame = m_dragFrame;
  if (DropRegroups(place) && !RegroupDroppedFrame(frame, target, representative, place)) return;
  ReorderDroppedFrame(frame, target, place);

  RefreshTree(false);
  m_dragItem = nullptr;
  m_dragFrame = 0;
}

bool CQXTreeCtrl::RegroupDroppedFrame(QvxUniqueID frame, HTREEITEM target,
                                      HTREEITEM representative, const DropPlace& place) {
  bool regrouped = true;
  switch (m_groupingMode) {
    case GroupingMode::PlotType: {
      const int plotType =
          GetFramePlotType(static_cast<QvxUniqueID>(GetItemData(representative)));
      ActOnFrame(frame, [&] {
        // Already of that plot type (its own group, or a leaf of it): no
        // switch is needed, so none is refused; the drop only reorders.
        if (QvxUtilFrameGetPlotType() == plotType) return;
        if (!QvxUtilDataSetIsAvailable()) {
          MessageBox("The frame you are attempting to move has no dataset, cannot switch plot type.",
                     nullptr, MB_OK);
          regrouped = false;
        } else if (!QvxUtilFrameSetPlotType(plotType)) {
          // Reordering a frame whose plot type did not change would put
          // it where the user did not drop it.
          MessageBox("Failed to change plot type.", nullptr, MB_OK);
          regrouped = false;
        }
      });
      break;
    }
    case GroupingMode::LinkGroup: {
      const int32_t linkGroup =
          GetFrameLinkGroup(static_cast<QvxUniqueID>(GetItemData(representative)));
      ActOnFrame(frame, [&] {
        if (QvxUtilLinkingSetValue(kLinkAttribute, kLinkGroup, linkGroup) != 0) {
          MessageBox("Failed to change link group.", nullptr, MB_OK);
          regrouped = false;
        }
      });
      break;
    }
    case GroupingMode::Category: {
      // A leaf directly under the root is a frame whose category is empty:
      // the root's text is no category, the dropped frame takes the empty one.
      CString category;
      if (place.targetIsRoot) {
        category = "Uncategorized";
      } else if (place.targetIsGroup) {
        category = GetItemText(target);
      } else if (const HTREEITEM parent = GetParentItem(target); parent != GetRootItem()) {
        category = GetItemText(parent);
      }
      CQXVarnelAuxData aux;
      if (!aux.SetFrameCategory(frame, category)) {
        MessageBox(CommandMessage::CategoryNotChanged, nullptr, MB_OK);
        regrouped = false;
      }
      break;
    }
    case GroupingMode::None:
    case GroupingMode::Dataset:
      break;
  }
  return regrouped;
}

void CQXTreeCtrl::ReorderDroppedFrame(QvxUniqueID frame, HTREEITEM target,
                                      const DropPlace& place) {
  if (place.targetIsRoot) {
    // To the front; the user's active frame stays active.
    ActiveFrameState active;
    QvxUtilFramePopByUniqueID(frame);
  } else if (place.targetIsGroup) {
    // Positions are asked of the host afresh. A frame deleted since the last
    // refresh has none (-1), and placing it would rotate the other frames
    // instead, so then nothing moves.
    const int draggedPosition = CQXFrameMgmt::GetStackingPosition(frame);
    const auto first = static_cast<QvxUniqueID>(GetItemData(GetChildItem(target)));
    const int position = CQXFrameMgmt::GetStackingPosition(first);
    if (draggedPosition > 0 && position > draggedPosition) {
      CQXFrameMgmt::PlaceAtStackingPosition(frame, position);
    }
  } else {
    const int draggedPosition = CQXFrameMgmt::GetStackingPosition(frame);
    const auto reference = static_cast<QvxUniqueID>(GetItemData(target));
    int position = CQXFrameMgmt::GetStackingPosition(reference);
    if (draggedPosition > 0 && position > 0) {
      if (position > draggedPosition) --position;
      CQXFrameMgmt::PlaceAtStackingPosition(frame, std::max(position, 1));
    }
  }
}
