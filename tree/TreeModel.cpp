// TreeModel.cpp: the tree a layout implies, and its check states.
#include "TreeModel.h"

#include "CheckTree.h"

#include <algorithm>
#include <cstring>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// The sign of the reverse display order: group label, then name (byName) or
// drawing order; strcmp compares bytes as unsigned chars.
int CompareReversed(const FrameEntry& a, const FrameEntry& b, bool byName) {
  const int byLabel = Sign(std::strcmp(b.groupLabel.c_str(), a.groupLabel.c_str()));
  if (byLabel != 0) return byLabel;
  if (byName) return Sign(std::strcmp(b.name.c_str(), a.name.c_str()));
  return b.order - a.order;
}

}  // namespace

TreeModel::TreeModel() {
  Item root;
  root.kind = ItemKind::Root;
  root.end = 1;
  root.text = kRootText;
  m_items.push_back(std::move(root));
}

TreeModel TreeModel::Build(std::vector<FrameEntry> frames, bool byName) {
  // Sorted in reverse display order and taken from the last entry, as the
  // tree has always been ordered: frames equal on every key keep the order
  // this sort gives them. The sort moves positions, not entries: the same
  // comparisons give the same permutation without moving two strings a step.
  std::vector<int32_t> sorted(frames.size());
  for (size_t i = 0; i < sorted.size(); ++i) sorted[i] = static_cast<int32_t>(i);
  std::sort(sorted.begin(), sorted.end(), [&frames, byName](int32_t a, int32_t b) {
    return CompareReversed(frames[static_cast<size_t>(a)], frames[static_cast<size_t>(b)], byName) < 0;
  });
  auto at = [&frames](int32_t position) -> FrameEntry& { return frames[static_cast<size_t>(position)]; };
  TreeModel model;
  model.m_items.reserve(frames.size() + 1);
  model.m_leafOf.reserve(frames.size());
  // A new group starts where a non-empty label differs from the current one
  // (the first entry's label is current at first). Sorted, the frames without
  // a label come first, directly under the root.
  int32_t group = -1;
  const std::string* currentLabel = sorted.empty() ? nullptr : &at(sorted.back()).groupLabel;
  for (auto position = sorted.rbegin(); position != sorted.rend(); ++position) {
    FrameEntry* const entry = &at(*position);
    const bool startsGroup =
        !entry->groupLabel.empty() && (group < 0 || entry->groupLabel != *currentLabel);
    if (startsGroup) {
      if (group >= 0) model.m_items[static_cast<size_t>(group)].end = model.Size();
      currentLabel = &entry->groupLabel;
      group = model.Size();
      Item item;
      item.kind = ItemKind::Group;
      item.parent = 0;
      item.text = entry->groupLabel;
      model.m_items.push_back(std::move(item));
    }
    Item leaf;
    leaf.kind = ItemKind::Leaf;
    leaf.frame = entry->id;
    leaf.parent = group >= 0 ? group : 0;
    leaf.text = std::move(entry->name);
    leaf.check = entry->shown ? Checked : Unchecked;
    leaf.end = model.Size() + 1;
    model.m_leafOf.emplace(entry->id, model.Size());
    model.m_items.push_back(std::move(leaf));
  }
  if (group >= 0) model.m_items[static_cast<size_t>(group)].end = model.Size();
  model.m_items.front().end = model.Size();

  std::vector<int32_t> parents{0};
  for (int32_t i = 1; i < model.Size(); ++i) {
    const Item& item = model[i];
    if (item.kind != ItemKind::Group) continue;
    parents.push_back(i);
    model.m_groupOf.emplace(item.text, i);
  }
  model.Settle(std::move(parents));
  return model;
}

int32_t TreeModel::LeafOf(QvxUniqueID frame) const {
  const auto found = m_leafOf.find(frame);
  return found == m_leafOf.end() ? -1 : found->second;
}

int32_t TreeModel::Find(ItemKind kind, std::string_view text, QvxUniqueID frame) const {
  switch (kind) {
    case ItemKind::Root:
      return 0;
    case ItemKind::Group: {
      const auto found = m_groupOf.find(text);
      return found == m_groupOf.end() ? -1 : found->second;
    }
    case ItemKind::Leaf: {
      const int32_t leaf = LeafOf(frame);
      return leaf >= 0 && (*this)[leaf].text == text ? leaf : -1;
    }
  }
  return -1;
}

std::vector<QvxUniqueID> TreeModel::FramesBelow(int32_t index) const {
  std::vector<QvxUniqueID> frames;
  if (index < 0 || index >= Size()) return frames;
  for (int32_t i = index; i < (*this)[index].end; ++i) {
    if ((*this)[i].kind == ItemKind::Leaf) frames.push_back((*this)[i].frame);
  }
  return frames;
}

QvxUniqueID TreeModel::FirstFrameBelow(int32_t index) const {
  if (index < 0 || index >= Size()) return 0;
  for (int32_t i = index; i < (*this)[index].end; ++i) {
    if ((*this)[i].kind == ItemKind::Leaf) return (*this)[i].frame;
  }
  return 0;
}

TreeModel::Counts TreeModel::CountBelow(int32_t index) const {
  Counts counts;
  if (index < 0 || index >= Size()) return counts;
  for (int32_t i = index; i < (*this)[index].end; ++i) {
    if ((*this)[i].kind != ItemKind::Leaf) continue;
    ++counts.frames;
    if ((*this)[i].check == Checked) ++counts.shown;
  }
  return counts;
}

int32_t TreeModel::NextSibling(int32_t index) const {
  const Item& item = (*this)[index];
  if (item.parent < 0) return -1;
  return item.end < (*this)[item.parent].end ? item.end : -1;
}

bool TreeModel::SetSubtreeState(int32_t index, int state) {
  if (index < 0 || index >= Size()) return false;
  bool changed = false;
  for (int32_t i = index; i < (*this)[index].end; ++i) {
    Item& item = m_items[static_cast<size_t>(i)];
    changed = changed || item.check != state;
    item.check = state;
  }
  std::vector<int32_t> ancestors;
  for (int32_t parent = (*this)[index].parent; parent >= 0; parent = (*this)[parent].parent) {
    ancestors.push_back(parent);
  }
  return Settle(std::move(ancestors)) || changed;
}

bool TreeModel::SetLeafStates(const std::vector<LeafState>& states) {
  bool changed = false;
  std::vector<int32_t> parents;
  for (const LeafState& state : states) {
    if (state.leaf < 0 || state.leaf >= Size()) continue;
    Item& leaf = m_items[static_cast<size_t>(state.leaf)];
    const int check = state.shown ? Checked : Unchecked;
    if (leaf.check == check) continue;
    leaf.check = check;
    changed = true;
    for (int32_t parent = leaf.parent; parent >= 0; parent = (*this)[parent].parent) {
      parents.push_back(parent);
    }
  }
  return Settle(std::move(parents)) || changed;
}

bool TreeModel::Settle(std::vector<int32_t> parents) {
  // A parent stands before its children in pre-order: from the last index
  // down, every parent is settled after its children.
  std::sort(parents.begin(), parents.end());
  parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
  bool changed = false;
  for (auto parent = parents.rbegin(); parent != parents.rend(); ++parent) {
    const int state = StateFromChildren(*parent);
    Item& item = m_items[static_cast<size_t>(*parent)];
    changed = changed || item.check != state;
    item.check = state;
  }
  return changed;
}

int TreeModel::StateFromChildren(int32_t parent) const {
  ParentState state;
  const Item& item = (*this)[parent];
  for (int32_t child = parent + 1; child < item.end; child = (*this)[child].end) {
    state.Add((*this)[child].check);
  }
  // A parent without children (the root of an empty layout) has nothing
  // hidden.
  return state.Get(Checked);
}
