// TreeBuild.cpp: the frame tree built from the host: one frame walk gathers
// names, group labels, order and whether each frame is shown, then the sorted
// entries become items, each inserted with its final check image. A build
// costs one walk and one insertion per item, whatever the number of frames.
//
// Choices of ours where the host can give odd values:
//   - a plot type outside 1..5 gets the label "Plot Type N";
//   - a frame without a name shows "(unnamed frame)";
//   - a dataset label longer than the 4,096-byte label buffer is cut inside
//     the title, at a UTF-8 character boundary, so the ": <id>" part stays;
//   - the dataset identifier is printed with all its 64 bits.
#include "QXTreeCtrl.h"

#include "HostGuards.h"
#include "PlotTypeNames.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kLabelBuffer = 4096;  // bytes, with the terminator
constexpr const char* kRootText = "All Frames";
constexpr const char* kUnnamedFrame = "(unnamed frame)";

// The longest prefix of text, at most limit bytes, that does not end inside a
// UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string DatasetLabel() {
  if (!QvxUtilDataSetIsAvailable()) return "No Dataset";
  HostString title;
  QvxUtilDataSetGetInfo(title.Receive(), nullptr, nullptr);
  const std::string id = std::to_string(QvxUtilDataSetGetUniqueID());
  if (!title) return "Id: " + id;
  const std::string suffix = ": " + id;
  return CutUtf8(title.CStr(), kLabelBuffer - 1 - suffix.size()) + suffix;
}

std::string PlotTypeLabel(int plotType) {
  const char* name = PlotTypeName(plotType);
  return name != nullptr ? name : "Plot Type " + std::to_string(plotType);
}

// A host string holding text, as callers of GetGroupLabel release them all the
// same way; null when the host cannot allocate one.
char* ToHostString(const std::string& text) {
  char* result = QvxUtilStringAlloc(static_cast<int>(text.size()), "DataSet ID");
  if (result != nullptr) std::memcpy(result, text.c_str(), text.size() + 1);
  return result;
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

char* CQXTreeCtrl::GetGroupLabel() {
  if (m_groupingMode == GroupingMode::None) return nullptr;
  HostString category;
  const std::string label = ActiveFrameGroupLabel(&category);
  // Under Category the host string of the read itself is handed on.
  if (category) return category.Release();
  return ToHostString(label);
}

std::string CQXTreeCtrl::ActiveFrameGroupLabel(HostString* category) {
  switch (m_groupingMode) {
    case GroupingMode::Dataset:
      return DatasetLabel();
    case GroupingMode::PlotType:
      return PlotTypeLabel(QvxUtilFrameGetPlotType());
    case GroupingMode::LinkGroup:
      return "Link Group " + std::to_string(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"));
    case GroupingMode::Category: {
      // GetCategory's reads, on one reference and without its own lock
      // start: every caller holds the lock already.
      CQXAuxData aux;
      const QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
      HostString text;
      const bool found = aux.GetString(ref, VarnelAuxItem::Category, text) ||
                         aux.GetString(ref, VarnelAuxItem::ChartID, text);
      if (!found || !text) return "Uncategorized";
      std::string label = text.CStr();
      if (category != nullptr) *category = std::move(text);
      return label;
    }
    case GroupingMode::None:
    default:
      return std::string();
  }
}

char* CQXTreeCtrl::GetFrameGroupLabel(QvxUniqueID id) {
  HostString result;
  ActOnFrame(id, [&] { result.Reset(GetGroupLabel()); });
  return result.Release();
}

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
  LockGuard lock;
  DeleteItem(TVI_ROOT);
  ForgetBuiltItems();

  const int count = std::max(QvxUtilFrameGetCount(), 0);
  std::vector<FrameEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  // One walk reads everything, the shown test included: every frame is
  // active once, so its rectangle is read there against the paper's size.
  GuardedWalk([&] {
    double paperWidth = 0, paperHeight = 0;
    QvxUtilPaperGetDimensions(&paperWidth, &paperHeight);
    LightweightWalk([&](QvxUniqueID id, int visit) {
      if (visit >= count) return;
      FrameEntry entry;
      HostString name;
      QvxUtilFrameGetName(name.Receive());
      entry.name = (name && *name.CStr() != '\0') ? name.CStr() : kUnnamedFrame;
      name.Reset(nullptr);
      entry.groupLabel = ActiveFrameGroupLabel(nullptr);
      entry.id = id;
      // The walk visits the front frame, then the back frame forwards.
      entry.order = visit == 0 ? 0 : count - visit;
      double x = 0, y = 0, width = 0, height = 0;
      QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
      entry.shown = CQXFrameMgmt::OverlapsPaper(x, y, width, height, paperWidth, paperHeight);
      entries.push_back(std::move(entry));
    });
  });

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
