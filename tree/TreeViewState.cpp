// TreeViewState.cpp: expansion, selection and the top of the view carried over
// to a changed tree, and the active frame in bold.
//
// The tree that replaces another (a refresh, or the tree of a new dialog
// window) takes over the view of the prior one (PriorView.h). Each new item
// has a counterpart when a prior item has its kind, text and frame: the root
// the root, a group the group of its label, a leaf the leaf of its frame and
// name. A group is expanded when its counterpart was, the root always (when it
// holds anything); the counterpart of the prior selection is selected, which
// opens its group. Nothing is collapsed.
//
// Keeping the scroll position without changing what is open: the top of the
// view becomes the counterpart of the old top when it stands on a line of the
// new tree (every ancestor expanded). When it does not (it vanished, or moved
// into a collapsed group), the nearest item that was on a line before and is
// on one now takes its place: the ones that followed the old top first, then
// the ones above it. A selection that was in view before is in view after.
//
// The plan (PlanView) is made before the control is changed, from the prior
// view and from what the new tree will be, so that a live prior view reads
// the control while it still shows the prior tree, and only for what the plan
// needs.
#include "QXTreeCtrl.h"

#include "ViewPlan.h"

#include "PriorView.h"

#include <algorithm>
#include <unordered_map>

// ---- Prior views -----------------------------------------------------------

size_t SavedView::KeyHash::operator()(const Key& key) const noexcept {
  const size_t h = std::hash<std::string_view>()(key.text);
  return h ^ (std::hash<QvxUniqueID>()(key.frame) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)) ^
         static_cast<size_t>(key.kind);
}

SavedView::SavedView(const ExpansionList& list) : m_list(list) {
  m_first.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const ExpansionRecord& record = list[i];
    const auto index = static_cast<int32_t>(i);
    // The root is found by its kind alone.
    const std::string_view text = record.kind == ItemKind::Root ? std::string_view() : record.text;
    m_first.try_emplace(Key{record.kind, text, record.frame}, index);
    if (m_selected < 0 && (record.state & TVIS_SELECTED) != 0) m_selected = index;
    if (m_top < 0 && record.firstVisible) m_top = index;
  }
}

int32_t SavedView::Find(ItemKind kind, std::string_view text, QvxUniqueID frame) const {
  const auto found = m_first.find(Key{kind, kind == ItemKind::Root ? std::string_view() : text,
                                      kind == ItemKind::Leaf ? frame : 0});
  return found == m_first.end() ? -1 : found->second;
}

// The tree as the control shows it now: the model's items, with their
// expansion read from the control when first asked.
class LiveView : public PriorView {
 public:
  explicit LiveView(const CQXTreeCtrl& tree)
      : m_tree(tree), m_model(tree.m_items.Model()), m_expanded(static_cast<size_t>(m_model.Size()), -1) {
    m_selected = tree.m_items.IndexOf(tree.GetSelectedItem());
    m_top = tree.m_items.IndexOf(tree.GetFirstVisibleItem());
    m_selectionInView = m_selected >= 0 && OnLine(m_selected) && tree.IsInView(Handle(m_selected));
  }

  int32_t Size() const override { return m_model.Size(); }
  ItemKind Kind(int32_t prior) const override { return m_model[prior].kind; }
  std::string_view Text(int32_t prior) const override { return m_model[prior].text; }
  QvxUniqueID Frame(int32_t prior) const override { return m_model[prior].frame; }
  int32_t Find(ItemKind kind, std::string_view text, QvxUniqueID frame) const override {
    return m_model.Find(kind, text, frame);
  }
  bool Expanded(int32_t prior) override {
    int8_t& known = m_expanded[static_cast<size_t>(prior)];
    if (known < 0) {
      known = (m_tree.GetItemState(Handle(prior), TVIS_EXPANDED) & TVIS_EXPANDED) != 0 ? 1 : 0;
    }
    return known == 1;
  }
  bool OnLine(int32_t prior) override {
    for (int32_t parent = m_model[prior].parent; parent >= 0; parent = m_model[parent].parent) {
      if (!Expanded(parent)) return false;
    }
    return true;
  }
  int32_t Selected() const override { return m_selected; }
  int32_t Top() const override { return m_top; }
  bool SelectionInView() const override { return m_selectionInView; }

 private:
  HTREEITEM Handle(int32_t prior) const { return m_tree.m_items.HandleOf(prior); }

  const CQXTreeCtrl& m_tree;
  const TreeModel& m_model;
  std::vector<int8_t> m_expanded;  // -1: not read yet
  int32_t m_selected = -1;
  int32_t m_top = -1;
  bool m_selectionInView = false;
};

std::unique_ptr<PriorView> CQXTreeCtrl::LiveView() const {
  // A tree of another window (or none yet) has no view to carry over.
  static const ExpansionList none;
  if (!m_items.Shown()) return std::make_unique<SavedView>(none);
  return std::make_unique<::LiveView>(*this);
}

// ---- The plan and its steps ------------------------------------------------

void CQXTreeCtrl::ApplyExpansionAndSelection(const ViewPlan& plan) {
  // Restores only ever expand and select; nothing is collapsed here.
  for (const int32_t item : plan.expand) Expand(m_items.HandleOf(item), TVE_EXPAND);
  const HTREEITEM wanted = plan.select >= 0 ? m_items.Reach(*this, plan.select) : nullptr;
  if (GetSelectedItem() != wanted) Select(wanted, TVGN_CARET);
}

void CQXTreeCtrl::PlaceView(const ViewPlan& plan) {
  // Selecting an item may have scrolled; the old top wins, unless it would
  // leave a selection that was in view out of it.
  ScrollToTop(m_items.HandleOf(plan.top));
  if (!plan.keepSelectionInView) return;
  const HTREEITEM selected = m_items.HandleOf(plan.select);
  if (!IsInView(selected)) EnsureVisible(selected);
}

void CQXTreeCtrl::ScrollToTop(HTREEITEM top) {
  // Also when the item is at the top already: the control then fills a view
  // that a change left short at its end.
  if (top != GetSelectedItem()) {
    SelectSetFirstVisible(top);
    return;
  }
  // Wine's tree-view (8.0) does not bring its selected item to the top of the
  // view: the line before it goes there, then the view moves one line on.
  // Near the end of the tree the control stops both where it stops the item.
  const HTREEITEM before = GetNextItem(top, TVGN_PREVIOUSVISIBLE);
  if (before == nullptr) {
    SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);
    return;
  }
  SelectSetFirstVisible(before);
  SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
}

bool CQXTreeCtrl::IsInView(HTREEITEM item) const {
  // The item's rectangle is asked only for an item on a line; the control
  // answers with its place relative to the client area, scrolled out or not.
  CRect rect;
  CRect client;
  if (!GetItemRect(item, &rect, FALSE)) return false;
  GetClientRect(&client);
  return rect.bottom > client.top && rect.top < client.bottom;
}

// ---- Saved and applied across dialog windows --------------------------------

ExpansionList CQXTreeCtrl::SaveExpansionState() {
  ExpansionList list;
  if (!m_items.Shown()) return list;
  ::LiveView live(*this);
  list.reserve(static_cast<size_t>(m_items.Model().Size()));
  for (int32_t i = 0; i < m_items.Model().Size(); ++i) {
    const TreeModel::Item& item = m_items.Model()[i];
    ExpansionRecord& record = list.emplace_back();
    record.text = item.text;
    record.frame = item.frame;
    record.kind = item.kind;
    record.shown = live.OnLine(i);
    if (item.kind != ItemKind::Leaf && live.Expanded(i)) record.state |= TVIS_EXPANDED;
    if (i == live.Selected()) record.state |= TVIS_SELECTED;
    record.firstVisible = i == live.Top();
    record.inView = i == live.Selected() && live.SelectionInView();
  }
  return list;
}

void CQXTreeCtrl::ApplySavedView() {
  static const ExpansionList none;
  SavedView prior(m_owner != nullptr ? m_owner->ExpansionState() : none);
  const TreeModel& model = m_items.Model();
  const ViewPlan plan =
      PlanView(prior, model, std::vector<int32_t>(static_cast<size_t>(model.Size()), -1));
  {
    RedrawOffScope redraw(*this);
    ApplyExpansionAndSelection(plan);
    MarkActiveFrame(QvxUtilFrameGetUniqueID());
  }
  PlaceView(plan);
}

// ---- Bold ------------------------------------------------------------------

void CQXTreeCtrl::MarkActiveFrame() { MarkActiveFrame(QvxUtilFrameGetUniqueID()); }

void CQXTreeCtrl::MarkActiveFrame(QvxUniqueID active) {
  if (!m_items.Shown()) return;
  // Only the items that the tree made bold can be bold: those that stay bold
  // are left alone, the others cleared, the new ones set.
  // A deferred leaf is made bold as it is inserted.
  std::vector<HTREEITEM> marks;
  for (const int32_t item : ActiveChain(m_items.Model(), active)) {
    if (const HTREEITEM handle = m_items.HandleOf(item)) marks.push_back(handle);
  }
  m_boldFrame = active;
  auto holds = [](const std::vector<HTREEITEM>& items, HTREEITEM item) {
    return std::find(items.begin(), items.end(), item) != items.end();
  };
  for (HTREEITEM item : m_boldItems) {
    if (!holds(marks, item)) SetItemState(item, 0, TVIS_BOLD);
  }
  for (HTREEITEM item : marks) {
    if (!holds(m_boldItems, item)) SetItemState(item, TVIS_BOLD, TVIS_BOLD);
  }
  m_boldItems = std::move(marks);
}

bool CQXTreeCtrl::IsExpanded(HTREEITEM item) {
  return (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}
