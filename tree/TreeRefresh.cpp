// TreeRefresh.cpp: the tree brought up to date with the host, sending the
// control only what changed.
//
// A refresh reads the layout into a new model (TreeBuild.cpp) and compares it
// with the model the control shows. Items of the same kind, text and frame
// under the same parent are the same item: the control keeps them, with their
// expansion, selection and bold; their check boxes are drawn from the new
// model. Of the items that stayed but changed places among their siblings,
// the most that keep their order stay; the others, and the items no longer
// there, are deleted, and the new ones are inserted where they belong. Then
// the view is carried over (TreeViewState.cpp) as it would be to a tree built
// anew, so the result is the same tree, item for item, as a rebuild gives.
//
// Why items are deleted and inserted rather than changed: Wine's tree-view
// (8.0) answers a change of an item that stands on a line of the tree (text,
// image, bold) with work for the window system, about 10 ms an item whether
// redrawing is on or off, while with redrawing off it inserts and deletes for
// a fraction of a millisecond. The check boxes need no message at all.
//
// A group whose leaves are deferred (QXTreeCtrl.h) stays so: its leaves are
// neither inserted nor deleted, and a new group of a large tree defers them.
//
// A new grouping or sort order, a tree of another window, and changes to much
// of the tree are built anew (a build deletes every item, which the tree-view
// does in time growing with the square of their number, so a rebuild is
// chosen only when the changes would cost more).
#include "QXTreeCtrl.h"

#include "CallbackBoundary.h"
#include "PriorView.h"
#include "TreeChanges.h"
#include "ViewPlan.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

bool CQXTreeCtrl::RefreshTree(bool keepSaved) {
  // The items that stay keep their place in a selection of several.
  const MultiSelection::Keep keep(m_selection);
  if (keepSaved) {
    BuildTree();
    ApplySavedView();
    m_selection.AfterModelChange();
    return true;
  }
  LayoutRead read = ReadLayout();
  const bool sameShape =
      m_items.Shown() && read.grouping == m_items.Grouping() && read.sort == m_items.Sort();
  if (read.failure && sameShape) {
    // The tree stays as it was and says that it may not be up to date.
    if (m_items.Model()[0].text != TreeModel::kNotUpToDateRootText) {
      m_items.Model().SetRootText(std::string(TreeModel::kNotUpToDateRootText));
      SetItemText(m_items.HandleOf(0), m_items.Model()[0].text.c_str());
    }
    AfterRead(read);  // rethrows the failure: nothing below runs
  }
  TreeModel next = ModelOf(read);
  const QvxUniqueID active = QvxUtilFrameGetUniqueID();
  const bool incremental = sameShape && !next.HasNoFrames() && !m_items.Model().HasNoFrames();
  TreeChanges changes;
  if (incremental) changes = CompareModels(m_items.Model(), next);
  if (incremental && changes.count * kRebuildShare <= next.Size() + m_items.Model().Size()) {
    ShowChanges(std::move(next), changes, read, active);
  } else {
    // The view is planned from the tree as it stands, before it goes.
    std::unique_ptr<PriorView> prior = LiveView();
    const ViewPlan plan =
        PlanView(*prior, next, std::vector<int32_t>(static_cast<size_t>(next.Size()), -1));
    {
      RedrawOffScope redraw(*this);
      ShowNewTree(std::move(next), read, active);
      ApplyExpansionAndSelection(plan);
      MarkActiveFrame(active);
    }
    // With redrawing off the control keeps no item geometry, so the view is
    // placed once it is back on; the repaint that switching it on asked for
    // has not happened yet.
    PlaceView(plan);
  }
  TellCounts(read);
  m_selection.AfterModelChange();
  AfterRead(read);
  m_tips.EndStale();
  return true;
}

void CQXTreeCtrl::ShowChanges(TreeModel next, const TreeChanges& changes, const LayoutRead& read,
                              QvxUniqueID active) {
  std::unique_ptr<PriorView> prior = LiveView();
  const ViewPlan plan = PlanView(*prior, next, changes.keptFrom);
  prior.reset();
  const bool selectionMoves = (plan.select < 0 ? nullptr : KeptOrNull(changes, plan.select)) !=
                              GetSelectedItem();
  const bool shapeChanges =
      changes.count > 0 || changes.rootText || !plan.expand.empty() || selectionMoves;
  if (!shapeChanges) {
    // The same items at the same places, the same view: at most the boxes and
    // the bold marks differ.
    m_items.Replace(std::move(next));
    MarkActiveFrame(active);
    if (changes.boxes) RedrawBoxes();
    return;
  }

  std::vector<HTREEITEM> handles(static_cast<size_t>(next.Size()), nullptr);
  for (size_t i = 0; i < handles.size(); ++i) {
    const int32_t p = changes.keptFrom[i];
    if (p >= 0) handles[i] = m_items.HandleOf(p);
  }
  std::erase_if(m_boldItems, [&](HTREEITEM item) {
    const int32_t p = m_items.IndexOf(item);
    return p < 0 || !changes.keptPrior[static_cast<size_t>(p)];
  });
  {
    RedrawOffScope redraw(*this);
    for (const int32_t p : changes.removed) {
      if (const HTREEITEM gone = m_items.HandleOf(p)) DeleteItem(gone);
    }
    InsertNewItems(next, changes, handles, active);
    if (changes.rootText) SetItemText(handles.front(), next[0].text.c_str());
    m_items.Adopt(std::move(next), std::move(handles), read.grouping, read.sort);
    const TreeModel& model = m_items.Model();
    for (const int32_t item : plan.expand) Expand(m_items.HandleOf(item), TVE_EXPAND);
    // Selecting an item opens its group: opened here, where it costs least.
    for (int32_t parent = plan.select < 0 ? -1 : model[plan.select].parent; parent >= 0;
         parent = model[parent].parent) {
      const HTREEITEM handle = m_items.HandleOf(parent);
      if (!IsExpanded(handle)) Expand(handle, TVE_EXPAND);
    }
    MarkActiveFrame(active);
  }
  // The selection follows with redrawing on. With it off, Wine's tree-view
  // (8.0) has not placed the new items on lines yet: it takes a new item to
  // select for one above the view and scrolls the view to it, which the
  // view's top then scrolls back, two scrolls of the window for none.
  ViewPlan selection;
  selection.select = plan.select;
  ApplyExpansionAndSelection(selection);
  PlaceView(plan);
}

HTREEITEM CQXTreeCtrl::KeptOrNull(const TreeChanges& changes, int32_t index) const {
  const int32_t p = changes.keptFrom[static_cast<size_t>(index)];
  return p < 0 ? nullptr : m_items.HandleOf(p);
}

void CQXTreeCtrl::InsertNewItems(const TreeModel& next, const TreeChanges& changes,
                                 std::vector<HTREEITEM>& handles, QvxUniqueID active) {
  const std::vector<int32_t> bold = ActiveChain(next, active);
  const bool defer = DefersLeaves(next);
  // Past the last child it keeps, a parent's new children are appended; before
  // it, each goes after the sibling before it (or first). A group kept keeps
  // its leaves deferred or not; a new one defers them in a large tree. No
  // item goes under a group whose leaves are deferred.
  std::vector<int32_t> lastKept(static_cast<size_t>(next.Size()), -1);
  std::vector<int32_t> lastSeen(static_cast<size_t>(next.Size()), -1);
  std::vector<bool> holdsLeaves(static_cast<size_t>(next.Size()), true);
  for (int32_t i = 1; i < next.Size(); ++i) {
    const int32_t kept = changes.keptFrom[static_cast<size_t>(i)];
    if (kept >= 0) lastKept[static_cast<size_t>(next[i].parent)] = i;
    if (next[i].kind == ItemKind::Group) {
      holdsLeaves[static_cast<size_t>(i)] = kept >= 0 ? m_items.HoldsLeavesOf(kept) : !defer;
    }
  }
  for (int32_t i = 1; i < next.Size(); ++i) {
    const auto parent = static_cast<size_t>(next[i].parent);
    const int32_t previous = lastSeen[parent];
    lastSeen[parent] = i;
    if (changes.keptFrom[static_cast<size_t>(i)] >= 0 || !holdsLeaves[parent]) continue;
    HTREEITEM after = TVI_LAST;
    if (i < lastKept[parent]) after = previous < 0 ? TVI_FIRST : handles[static_cast<size_t>(previous)];
    const bool isBold = std::find(bold.begin(), bold.end(), i) != bold.end();
    handles[static_cast<size_t>(i)] =
        InsertModelItem(next, i, handles[parent], after, isBold, !holdsLeaves[static_cast<size_t>(i)]);
  }
}

void CQXTreeCtrl::RedrawBoxes() { Invalidate(FALSE); }

// ---- Trying again later ---------------------------------------------------------

namespace {

// The trees waiting for a retry, by timer. The timers are the thread's own
// (no window): a tree's window may go and come back before its retry. The map
// is never destroyed: the module's application object, made before it, is
// destroyed after it at unload, and its tree still stops its retry there.
std::unordered_map<UINT_PTR, CQXTreeCtrl*>& RetryingTrees() {
  static auto* trees = new std::unordered_map<UINT_PTR, CQXTreeCtrl*>;
  return *trees;
}

}  // namespace

void CQXTreeCtrl::RefreshLater() {
  if (m_retryTimer != 0) return;
  m_retryTimer = ::SetTimer(nullptr, 0, m_retryDelay, &CQXTreeCtrl::OnRetryTimer);
  if (m_retryTimer != 0) RetryingTrees()[m_retryTimer] = this;
  // Each failure in a row waits twice as long, up to a limit.
  m_retryDelay = std::min(m_retryDelay * 2, kLastRetryDelay);
}

void CQXTreeCtrl::StopRetrying() {
  if (m_retryTimer == 0) return;
  ::KillTimer(nullptr, m_retryTimer);
  RetryingTrees().erase(m_retryTimer);
  m_retryTimer = 0;
}

void CALLBACK CQXTreeCtrl::OnRetryTimer(HWND /*window*/, UINT /*message*/, UINT_PTR timer,
                                        DWORD /*time*/) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  ::KillTimer(nullptr, timer);
  const auto found = RetryingTrees().find(timer);
  if (found == RetryingTrees().end()) return;
  CQXTreeCtrl* tree = found->second;
  RetryingTrees().erase(found);
  tree->m_retryTimer = 0;
  // A tree whose window has gone, or waits for the next dialog window, is
  // brought up to date with that window. A failure is reported as every
  // failure of the add-on's windows is, and has already asked for the next
  // try.
  const HWND window = tree->GetSafeHwnd();
  if (window == nullptr || !::IsWindow(window) || tree->IsWaiting()) return;
  AtCallbackBoundary("the tree's refresh", [tree] { tree->RefreshTree(false); });
}
