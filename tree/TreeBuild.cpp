// TreeBuild.cpp: the frame tree read from the host and built anew: one frame
// walk gathers names, group labels, order and whether each frame is shown; the
// model (TreeModel.h) sorts and groups them; the control receives one
// insertion per item, in the order cheapest for it. A build costs one walk and
// one insertion per item, whatever the number of frames. In a large tree the
// leaves of the groups are deferred: each group's are inserted as it first
// opens (OnItemExpanding), so that neither the build nor the delete of every
// item before the next pays for the leaves of groups nobody opened.
//
// Group labels are FrameGroups.h's; a frame without a name shows
// "(unnamed frame)".
#include "QXTreeCtrl.h"

#include "FrameGroups.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "TreeFilter.h"

#include <classlib/cstring.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kUnnamedFrame = "(unnamed frame)";

}  // namespace

CQXTreeCtrl::LayoutRead CQXTreeCtrl::ReadLayout() {
  LayoutRead read;
  try {
    FrameScope scope;
    const HostLock& lock = scope.Lock();
    const int count = std::max(QvxUtilFrameGetCount(), 0);
    read.frames.reserve(static_cast<size_t>(count));
    // One walk reads everything, the shown test included: every frame is
    // active once, so its rectangle is read there against the paper's size.
    const PaperSize paper = CQXFrameMgmt::GetPaperSize(lock);
    LightweightWalk(lock, [&](const ActiveFrame& frame, int visit) {
      if (visit >= count) return;
      FrameEntry entry;
      HostString name;
      QvxUtilFrameGetName(name.Receive());
      entry.name = (name && *name.CStr() != '\0') ? name.CStr() : kUnnamedFrame;
      name.Reset(nullptr);
      entry.groupLabel = GroupLabel(frame, m_groupingMode);
      entry.id = frame.Id();
      // The walk visits the front frame, then the back frame forwards.
      entry.order = visit == 0 ? 0 : count - visit;
      entry.shown = CQXFrameMgmt::IsFrameShown(frame, paper);
      read.frames.push_back(std::move(entry));
    });
  } catch (...) {
    // The guards have given the host everything back; what was read stays.
    read.failure = std::current_exception();
  }
  read.grouping = m_groupingMode;
  read.sort = m_owner != nullptr ? m_owner->GetSortMode() : SortByFrameOrder;
  // The filter is a view of what was read: the model holds only the frames
  // it lists, so everything that asks the model (check states, commands,
  // tips, the view carried over) sees the tree as it is listed.
  read.total = static_cast<int>(read.frames.size());
  if (m_owner != nullptr) NameFilter(m_owner->GetFilterText()).Apply(read.frames);
  read.listed = static_cast<int>(read.frames.size());
  return read;
}

TreeModel CQXTreeCtrl::ModelOf(LayoutRead& read) {
  TreeModel model = TreeModel::Build(std::move(read.frames), read.sort == SortByName);
  if (read.failure) model.SetRootText(std::string(TreeModel::kNotUpToDateRootText));
  return model;
}

bool CQXTreeCtrl::BuildTree() {
  const MultiSelection::Keep keep(m_selection);
  LayoutRead read = ReadLayout();
  {
    RedrawOffScope redraw(*this);
    ShowNewTree(ModelOf(read), read, 0);
  }
  TellCounts(read);
  m_selection.AfterModelChange();
  AfterRead(read);
  return true;
}

void CQXTreeCtrl::TellCounts(const LayoutRead& read) {
  if (m_owner != nullptr) m_owner->ShowFilterCounts(read.listed, read.total);
}

void CQXTreeCtrl::AfterRead(const LayoutRead& read) {
  if (!read.failure) {
    m_retryDelay = kFirstRetryDelay;
    ++m_layoutReads;
    return;
  }
  // The tree stays usable, says that it may not be up to date, and is read
  // again later; the failure goes on to the caller, who reports it.
  RefreshLater();
  std::rethrow_exception(read.failure);
}

void CQXTreeCtrl::ShowNewTree(TreeModel model, const LayoutRead& read, QvxUniqueID active) {
  DeleteItem(TVI_ROOT);
  m_boldItems.clear();
  m_boldFrame = active;
  std::vector<HTREEITEM> handles(static_cast<size_t>(model.Size()), nullptr);
  const std::vector<int32_t> bold = ActiveChain(model, active);
  const bool defer = DefersLeaves(model);
  auto insert = [&](int32_t index, HTREEITEM parent, HTREEITEM after) {
    const bool isBold = std::find(bold.begin(), bold.end(), index) != bold.end();
    handles[static_cast<size_t>(index)] = InsertModelItem(model, index, parent, after, isBold, defer);
  };
  // The cheapest order for the tree-view, which keeps its items in an array
  // in the order they were made, finds each item it is given by a search of
  // that array from its start, and closes the gap of each item it deletes.
  // So the root and the groups come first, so that naming them is cheap; then
  // each group's leaves, appended. The leaves directly under the root come
  // before the groups: with groups they are put first, from the last to the
  // first; without (a tree that is not grouped) they are appended, so that
  // the array holds the items in tree order, which the next build's delete of
  // every item, first child first, needs: each item it deletes is then near
  // the array's start (at 10^5 items, 1.3 s instead of 3 s).
  insert(0, TVI_ROOT, TVI_LAST);
  const HTREEITEM root = handles.front();
  std::vector<int32_t> rootLeaves;
  for (int32_t child = 1; child < model.Size(); child = model[child].end) {
    if (model[child].kind == ItemKind::Group) {
      insert(child, root, TVI_LAST);
    } else {
      rootLeaves.push_back(child);
    }
  }
  for (int32_t i = 1; i < model.Size() && !defer; ++i) {
    const int32_t parent = model[i].parent;
    if (model[i].kind == ItemKind::Leaf && parent != 0) {
      insert(i, handles[static_cast<size_t>(parent)], TVI_LAST);
    }
  }
  if (rootLeaves.size() + 1 == static_cast<size_t>(model.Size())) {
    for (const int32_t leaf : rootLeaves) insert(leaf, root, TVI_LAST);
  } else {
    for (auto leaf = rootLeaves.rbegin(); leaf != rootLeaves.rend(); ++leaf) insert(*leaf, root, TVI_FIRST);
  }
  // The items known before expanding: the tree-view tells of the expansion,
  // and the handles of the items deleted above may have been given to new
  // ones.
  const bool holdsFrames = !model.HasNoFrames();
  m_items.Adopt(std::move(model), std::move(handles), read.grouping, read.sort);
  if (holdsFrames) Expand(root, TVE_EXPAND);
}

HTREEITEM CQXTreeCtrl::InsertModelItem(const TreeModel& model, int32_t index, HTREEITEM parent,
                                       HTREEITEM after, bool bold, bool leavesDeferred) {
  const TreeModel::Item& item = model[index];
  std::wstring text = Utf8ToWide(item.text);
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE;
  insert.item.pszText = text.data();
  insert.item.iImage = kCheckFromState;
  insert.item.iSelectedImage = kCheckFromState;
  insert.item.state = bold ? TVIS_BOLD : 0;
  insert.item.stateMask = TVIS_BOLD;
  insert.item.lParam = static_cast<LPARAM>(item.frame);
  if (leavesDeferred && item.kind == ItemKind::Group) {
    insert.item.mask |= TVIF_CHILDREN;
    insert.item.cChildren = 1;
  }
  const HTREEITEM handle = InsertItem(&insert);
  if (bold && handle != nullptr) m_boldItems.push_back(handle);
  return handle;
}

void CQXTreeCtrl::InsertDeferredLeaves(int32_t group) {
  const TreeModel& model = m_items.Model();
  const HTREEITEM parent = m_items.HandleOf(group);
  const int32_t boldLeaf = m_boldFrame == 0 ? -1 : model.LeafOf(m_boldFrame);
  std::vector<HTREEITEM> leaves;
  leaves.reserve(static_cast<size_t>(model[group].end - group - 1));
  for (int32_t leaf = group + 1; leaf < model[group].end; ++leaf) {
    leaves.push_back(InsertModelItem(model, leaf, parent, TVI_LAST, leaf == boldLeaf, false));
  }
  m_items.AddLeaves(group, leaves);
}

void CQXTreeCtrl::OnItemExpanding(NMHDR* header, LRESULT* result) {
  const auto* notify = reinterpret_cast<const NMTREEVIEWW*>(header);
  *result = FALSE;
  const int32_t group = m_items.IndexOf(notify->itemNew.hItem);
  if ((notify->action & TVE_EXPAND) != 0 && group > 0 && !m_items.HoldsLeavesOf(group)) {
    InsertDeferredLeaves(group);
  }
}

HTREEITEM CQXTreeCtrl::ReachLeaf(QvxUniqueID frame) {
  const int32_t leaf = m_items.Shown() ? m_items.Model().LeafOf(frame) : -1;
  return leaf < 0 ? nullptr : m_items.Reach(*this, leaf);
}

std::vector<int32_t> CQXTreeCtrl::ActiveChain(const TreeModel& model, QvxUniqueID active) {
  std::vector<int32_t> chain;
  // No active frame (0) marks nothing: the root and groups carry 0 as their
  // item data and must not be taken for it.
  const int32_t leaf = active == 0 ? -1 : model.LeafOf(active);
  for (int32_t i = leaf; i >= 0; i = model[i].parent) chain.push_back(i);
  return chain;
}
