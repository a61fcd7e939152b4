// MultiSelection.cpp: see MultiSelection.h.
//
// The extra items are drawn as the tree-view draws its selection, through
// custom draw (CQXTreeCtrl::OnCustomDraw; a state change of an item costs
// Wine's tree-view milliseconds of window-system work, custom draw nothing),
// and the tree answers the questions about an item's state with TVIS_SELECTED
// for every selected item (WithPickedState).
#include "MultiSelection.h"

#include <algorithm>

// A group is told apart by its text alone, so only a group's key carries one. Keys, unlike
// indices, still find their item once the model has been rebuilt.
MultiSelection::Key MultiSelection::KeyOf(int32_t index) const {
  const TreeModel::Item& item = m_items.Model()[index];
  return {item.kind, item.frame, item.kind == ItemKind::Group ? item.text : std::string()};
}

// Callers take a negative result as an item that is gone. A leaf is sought by its frame only, so a
// changed text or group does not lose it.
int32_t MultiSelection::IndexOfKey(const Key& key) const {
  const TreeModel& model = m_items.Model();
  switch (key.kind) {
    case ItemKind::Root:
      return 0;
    case ItemKind::Group:
      return model.Find(ItemKind::Group, key.text, 0);
    case ItemKind::Leaf:
      return model.LeafOf(key.frame);
  }
  return -1;
}

// The bounds test covers flags that were sized for an earlier model, as they are until Reindex
// runs.
bool MultiSelection::IsPicked(HTREEITEM item) const {
  const int32_t index = m_items.IndexOf(item);
  return index >= 0 && static_cast<size_t>(index) < m_pickedAt.size() &&
         m_pickedAt[static_cast<size_t>(index)];
}

bool MultiSelection::IsSelected(HTREEITEM item) const {
  return item != nullptr && (IsPicked(item) || item == m_view.GetSelectedItem());
}

// The result is in ascending order. With a single selection the flags are all false, so the caret
// stands in; it is empty when the tree-view has no selected item.
std::vector<int32_t> MultiSelection::Indices() const {
  std::vector<int32_t> indices;
  if (!HasSeveral()) {
    if (const int32_t caret = m_items.IndexOf(m_view.GetSelectedItem()); caret >= 0) indices.push_back(caret);
    return indices;
  }
  const auto size = std::min(static_cast<size_t>(m_items.Model().Size()), m_pickedAt.size());
  for (size_t i = 0; i < size; ++i) {
    if (m_pickedAt[i]) indices.push_back(static_cast<int32_t>(i));
  }
  return indices;
}

std::vector<QvxUniqueID> MultiSelection::Frames() const {
  if (!HasSeveral()) return m_items.FramesBelow(m_view.GetSelectedItem());
  // In tree order: a selected group's frames, and the frames selected on
  // their own outside every selected group, each once.
  const TreeModel& model = m_items.Model();
  std::vector<QvxUniqueID> frames;
  const auto size = static_cast<int32_t>(std::min(static_cast<size_t>(model.Size()), m_pickedAt.size()));
  // A picked group is consumed whole by jumping to its end, which keeps a frame picked both itself
  // and through its group from being listed twice. With a picked group at 1 whose end is 4 and
  // leaf 2 picked too, leaves 2 and 3 are added once and the walk goes on at 4.
  for (int32_t i = 0; i < size;) {
    const TreeModel::Item& item = model[i];
    if (!m_pickedAt[static_cast<size_t>(i)]) {
      ++i;
    } else if (item.kind == ItemKind::Leaf) {
      frames.push_back(item.frame);
      ++i;
    } else {
      for (int32_t leaf = i; leaf < item.end; ++leaf) {
        if (model[leaf].kind == ItemKind::Leaf) frames.push_back(model[leaf].frame);
      }
      i = item.end;
    }
  }
  return frames;
}

// Keep is held across SelectItem so that CaretMoved does not take this selection change for the
// user's and clear the picked items.
void MultiSelection::SelectCaret(int32_t index) {
  const Keep keep(*this);
  m_view.SelectItem(m_items.Reach(m_view, index));
}

void MultiSelection::Redraw() {
  if (m_view.GetSafeHwnd() != nullptr) m_view.Invalidate(FALSE);
}

// The indices may be unsorted or repeated, since Reindex orders them and drops duplicates. Empty
// `indices` end the multiple selection and leave the tree-view's own selection as it is.
void MultiSelection::Set(const std::vector<int32_t>& indices, int32_t caret) {
  m_keys.clear();
  for (const int32_t index : indices) m_keys.push_back(KeyOf(index));
  Reindex();
  if (!HasSeveral()) {
    // One item: the tree-view's own selection.
    caret = indices.empty() ? -1 : indices.front();
  } else if (caret < 0 || !m_pickedAt[static_cast<size_t>(caret)]) {
    caret = Indices().front();
  }
  if (caret >= 0 && m_items.HandleOf(caret) != m_view.GetSelectedItem()) SelectCaret(caret);
  Redraw();
}

// Rebuilds the flags from the keys, so it must run whenever either the keys or the model's indices
// change. Afterwards m_keys is either empty or holds at least two keys. While the items are not
// shown no key resolves, and the keys are dropped.
void MultiSelection::Reindex() {
  const bool shown = m_items.Shown();
  const TreeModel& model = m_items.Model();
  m_pickedAt.assign(static_cast<size_t>(shown ? model.Size() : 0), false);
  int32_t count = 0;
  for (const Key& key : m_keys) {
    const int32_t index = shown ? IndexOfKey(key) : -1;
    if (index < 0 || m_pickedAt[static_cast<size_t>(index)]) continue;
    m_pickedAt[static_cast<size_t>(index)] = true;
    ++count;
  }
  // Kept in tree order, each once.
  m_keys.clear();
  // A single item is not kept here: the tree-view's caret represents it, and all flags stay false.
  if (count < 2) {
    m_pickedAt.assign(m_pickedAt.size(), false);
    return;
  }
  for (int32_t i = 0; i < model.Size(); ++i) {
    if (m_pickedAt[static_cast<size_t>(i)]) m_keys.push_back(KeyOf(i));
  }
}

void MultiSelection::FollowPicked() {
  // The caret stays one of the selected items.
  if (HasSeveral() && !IsPicked(m_view.GetSelectedItem())) SelectCaret(Indices().front());
  Redraw();
}

void MultiSelection::Clear() {
  if (m_keys.empty()) return;
  m_keys.clear();
  m_pickedAt.assign(m_pickedAt.size(), false);
  Redraw();
}

void MultiSelection::AnchorAt(HTREEITEM item) {
  const int32_t index = m_items.IndexOf(item);
  if (index >= 0) m_anchor = KeyOf(index);
}

// With only item 3 selected, toggling 7 gives {3, 7} with the caret on 7; toggling 7 again leaves
// {3}, which Set turns back into a plain selection. The anchor moves to the item in each case,
// even when it is deselected.
void MultiSelection::Toggle(HTREEITEM item) {
  const int32_t index = m_items.IndexOf(item);
  if (index < 0) return;
  std::vector<int32_t> picked = Indices();
  const auto at = std::find(picked.begin(), picked.end(), index);
  m_anchor = KeyOf(index);
  if (at == picked.end()) {
    picked.push_back(index);
    Set(picked, index);
    return;
  }
  // The last selected item stays selected: the tree-view always has one.
  if (picked.size() == 1) return;
  picked.erase(at);
  Set(picked, picked.front());
}

// The anchor is not moved, so successive ranges pivot on the same item. If its item is gone, the
// range starts at the caret, or failing that at `item` itself.
void MultiSelection::RangeTo(HTREEITEM item) {
  const int32_t to = m_items.IndexOf(item);
  if (to < 0) return;
  int32_t from = m_anchor ? IndexOfKey(*m_anchor) : -1;
  if (from < 0) from = m_items.IndexOf(m_view.GetSelectedItem());
  if (from < 0) from = to;
  // The items on lines between the two, as the user sees them.
  const TreeModel& model = m_items.Model();
  std::vector<int32_t> range;
  const int32_t first = std::min(from, to);
  const int32_t last = std::max(from, to);
  // A collapsed group is taken itself but its contents are skipped. From 1 to 8, with a collapsed
  // group at 2 whose end is 6, the range is 1, 2, 6, 7, 8.
  for (int32_t i = first; i <= last;) {
    range.push_back(i);
    const TreeModel::Item& listed = model[i];
    const bool open = listed.kind == ItemKind::Leaf ||
                      (m_view.GetItemState(m_items.HandleOf(i), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    i = open ? i + 1 : listed.end;
  }
  Set(range, to);
}

// Picks leaves only, those in collapsed groups included. The caret stays where it is if it is on a
// frame, and otherwise goes to the first leaf.
void MultiSelection::All() {
  const TreeModel& model = m_items.Model();
  std::vector<int32_t> leaves;
  for (int32_t i = 0; i < model.Size(); ++i) {
    if (model[i].kind == ItemKind::Leaf) leaves.push_back(i);
  }
  if (leaves.empty() || !m_items.Shown()) return;
  const int32_t caret = m_items.IndexOf(m_view.GetSelectedItem());
  const bool caretIsFrame = caret >= 0 && model[caret].kind == ItemKind::Leaf;
  Set(leaves, caretIsFrame ? caret : leaves.front());
}

void MultiSelection::AfterModelChange() {
  if (m_keys.empty()) return;
  // Left with one item, that item is the tree-view's one selection.
  int32_t remaining = -1;
  for (const Key& key : m_keys) {
    const int32_t index = m_items.Shown() ? IndexOfKey(key) : -1;
    if (index < 0) continue;
    remaining = remaining < 0 ? index : -2;
  }
  // The keys have to be read before this call, which empties m_keys when fewer than two still
  // match an item.
  Reindex();
  if (remaining >= 0 && m_items.HandleOf(remaining) != m_view.GetSelectedItem()) SelectCaret(remaining);
  FollowPicked();
}

void MultiSelection::CaretMoved(HTREEITEM chosen) {
  if (m_keeps > 0) return;
  Clear();
  // AnchorAt leaves the anchor alone for an item it cannot find, so the old one is dropped first.
  m_anchor.reset();
  AnchorAt(chosen);
}

// Only ever adds TVIS_SELECTED, and only when the caller's mask asks for it. Any message other
// than TVM_GETITEMSTATE is read as carrying a TVITEM in lParam, so the caller must pass no other
// kind.
LRESULT MultiSelection::WithPickedState(UINT message, WPARAM wParam, LPARAM lParam,
                                        LRESULT answer) const {
  if (!HasSeveral()) return answer;
  if (message == TVM_GETITEMSTATE) {
    const auto item = reinterpret_cast<HTREEITEM>(wParam);
    return (lParam & TVIS_SELECTED) != 0 && IsPicked(item) ? (answer | TVIS_SELECTED) : answer;
  }
  auto* item = reinterpret_cast<TVITEMW*>(lParam);  // the state fields stand alike in TVITEMA
  if (answer != 0 && item != nullptr && (item->mask & TVIF_STATE) != 0 &&
      (item->stateMask & TVIS_SELECTED) != 0 && IsPicked(item->hItem)) {
    item->state |= TVIS_SELECTED;
  }
  return answer;
}
