// ReferenceTree.cpp: see ReferenceTree.h.
#include "ReferenceTree.h"

#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Record states are masked to these two bits, so the bold mark is not saved;
// ReferenceMarkActiveFrame sets it anew after each refresh.
constexpr UINT kRecordedStates = TVIS_EXPANDED | TVIS_SELECTED;
constexpr size_t kLabelBuffer = 4096;

// Cuts to at most limit bytes without splitting a character: while the first byte dropped is a
// continuation byte, the cut moves back. "aé" is the bytes 61 C3 A9; with limit 2 the cut would
// fall on A9, so it moves to 1 and leaves "a".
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
  // Only the title is shortened; the id stays whole. With the suffix ": 12" (4 bytes) the title
  // may keep 4091 bytes, so the label is at most 4095 and leaves one byte of kLabelBuffer for the
  // terminator.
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

// Returns a string allocated by the host, or null when the allocation fails. The length passed
// excludes the terminator, while the copy takes size + 1 bytes to bring it along.
char* ToHostString(const std::string& text) {
  char* result = QvxUtilStringAlloc(static_cast<int>(text.size()), "DataSet ID");
  if (result != nullptr) std::memcpy(result, text.c_str(), text.size() + 1);
  return result;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Compare receives nothing but two entries, so the sort mode reaches it through this variable;
// ReferenceBuild sets it before each sort.
bool s_byName = false;

// Sorts descending by label, then by name or by order. ReferenceBuild reads the result from the
// back, so the tree lists labels, names and order values ascending.
int Compare(const CQXTreeCtrl::FrameEntry& a, const CQXTreeCtrl::FrameEntry& b) {
  const int byLabel = Sign(std::strcmp(b.groupLabel.c_str(), a.groupLabel.c_str()));
  if (byLabel != 0) return byLabel;
  if (s_byName) return Sign(std::strcmp(b.name.c_str(), a.name.c_str()));
  return b.order - a.order;
}

// Turns drawing back on in the destructor, so it is restored however the scope is left.
class RedrawOff {
 public:
  explicit RedrawOff(CWnd& wnd) : m_wnd(wnd) { m_wnd.SetRedraw(FALSE); }
  ~RedrawOff() { m_wnd.SetRedraw(TRUE); }

 private:
  CWnd& m_wnd;
};

}  // namespace

// The host queries here take no frame id and answer for the current frame, which is why
// ReferenceBuild calls this inside its walk. The caller owns the returned string; null means no
// grouping.
char* ReferenceTree::ReferenceGroupLabel() {
  std::string label;
  switch (m_groupingMode) {
    case GroupingMode::Dataset: label = DatasetLabel(); break;
    case GroupingMode::PlotType: label = PlotTypeLabel(QvxUtilFrameGetPlotType()); break;
    case GroupingMode::LinkGroup:
      label = "Link Group " + std::to_string(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"));
      break;
    case GroupingMode::Category: {
      // "Category", else "ChartID", else "Uncategorized".
      const QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
      // The first item that exists, has type 0 and holds text wins; "ChartID" is asked for only
      // when "Category" gives nothing.
      for (const char* item : {"Category", "ChartID"}) {
        QvxArbParam value = 0;
        int type = -1;
        bool retain = false;
        if (QvxUtilAuxDataGetItemByName(ref, item, &value, &type, &retain) && type == 0) {
          HostString text(reinterpret_cast<char*>(value));
          if (text) return ToHostString(text.CStr());
        }
      }
      label = "Uncategorized";
      break;
    }
    case GroupingMode::None:
    default:
      return nullptr;
  }
  return ToHostString(label);
}

bool ReferenceTree::ReferenceBuild() {
  FrameScope scope;
  DeleteItem(TVI_ROOT);
  const int count = std::max(QvxUtilFrameGetCount(), 0);
  std::vector<FrameEntry> entries;
  {
    LightweightWalk(scope.Lock(), [&](const ActiveFrame& frame, int visit) {
      const QvxUniqueID id = frame.Id();
      // Visits past the count taken before the walk are dropped, which also keeps count - visit at
      // 1 or more below.
      if (visit >= count) return;
      FrameEntry entry;
      HostString name;
      QvxUtilFrameGetName(name.Receive());
      entry.name = (name && *name.CStr() != '\0') ? name.CStr() : "(unnamed frame)";
      name.Reset(nullptr);
      HostString label(ReferenceGroupLabel());
      entry.groupLabel = label.CStr();
      entry.id = id;
      // The first frame visited gets 0 and the others count down: with four frames, visits 0, 1,
      // 2, 3 get 0, 3, 2, 1. Listed ascending, the first frame leads and the rest follow in
      // reverse order of visit.
      entry.order = visit == 0 ? 0 : count - visit;
      entries.push_back(std::move(entry));
    });
  }
  s_byName = m_owner != nullptr && m_owner->GetSortMode() == SortByName;
  std::sort(entries.begin(), entries.end(),
            [](const FrameEntry& a, const FrameEntry& b) { return Compare(a, b) < 0; });

  const HTREEITEM root = InsertItem(TVIF_TEXT, "All Frames", 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
  std::string currentLabel = entries.empty() ? std::string() : entries.back().groupLabel;
  // Entries without a label hang directly under the root, with no group item between.
  HTREEITEM parent = currentLabel.empty() ? root : InsertItem(currentLabel.c_str(), root, TVI_LAST);
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    // Equal labels are adjacent after the sort, so a change of label is enough to start a new
    // group.
    if (!entry->groupLabel.empty() && entry->groupLabel != currentLabel) {
      currentLabel = entry->groupLabel;
      parent = InsertItem(currentLabel.c_str(), root, TVI_LAST);
    }
    // The state doubles as the image index of the leaf, both normal and selected.
    const int state = CQXFrameMgmt::IsFrameShown(scope.Lock(), entry->id) ? Checked : Unchecked;
    InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, entry->name.c_str(), state,
               state, 0, 0, static_cast<LPARAM>(entry->id), parent, TVI_LAST);
  }
  // Needs all leaves in place, since the groups and the root were inserted without a state of
  // their own.
  RecomputeCheckStates(GetRootItem());
  Expand(root, TVE_EXPAND);
  return true;
}

// Saves, rebuilds, restores, then marks the active frame. Saving must come first because the build
// deletes every item. With keepSaved the list already held by the owner is used instead; m_owner
// must be set.
bool ReferenceTree::ReferenceRefresh(bool keepSaved) {
  ExpansionList& list = m_owner->ExpansionState();
  HTREEITEM top = nullptr;
  HTREEITEM keepInView = nullptr;
  {
    RedrawOff redraw(*this);
    if (!keepSaved) list = ReferenceSave();
    ReferenceBuild();
    const HTREEITEM root = GetRootItem();
    if (root != nullptr) {
      // Runs parallel to list: counterparts[i] is the new item that matched record i, or null if
      // none did.
      std::vector<HTREEITEM> counterparts(list.size(), nullptr);
      RestoreOneRef(list, root, ItemKind::Root, counterparts);
      RestoreChildrenRef(list, root, counterparts);
      top = TopOfViewRef(list, counterparts);
      const HTREEITEM selected = GetSelectedItem();
      for (size_t i = 0; selected != nullptr && i < list.size(); ++i) {
        if (counterparts[i] == selected) {
          // A selection that was scrolled out of view before the refresh is not pulled into view
          // after it.
          keepInView = list[i].inView ? selected : nullptr;
          break;
        }
      }
    }
    ReferenceMarkActiveFrame();
  }
  // Scrolling waits until redraw is on again. Setting the top line can push the selection out of
  // view when items were added between them, hence the second check.
  if (top != nullptr) {
    SelectSetFirstVisible(top);
    if (keepInView != nullptr && !InView(keepInView)) EnsureVisible(keepInView);
  }
  return true;
}

ExpansionList ReferenceTree::ReferenceSave() {
  ExpansionList list;
  const Context context{GetFirstVisibleItem(), GetSelectedItem()};
  const HTREEITEM root = GetRootItem();
  if (root == nullptr) return list;
  SaveOneRef(list, context, root, true);
  SaveChildrenRef(list, context, root, true);
  return list;
}

// Appends one record. The parent is tested before the children, so a root without children is
// still recorded as Root and not as Leaf.
void ReferenceTree::SaveOneRef(ExpansionList& list, const Context& context, HTREEITEM item,
                               bool shown) {
  ExpansionRecord& record = list.emplace_back();
  const bool hasChildren = ItemHasChildren(item) != FALSE;
  record.text = GetItemText(item).Str();
  record.key = hasChildren ? std::string() : std::to_string(GetItemData(item));
  record.state = GetItemState(item, kRecordedStates) & kRecordedStates;
  record.kind = GetParentItem(item) == nullptr ? ItemKind::Root
                : hasChildren                  ? ItemKind::Group
                                               : ItemKind::Leaf;
  record.shown = shown;
  record.firstVisible = item == context.firstVisible;
  record.inView = item == context.selected && shown && InView(item);
}

// Records go in depth-first, the order in which items stand on screen; TopOfViewRef relies on
// this. A child counts as shown only if every ancestor is expanded.
void ReferenceTree::SaveChildrenRef(ExpansionList& list, const Context& context, HTREEITEM item,
                                    bool shown) {
  const bool childrenShown = shown && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    SaveOneRef(list, context, child, childrenShown);
    SaveChildrenRef(list, context, child, childrenShown);
  }
}

void ReferenceTree::RestoreChildrenRef(const ExpansionList& list, HTREEITEM item,
                                       std::vector<HTREEITEM>& counterparts) {
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    RestoreOneRef(list, child, ItemHasChildren(child) ? ItemKind::Group : ItemKind::Leaf,
                  counterparts);
    RestoreChildrenRef(list, child, counterparts);
  }
}

// Applies the first record of the same kind and text; a leaf must also have the same frame id, so
// a renamed frame finds no record. Items are expanded but never collapsed here.
void ReferenceTree::RestoreOneRef(const ExpansionList& list, HTREEITEM item, ItemKind kind,
                                  std::vector<HTREEITEM>& counterparts) {
  if (list.empty()) return;
  const std::string text = GetItemText(item).Str();
  const QvxUniqueID data = kind == ItemKind::Leaf ? GetItemData(item) : 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const ExpansionRecord& record = list[i];
    if (record.kind != kind || record.text != text) continue;
    if (kind == ItemKind::Leaf && std::strtoull(record.key.c_str(), nullptr, 10) != data) continue;
    if ((record.state & TVIS_EXPANDED) != 0) Expand(item, TVE_EXPAND);
    if ((record.state & TVIS_SELECTED) != 0) Select(item, TVGN_CARET);
    // When several items match one record, the first keeps the place.
    if (counterparts[i] == nullptr) counterparts[i] = item;
    return;
  }
}

// Picks the item to put on the top line. If the old top was record 2 of 5 and is gone, records 3
// and 4 are tried, then 1 and 0, and finally the root. A candidate must have been shown before and
// have all its ancestors expanded now.
HTREEITEM ReferenceTree::TopOfViewRef(const ExpansionList& list,
                                      const std::vector<HTREEITEM>& counterparts) {
  int top = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].firstVisible) {
      top = static_cast<int>(i);
      break;
    }
  }
  if (top < 0) return GetRootItem();
  const int count = static_cast<int>(list.size());
  auto usable = [&](int i) {
    const HTREEITEM item = counterparts[static_cast<size_t>(i)];
    return item != nullptr && list[static_cast<size_t>(i)].shown && OnALine(item);
  };
  if (usable(top)) return counterparts[static_cast<size_t>(top)];
  for (int i = top + 1; i < count; ++i) {
    if (usable(i)) return counterparts[static_cast<size_t>(i)];
  }
  for (int i = top - 1; i >= 0; --i) {
    if (usable(i)) return counterparts[static_cast<size_t>(i)];
  }
  return GetRootItem();
}

// Tells whether every ancestor is expanded, wherever the view is scrolled; InView tests the scroll
// position.
bool ReferenceTree::OnALine(HTREEITEM item) {
  for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent)) {
    if ((GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) return false;
  }
  return true;
}

bool ReferenceTree::InView(HTREEITEM item) {
  CRect rect;
  CRect client;
  if (!GetItemRect(item, &rect, FALSE)) return false;
  GetClientRect(&client);
  // A partly visible line counts as in view; one that only touches the edge does not.
  return rect.bottom > client.top && rect.top < client.bottom;
}

void ReferenceTree::ReferenceMarkActiveFrame() {
  ClearBold(nullptr);
  const QvxUniqueID active = QvxUtilFrameGetUniqueID();
  // Zero is also the item data of the root and the groups, so it cannot identify a leaf.
  if (active == 0) return;
  HTREEITEM found = nullptr;
  if (!FindItemByData(nullptr, found, active)) return;
  // The groups above the active leaf and the root become bold with it, so the path shows even when
  // collapsed.
  for (HTREEITEM item = found; item != nullptr; item = GetParentItem(item)) {
    SetItemState(item, TVIS_BOLD, TVIS_BOLD);
  }
}
