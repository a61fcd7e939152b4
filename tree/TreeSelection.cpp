// TreeSelection.cpp: the model's answers about the tree's items, and the
// frames of the selection.
//
// Everything here is read from the model: no message names an item, no host
// call is made, no lock is taken. Only the selection itself is asked of the
// control (one message that names no item).
#include "QXTreeCtrl.h"

#include <algorithm>

int32_t CQXTreeCtrl::IndexOf(HTREEITEM item) const {
  if (item == nullptr || !ShowsModel()) return -1;
  const auto found = m_indexOf.find(item);
  return found == m_indexOf.end() ? -1 : found->second;
}

bool CQXTreeCtrl::ShowsModel() const {
  return m_modelWindow != nullptr && m_modelWindow == GetSafeHwnd();
}

bool CQXTreeCtrl::IsGroupItem(HTREEITEM item) const {
  const std::optional<ItemKind> kind = GetItemKind(item);
  return kind.has_value() && *kind != ItemKind::Leaf;
}

std::optional<ItemKind> CQXTreeCtrl::GetItemKind(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  if (index < 0) return std::nullopt;
  return m_model[index].kind;
}

QvxUniqueID CQXTreeCtrl::GetItemFrame(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  return index < 0 ? 0 : m_model[index].frame;
}

HTREEITEM CQXTreeCtrl::GetParentOf(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  return index <= 0 ? nullptr : HandleOf(m_model[index].parent);
}

std::string CQXTreeCtrl::GetItemLabel(HTREEITEM item) const {
  const int32_t index = IndexOf(item);
  return index < 0 ? std::string() : m_model[index].text;
}

QvxUniqueID CQXTreeCtrl::GetFirstFrame(HTREEITEM item) const {
  return m_model.FirstFrameBelow(IndexOf(item));
}

std::vector<QvxUniqueID> CQXTreeCtrl::GetFramesBelow(HTREEITEM item) const {
  return m_model.FramesBelow(IndexOf(item));
}

HTREEITEM CQXTreeCtrl::GetFrameLeaf(QvxUniqueID frame) const {
  if (!ShowsModel()) return nullptr;
  const int32_t leaf = m_model.LeafOf(frame);
  return leaf < 0 ? nullptr : HandleOf(leaf);
}

QvxUniqueID CQXTreeCtrl::GetSelectedFrameId() { return GetItemFrame(GetSelectedItem()); }

std::vector<QvxUniqueID> CQXTreeCtrl::GetSelectedFrameIds() {
  if (!HasSeveralSelected()) return GetFramesBelow(GetSelectedItem());
  // In tree order: a selected group's frames, and the frames selected on
  // their own outside every selected group, each once.
  std::vector<QvxUniqueID> frames;
  const auto size = static_cast<int32_t>(std::min(static_cast<size_t>(m_model.Size()), m_pickedAt.size()));
  for (int32_t i = 0; i < size;) {
    const TreeModel::Item& item = m_model[i];
    if (!m_pickedAt[static_cast<size_t>(i)]) {
      ++i;
    } else if (item.kind == ItemKind::Leaf) {
      frames.push_back(item.frame);
      ++i;
    } else {
      for (int32_t leaf = i; leaf < item.end; ++leaf) {
        if (m_model[leaf].kind == ItemKind::Leaf) frames.push_back(m_model[leaf].frame);
      }
      i = item.end;
    }
  }
  return frames;
}
