// TreeBuild.cpp: the frame tree built from the host: one frame walk gathers
// names, group labels, order and whether each frame is shown, then the sorted
// entries become items, each inserted with its final check image. A build
// costs one walk and one insertion per item, whatever the number of frames.
//
// Group labels are FrameGroups.h's; a frame without a name shows
// "(unnamed frame)".
#include "QXTreeCtrl.h"

#include "FrameGroups.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr const char* kRootText = "All Frames";
constexpr const char* kUnnamedFrame = "(unnamed frame)";

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int CQXTreeCtrl::CompareFrameEntries(const FrameEntry& a, const FrameEntry& b, bool byName) {
  // Reverse display order; strcmp compares bytes as unsigned chars.
  const int byLabel = Sign(std::strcmp(b.groupLabel.c_str(), a.groupLabel.c_str()));
  if (byLabel != 0) return byLabel;
  if (byName) return Sign(std::strcmp(b.name.c_str(), a.name.c_str()));
  return b.order - a.order;
}

namespace {

// A parent's check state from its children's, as RecomputeCheckStates settles
// it: all alike give that state, any two different ones PartlyChecked (the
// build's children are never Excluded).
class ParentState {
 public:
  void Add(int child) {
    if (m_state < 0) m_state = child;
    else if (m_state != child) m_state = PartlyChecked;
  }
  // A parent without children keeps the image it was inserted with: 0.
  int Get() const { return m_state < 0 ? Checked : m_state; }

 private:
  int m_state = -1;
};

}  // namespace

bool CQXTreeCtrl::BuildTree() {
  FrameScope scope;
  DeleteItem(TVI_ROOT);
  ForgetBuiltItems();

  const int count = std::max(QvxUtilFrameGetCount(), 0);
  std::vector<FrameEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  // One walk reads everything, the shown test included: every frame is
  // active once, so its rectangle is read there against the paper's size.
  {
    const PaperSize paper = CQXFrameMgmt::GetPaperSize(scope.Lock());
    LightweightWalk(scope.Lock(), [&](const ActiveFrame& frame, int visit) {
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
      entries.push_back(std::move(entry));
    });
  }

  const bool byName = m_owner != nullptr && m_owner->GetSortMode() == SortByName;
  // Sorted in reverse display order and walked from the last entry.
  std::sort(entries.begin(), entries.end(), [byName](const FrameEntry& a, const FrameEntry& b) {
    return CompareFrameEntries(a, b, byName) < 0;
  });

  // Where each entry goes, in display order: a new group starts where a
  // non-empty label differs from the current one (the first entry's label is
  // current at first); -1 is the root.
  struct Group {
    const std::string* label;
    ParentState state;
  };
  std::vector<Group> groups;
  std::vector<int> parentGroup;
  parentGroup.reserve(entries.size());
  ParentState rootState;
  const std::string* currentLabel = entries.empty() ? nullptr : &entries.back().groupLabel;
  if (currentLabel != nullptr && !currentLabel->empty()) groups.push_back({currentLabel, {}});
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!entry->groupLabel.empty() && entry->groupLabel != *currentLabel) {
      currentLabel = &entry->groupLabel;
      groups.push_back({currentLabel, {}});
    }
    const int state = entry->shown ? Checked : Unchecked;
    if (groups.empty()) {
      rootState.Add(state);
    } else {
      groups.back().state.Add(state);
    }
    parentGroup.push_back(static_cast<int>(groups.size()) - 1);
  }
  for (const Group& group : groups) rootState.Add(group.state.Get());

  // Every item is inserted with its final check image, so the tree needs no
  // settling afterwards.
  m_built.reserve(entries.size() + groups.size() + 1);
  m_leafIndex.reserve(entries.size());
  const int rootImage = rootState.Get();
  const HTREEITEM root = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, kRootText,
                                    rootImage, rootImage, 0, 0, 0, TVI_ROOT, TVI_LAST);
  m_built.push_back({root, ItemKind::Root, 0, -1, kRootText});
  HTREEITEM parent = root;
  int parentIndex = 0;
  int insertedGroups = 0;
  size_t next = 0;
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry, ++next) {
    if (parentGroup[next] == insertedGroups) {
      const Group& group = groups[static_cast<size_t>(insertedGroups++)];
      const int state = group.state.Get();
      parent = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, group.label->c_str(), state,
                          state, 0, 0, 0, root, TVI_LAST);
      parentIndex = static_cast<int>(m_built.size());
      m_built.push_back({parent, ItemKind::Group, 0, 0, *group.label});
    }
    const int state = entry->shown ? Checked : Unchecked;
    const HTREEITEM leaf =
        InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, entry->name.c_str(),
                   state, state, 0, 0, static_cast<LPARAM>(entry->id), parent, TVI_LAST);
    m_leafIndex.emplace(entry->id, m_built.size());
    m_built.push_back({leaf, ItemKind::Leaf, entry->id, parentIndex, std::move(entry->name)});
  }
  m_builtWindow = GetSafeHwnd();

  Expand(root, TVE_EXPAND);
  return true;
}

void CQXTreeCtrl::ForgetBuiltItems() {
  m_built.clear();
  m_leafIndex.clear();
  m_boldItems.clear();
  m_builtWindow = nullptr;
}

bool CQXTreeCtrl::BuiltItemsValid() {
  return m_builtWindow != nullptr && m_builtWindow == GetSafeHwnd() &&
         GetCount() == m_built.size();
}
