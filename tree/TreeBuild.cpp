// TreeBuild.cpp: the frame tree built from the host: one frame walk gathers
// names, group labels and order, then the sorted entries become items.
//
// Choices of ours where the host can give odd values:
//   - a plot type outside 1..5 gets the label "Plot Type N";
//   - a frame without a name shows "(unnamed frame)";
//   - a dataset label longer than the 4,096-byte label buffer is cut inside
//     the title, at a UTF-8 character boundary, so the ": <id>" part stays;
//   - the dataset identifier is printed with all its 64 bits.
#include "QXTreeCtrl.h"

#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

bool CQXTreeCtrl::s_sortByName = false;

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
  switch (plotType) {
    case 1: return "3D";
    case 2: return "2D";
    case 3: return "XY";
    case 4: return "Sketch";
    case 5: return "Polar";
    default: return "Plot Type " + std::to_string(plotType);
  }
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
  std::string label;
  switch (m_groupingMode) {
    case GroupingMode::Dataset:
      label = DatasetLabel();
      break;
    case GroupingMode::PlotType:
      label = PlotTypeLabel(QvxUtilFrameGetPlotType());
      break;
    case GroupingMode::LinkGroup:
      label = "Link Group " + std::to_string(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"));
      break;
    case GroupingMode::Category: {
      CQXVarnelAuxData aux;
      HostString category;
      if (aux.GetCategory(category) && category) return category.Release();
      label = "Uncategorized";
      break;
    }
    case GroupingMode::None:
    default:
      return nullptr;
  }
  return ToHostString(label);
}

char* CQXTreeCtrl::GetFrameGroupLabel(QvxUniqueID id) {
  HostString result;
  GuardedWalk([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited == id) result.Reset(GetGroupLabel());
    });
  });
  return result.Release();
}

int CQXTreeCtrl::CompareFrameEntries(const FrameEntry& a, const FrameEntry& b) {
  // Reverse display order; strcmp compares bytes as unsigned chars.
  const int byLabel = Sign(std::strcmp(b.groupLabel.c_str(), a.groupLabel.c_str()));
  if (byLabel != 0) return byLabel;
  if (s_sortByName) return Sign(std::strcmp(b.name.c_str(), a.name.c_str()));
  return b.order - a.order;
}

bool CQXTreeCtrl::BuildTree() {
  LockGuard lock;
  DeleteItem(TVI_ROOT);

  const int count = std::max(QvxUtilFrameGetCount(), 0);
  std::vector<FrameEntry> entries;
  entries.reserve(static_cast<size_t>(count));
  GuardedWalk([&] {
    LightweightWalk([&](QvxUniqueID id, int visit) {
      if (visit >= count) return;
      FrameEntry entry;
      HostString name;
      QvxUtilFrameGetName(name.Receive());
      entry.name = (name && *name.CStr() != '\0') ? name.CStr() : kUnnamedFrame;
      name.Reset(nullptr);
      HostString label(GetGroupLabel());
      entry.groupLabel = label.CStr();
      entry.id = id;
      // The walk visits the front frame, then the back frame forwards.
      entry.order = visit == 0 ? 0 : count - visit;
      entries.push_back(std::move(entry));
    });
  });

  s_sortByName = m_owner != nullptr && m_owner->GetSortMode() == SortByName;
  // Sorted in reverse display order and walked from the last entry.
  std::sort(entries.begin(), entries.end(),
            [](const FrameEntry& a, const FrameEntry& b) { return CompareFrameEntries(a, b) < 0; });

  const HTREEITEM root = InsertItem(TVIF_TEXT, kRootText, 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
  CQXFrameMgmt frames;
  std::string currentLabel = entries.empty() ? std::string() : entries.back().groupLabel;
  HTREEITEM parent = currentLabel.empty() ? root : InsertItem(currentLabel.c_str(), root, TVI_LAST);
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (!entry->groupLabel.empty() && entry->groupLabel != currentLabel) {
      currentLabel = entry->groupLabel;
      parent = InsertItem(currentLabel.c_str(), root, TVI_LAST);
    }
    const int state = frames.IsFrameShown(entry->id) ? Checked : Unchecked;
    InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, entry->name.c_str(), state,
               state, 0, 0, static_cast<LPARAM>(entry->id), parent, TVI_LAST);
  }

  RecomputeCheckStates(GetRootItem());
  Expand(root, TVE_EXPAND);
  return true;
}
