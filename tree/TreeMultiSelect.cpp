// TreeMultiSelect.cpp: several items selected.
//
// The tree-view selects one item (its caret). The tree keeps a larger
// selection of its own: Ctrl+click adds an item to it or takes it out,
// Shift+click selects the items on lines from the last clicked item to the
// clicked one, Ctrl+A selects every listed frame. Any other change of the
// tree-view's selection (a plain click, the arrow keys, type-ahead, a right
// click outside the selection) ends it, so that one item is selected as
// always.
//
// The selection is kept by what its items are, a frame by its identifier and
// a group by its label, so a refresh keeps it on the items that stay; items
// that go (or that the filter no longer lists) leave it, and a selection left
// with one item is the tree-view's own again. The caret is always one of the
// selected items.
//
// The extra items are drawn as the tree-view draws its selection, through
// custom draw (a state change of an item costs Wine's tree-view milliseconds
// of window-system work, custom draw nothing), and the tree answers the
// questions about an item's state (TVM_GETITEMSTATE, TVM_GETITEM) with
// TVIS_SELECTED for every selected item, as the tree-view does for its own.
#include "QXTreeCtrl.h"

#include <algorithm>

CQXTreeCtrl::PickKey CQXTreeCtrl::KeyOf(int32_t index) const {
  const TreeModel::Item& item = m_model[index];
  return {item.kind, item.frame, item.kind == ItemKind::Group ? item.text : std::string()};
}

int32_t CQXTreeCtrl::IndexOfKey(const PickKey& key) const {
  switch (key.kind) {
    case ItemKind::Root:
      return 0;
    case ItemKind::Group:
      return m_model.Find(ItemKind::Group, key.text, 0);
    case ItemKind::Leaf:
      return m_model.LeafOf(key.frame);
  }
  return -1;
}

bool CQXTreeCtrl::IsPicked(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  return index >= 0 && static_cast<size_t>(index) < m_pickedAt.size() && m_pickedAt[static_cast<size_t>(index)];
}

bool CQXTreeCtrl::IsSelected(HTREEITEM item) const {
  return item != nullptr && (IsPicked(item) || item == GetSelectedItem());
}

std::vector<HTREEITEM> CQXTreeCtrl::GetSelectedItems() const {
  std::vector<HTREEITEM> items;
  if (!HasSeveralSelected()) {
    if (HTREEITEM caret = GetSelectedItem()) items.push_back(caret);
    return items;
  }
  const auto size = std::min(static_cast<size_t>(m_model.Size()), m_pickedAt.size());
  for (size_t i = 0; i < size; ++i) {
    if (m_pickedAt[i]) items.push_back(HandleOf(static_cast<int32_t>(i)));
  }
  return items;
}

void CQXTreeCtrl::SetPicked(const std::vector<int32_t>& indices, HTREEITEM caret) {
  m_pickKeys.clear();
  for (const int32_t index : indices) m_pickKeys.push_back(KeyOf(index));
  ReindexPicked();
  if (!HasSeveralSelected()) {
    // One item: the tree-view's own selection.
    caret = indices.empty() ? nullptr : HandleOf(indices.front());
  } else if (caret == nullptr || !IsPicked(caret)) {
    caret = GetSelectedItems().front();
  }
  if (caret != nullptr && caret != GetSelectedItem()) {
    const KeepPicks keep(*this);
    SelectItem(caret);
  }
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CQXTreeCtrl::ReindexPicked() {
  m_pickedAt.assign(static_cast<size_t>(ShowsModel() ? m_model.Size() : 0), false);
  int32_t count = 0;
  for (const PickKey& key : m_pickKeys) {
    const int32_t index = ShowsModel() ? IndexOfKey(key) : -1;
    if (index < 0 || m_pickedAt[static_cast<size_t>(index)]) continue;
    m_pickedAt[static_cast<size_t>(index)] = true;
    ++count;
  }
  // Kept in tree order, each once.
  m_pickKeys.clear();
  if (count < 2) {
    m_pickedAt.assign(m_pickedAt.size(), false);
    return;
  }
  for (int32_t i = 0; i < m_model.Size(); ++i) {
    if (m_pickedAt[static_cast<size_t>(i)]) m_pickKeys.push_back(KeyOf(i));
  }
}

void CQXTreeCtrl::FollowPicked() {
  // The caret stays one of the selected items.
  if (HasSeveralSelected() && !IsPicked(GetSelectedItem())) {
    const KeepPicks keep(*this);
    SelectItem(GetSelectedItems().front());
  }
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CQXTreeCtrl::DropPicked() {
  if (m_pickKeys.empty()) return;
  m_pickKeys.clear();
  m_pickedAt.assign(m_pickedAt.size(), false);
  if (GetSafeHwnd() != nullptr) Invalidate(FALSE);
}

void CQXTreeCtrl::TogglePicked(HTREEITEM item) {
  const int32_t index = IndexOf(item);
  if (index < 0) return;
  std::vector<int32_t> picked;
  for (HTREEITEM selected : GetSelectedItems()) picked.push_back(IndexOf(selected));
  const auto at = std::find(picked.begin(), picked.end(), index);
  m_anchor = KeyOf(index);
  if (at == picked.end()) {
    picked.push_back(index);
    SetPicked(picked, item);
    return;
  }
  // The last selected item stays selected: the tree-view always has one.
  if (picked.size() == 1) return;
  picked.erase(at);
  SetPicked(picked, HandleOf(picked.front()));
}

void CQXTreeCtrl::PickRangeTo(HTREEITEM item) {
  const int32_t to = IndexOf(item);
  if (to < 0) return;
  int32_t from = m_anchor ? IndexOfKey(*m_anchor) : -1;
  if (from < 0) from = IndexOf(GetSelectedItem());
  if (from < 0) from = to;
  // The items on lines between the two, as the user sees them.
  std::vector<int32_t> range;
  const int32_t first = std::min(from, to);
  const int32_t last = std::max(from, to);
  for (int32_t i = first; i <= last;) {
    range.push_back(i);
    const TreeModel::Item& listed = m_model[i];
    const bool open = listed.kind == ItemKind::Leaf || IsExpanded(HandleOf(i));
    i = open ? i + 1 : listed.end;
  }
  SetPicked(range, item);
}

void CQXTreeCtrl::PickAllFrames() {
  std::vector<int32_t> leaves;
  for (int32_t i = 0; i < m_model.Size(); ++i) {
    if (m_model[i].kind == ItemKind::Leaf) leaves.push_back(i);
  }
  if (leaves.empty() || !ShowsModel()) return;
  const HTREEITEM caret = GetSelectedItem();
  const bool caretIsFrame = GetItemKind(caret) == ItemKind::Leaf;
  SetPicked(leaves, caretIsFrame ? caret : HandleOf(leaves.front()));
}

CQXTreeCtrl::KeepPicks::KeepPicks(CQXTreeCtrl& tree) : m_tree(tree) { ++m_tree.m_keepPicks; }

CQXTreeCtrl::KeepPicks::~KeepPicks() { --m_tree.m_keepPicks; }

void CQXTreeCtrl::AfterModelChange() {
  if (m_pickKeys.empty()) return;
  // Left with one item, that item is the tree-view's one selection.
  int32_t remaining = -1;
  for (const PickKey& key : m_pickKeys) {
    const int32_t index = ShowsModel() ? IndexOfKey(key) : -1;
    if (index < 0) continue;
    remaining = remaining < 0 ? index : -2;
  }
  ReindexPicked();
  if (remaining >= 0 && HandleOf(remaining) != GetSelectedItem()) {
    const KeepPicks keep(*this);
    SelectItem(HandleOf(remaining));
  }
  FollowPicked();
}

void CQXTreeCtrl::OnSelChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  if (m_keepPicks > 0) return;
  // The user chose one item: it alone is selected, and a range starts there.
  DropPicked();
  const HTREEITEM chosen = reinterpret_cast<NMTREEVIEWW*>(header)->itemNew.hItem;
  const int32_t index = IndexOf(chosen);
  if (index >= 0) {
    m_anchor = KeyOf(index);
  } else {
    m_anchor.reset();
  }
}

void CQXTreeCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
  *result = CDRF_DODEFAULT;
  if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
    if (HasSeveralSelected()) *result = CDRF_NOTIFYITEMDRAW;
    return;
  }
  if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
  const auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
  if (item == GetSelectedItem() || !IsPicked(item)) return;
  // As the tree-view draws its own selection: highlighted while it has the
  // focus, greyed without it (TVS_SHOWSELALWAYS).
  const bool focused = ::GetFocus() == m_hWnd;
  draw->clrText = ::GetSysColor(focused ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
  draw->clrTextBk = ::GetSysColor(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
}

LRESULT CQXTreeCtrl::WithPickedState(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CCheckTree::WindowProc(message, wParam, lParam);
  if (!HasSeveralSelected()) return result;
  if (message == TVM_GETITEMSTATE) {
    const auto item = reinterpret_cast<HTREEITEM>(wParam);
    return (lParam & TVIS_SELECTED) != 0 && IsPicked(item) ? (result | TVIS_SELECTED) : result;
  }
  auto* item = reinterpret_cast<TVITEMW*>(lParam);  // the state fields stand alike in TVITEMA
  if (result != 0 && item != nullptr && (item->mask & TVIF_STATE) != 0 && (item->stateMask & TVIS_SELECTED) != 0 &&
      IsPicked(item->hItem)) {
    item->state |= TVIS_SELECTED;
  }
  return result;
}
