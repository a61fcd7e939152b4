// ShownItems.cpp: see ShownItems.h. Everything here is read from the model.
#include "ShownItems.h"

// Answers questions about tree-view items by turning a handle into a model index and reading the
// model there. Adopt fills the handle vector and its reverse map together, and AddLeaves extends
// both when deferred leaves get their items. Lookups by handle pass through IndexOf, whose -1
// covers null, unknown and other-window items.
void ShownItems::Adopt(TreeModel model, std::vector<HTREEITEM> handles, GroupingMode grouping,
                       SortMode sort) {
  m_model = std::move(model);
  m_handles = std::move(handles);
  m_indexOf.clear();
  m_indexOf.reserve(m_handles.size());
  for (size_t i = 0; i < m_handles.size(); ++i) {
    if (m_handles[i] != nullptr) m_indexOf.emplace(m_handles[i], static_cast<int32_t>(i));
  }
  m_window = m_view.GetSafeHwnd();
  m_grouping = grouping;
  m_sort = sort;
}

// The null test matters before the first Adopt, when two null windows would otherwise compare
// equal.
bool ShownItems::Shown() const { return m_window != nullptr && m_window == m_view.GetSafeHwnd(); }

int32_t ShownItems::IndexOf(HTREEITEM item) const {
  if (item == nullptr || !Shown()) return -1;
  const auto found = m_indexOf.find(item);
  return found == m_indexOf.end() ? -1 : found->second;
}

HTREEITEM ShownItems::Reach(CTreeCtrl& view, int32_t index) const {
  // Expanding makes OnItemExpanding insert the leaves and call AddLeaves before Expand returns, so
  // the second HandleOf sees the new handle.
  if (HandleOf(index) == nullptr && index > 0) view.Expand(HandleOf(m_model[index].parent), TVE_EXPAND);
  return HandleOf(index);
}

bool ShownItems::HoldsLeavesOf(int32_t group) const {
  // A group has at least one leaf, and its first child is one.
  return m_model[group].kind != ItemKind::Group || HandleOf(group + 1) != nullptr;
}

void ShownItems::AddLeaves(int32_t group, const std::vector<HTREEITEM>& leaves) {
  for (size_t i = 0; i < leaves.size(); ++i) {
    // Leaves directly follow their group: three leaves of group 4 fill places 5, 6 and 7.
    const auto index = static_cast<size_t>(group) + 1 + i;
    m_handles[index] = leaves[i];
    m_indexOf.emplace(leaves[i], static_cast<int32_t>(index));
  }
}

std::optional<ItemKind> ShownItems::KindOf(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  if (index < 0) return std::nullopt;
  return m_model[index].kind;
}

bool ShownItems::IsGroup(HTREEITEM item) const {
  const std::optional<ItemKind> kind = KindOf(item);
  // False also covers an item not held, so it does not prove a leaf.
  return kind.has_value() && *kind != ItemKind::Leaf;
}

QvxUniqueID ShownItems::FrameOf(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  return index < 0 ? 0 : m_model[index].frame;
}

HTREEITEM ShownItems::ParentOf(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  // Index 0 is the root, which has no parent to look up.
  return index <= 0 ? nullptr : HandleOf(m_model[index].parent);
}

std::string ShownItems::LabelOf(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  return index < 0 ? std::string() : m_model[index].text;
}

QvxUniqueID ShownItems::FirstFrameBelow(HTREEITEM item) const {
  return m_model.FirstFrameBelow(IndexOf(item));
}

std::vector<QvxUniqueID> ShownItems::FramesBelow(HTREEITEM item) const {
  return m_model.FramesBelow(IndexOf(item));
}
