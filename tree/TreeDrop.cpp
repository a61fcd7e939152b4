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
  GuardedWalk([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited == id) plotType = QvxUtilFrameGetPlotType();
    });
  });
  return plotType;
}

int32_t CQXTreeCtrl::GetFrameLinkGroup(QvxUniqueID id) {
  int32_t linkGroup = -1;
  GuardedWalk([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited == id) linkGroup = GetCurrentLinkGroup();
    });
  });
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

void CQXTreeCtrl::OnLButtonUp(UINT flags, CPoint point) {
  LockGuard lock;
  CCheckTree::OnLButtonUp(flags, point);
  if (!m_dragging || m_dragImage == nullptr) return;
  FinishDrag();

  const HTREEITEM target = HitTest(point);
  if (target == nullptr) return;

  const HTREEITEM dragged = CurrentDragItem();
  m_dragItem = dragged;
  // The tree may show frames the host no longer has (no refresh yet) or no
  // longer show the dragged one (a refresh after its deletion). Either frame
  // gone, nothing is dropped, the user is told why, and the tree catches up.
  const bool draggedGone =
      dragged == nullptr || CQXFrameMgmt::GetStackingPosition(m_dragFrame) < 0;
  const HTREEITEM representative =
      target == GetRootItem() ? nullptr : (ItemHasChildren(target) ? GetChildItem(target) : target);
  const bool targetGone =
      !draggedGone && representative != nullptr &&
      CQXFrameMgmt::GetStackingPosition(static_cast<QvxUniqueID>(GetItemData(representative))) < 0;
  if (draggedGone || targetGone) {
    MessageBox(draggedGone ? "The dragged frame no longer exists; the drop was cancelled."
                           : "The frame it was dropped on no longer exists; the drop was cancelled.",
               nullptr, MB_OK);
    m_dragItem = nullptr;
    m_dragFrame = 0;
    RefreshTree(false);
    return;
  }

  const HTREEITEM root = GetRootItem();
  const HTREEITEM draggedParent = GetParentItem(dragged);
  const HTREEITEM targetParent = GetParentItem(target);
  const bool targetIsGroup = ItemHasChildren(target) != FALSE;

  // The refusals, in this order; each changes nothing.
  const char* refusal = nullptr;
  if (target == dragged) {
    refusal = "An item can't be dropped onto itself";
  } else if (IsAncestor(target, dragged)) {
    refusal = "An item can't be dropped onto one of its children";
  } else if (m_groupingMode == GroupingMode::Dataset &&
             ((targetIsGroup && target != draggedParent) ||
              (!targetIsGroup && targetParent != draggedParent))) {
    refusal = "Cannot drop item onto a different parent while arranging by dataset.";
  } else if (m_groupingMode == GroupingMode::PlotType && target == root) {
    refusal = "Cannot drop item onto the root item while arranging by plot type.";
  } else if (m_groupingMode == GroupingMode::LinkGroup && target == root) {
    refusal = "Cannot drop item onto the root item while arranging by link group.";
  }
  if (refusal != nullptr) {
    MessageBox(refusal, nullptr, MB_OK);
    return;
  }

  const QvxUniqueID frame = m_dragFrame;
  // A drop on the dragged frame's own group counts as a move into it too.
  if (target == root || targetParent != draggedParent) {
    const auto representativeFrame = static_cast<QvxUniqueID>(GetItemData(representative));
    bool regrouped = true;
    switch (m_groupingMode) {
      case GroupingMode::PlotType: {
        const int plotType = GetFramePlotType(representativeFrame);
        GuardedWalk([&] {
          CountedWalk([&](QvxUniqueID visited, int) {
            if (visited != frame) return;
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
        });
        break;
      }
      case GroupingMode::LinkGroup: {
        const int32_t linkGroup = GetFrameLinkGroup(representativeFrame);
        GuardedWalk([&] {
          CountedWalk([&](QvxUniqueID visited, int) {
            if (visited != frame) return;
            if (QvxUtilLinkingSetValue(kLinkAttribute, kLinkGroup, linkGroup) != 0) {
              MessageBox("Failed to change link group.", nullptr, MB_OK);
              regrouped = false;
            }
          });
        });
        break;
      }
      case GroupingMode::Category: {
        // A leaf directly under the root is a frame whose category is empty:
        // the root's text is no category, the dropped frame takes the empty one.
        CString category;
        if (target == root) {
          category = "Uncategorized";
        } else if (targetIsGroup) {
          category = GetItemText(target);
        } else if (targetParent != root) {
          category = GetItemText(targetParent);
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
    if (!regrouped) return;
  }

  if (target == root) {
    // To the front; the user's active frame stays active.
    ActiveFrameState active;
    QvxUtilFramePopByUniqueID(frame);
  } else if (targetIsGroup) {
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

  RefreshTree(false);
  m_dragItem = nullptr;
  m_dragFrame = 0;
}
