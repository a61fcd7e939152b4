// TreeRefresh.cpp: a rebuild the user does not notice. Before it every item's
// expansion and selection is recorded; afterwards each new item takes the
// record that matches it (the root the root, groups by text, leaves by text
// and frame identifier), the top of the view is brought back, and the active
// frame is shown in bold.
//
// Keeping the scroll position without changing what is open: the top of the
// view becomes the counterpart of the old top when it stands on a line of the
// new tree (every ancestor expanded). When it does not (it vanished, or moved
// into a collapsed group), the nearest item that was on a line before and is
// on one now takes its place: the ones that followed the old top first, then
// the ones above it. Nothing is expanded or collapsed for it. A selection that
// was in view before the refresh is in view after it.
//
// Cost: a tree that the last build made is not read back item by item. Its
// texts, kinds and frames are known from the build (m_built), so recording it
// asks the control only for the states of the root and the groups and for the
// selection, the restore finds each item's record through a hash of the
// records, and the bold marks move without a walk. The item-by-item forms
// remain for a tree of other origin.
#include "QXTreeCtrl.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

constexpr UINT kRecordedStates = TVIS_EXPANDED | TVIS_SELECTED;

// Redrawing off for the scope, back on on every path.
class RedrawOffScope {
 public:
  explicit RedrawOffScope(CWnd& wnd) : m_wnd(wnd) { m_wnd.SetRedraw(FALSE); }
  ~RedrawOffScope() { m_wnd.SetRedraw(TRUE); }
  RedrawOffScope(const RedrawOffScope&) = delete;
  RedrawOffScope& operator=(const RedrawOffScope&) = delete;

 private:
  CWnd& m_wnd;
};

// A record's leaf key as the matching rule reads it: decimal; an empty key
// reads as 0, as the root of an empty layout carries.
QvxUniqueID KeyValue(const std::string& key) { return std::strtoull(key.c_str(), nullptr, 10); }

// The root, a group (an item with children) or a leaf.
ItemKind KindOf(const CTreeCtrl& tree, HTREEITEM item, bool hasChildren) {
  if (tree.GetParentItem(item) == nullptr) return ItemKind::Root;
  return hasChildren ? ItemKind::Group : ItemKind::Leaf;
}

}  // namespace

bool CQXTreeCtrl::RefreshTree(bool keepSaved) {
  // Without an owner the records live for this refresh only.
  ExpansionList ownList;
  ExpansionList& list = m_owner != nullptr ? m_owner->ExpansionState() : ownList;

  ViewPlacement view;
  {
    RedrawOffScope redraw(*this);
    if (!keepSaved) list = SaveExpansionState();
    BuildTree();
    view = RestoreView(list);
    MarkActiveFrame();
  }
  // With redrawing off the control keeps no item geometry, so the view is
  // placed once it is back on; the repaint that switching it on asked for has
  // not happened yet.
  PlaceView(view);
  return true;
}

void CQXTreeCtrl::ApplySavedView() {
  const ExpansionList none;
  const ExpansionList& list = m_owner != nullptr ? m_owner->ExpansionState() : none;
  ViewPlacement view;
  {
    RedrawOffScope redraw(*this);
    view = RestoreView(list);
    MarkActiveFrame();
  }
  PlaceView(view);
}

namespace {

// What a record is found by: kind, text and, for a leaf, the frame. The text
// is viewed in the record or the built item, both alive during the restore.
struct MatchKey {
  ItemKind kind;
  std::string_view text;
  QvxUniqueID id;
  bool operator==(const MatchKey&) const = default;
};

struct MatchKeyHash {
  size_t operator()(const MatchKey& key) const noexcept {
    const size_t h = std::hash<std::string_view>()(key.text);
    return h ^ (std::hash<QvxUniqueID>()(key.id) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2)) ^
           static_cast<size_t>(key.kind);
  }
};

}  // namespace

void CQXTreeCtrl::RestoreBuilt(const ExpansionList& list, std::vector<HTREEITEM>& counterparts) {
  // The first record of each key, as a scan from the first record finds it.
  std::unordered_map<MatchKey, size_t, MatchKeyHash> first;
  first.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const ExpansionRecord& record = list[i];
    const QvxUniqueID id = record.kind == ItemKind::Leaf ? KeyValue(record.key) : 0;
    first.try_emplace(MatchKey{record.kind, record.text, id}, i);
  }
  // The same expands and selections in the same order as the item-by-item
  // restore makes them, so the control ends in the same state.
  for (const BuiltItem& built : m_built) {
    const auto found = first.find(MatchKey{built.kind, built.text, built.id});
    if (found == first.end()) continue;
    const ExpansionRecord& record = list[found->second];
    if ((record.state & TVIS_EXPANDED) != 0) Expand(built.item, TVE_EXPAND);
    if ((record.state & TVIS_SELECTED) != 0) Select(built.item, TVGN_CARET);
    HTREEITEM& counterpart = counterparts[found->second];
    if (counterpart == nullptr) counterpart = built.item;
  }
}

void CQXTreeCtrl::SaveBuilt(ExpansionList& list) {
  const HTREEITEM firstVisible = GetFirstVisibleItem();
  const HTREEITEM selected = GetSelectedItem();
  // Whether each item's children stand on lines: its own line and expansion.
  std::vector<bool> childrenShown(m_built.size(), false);
  for (size_t i = 0; i < m_built.size(); ++i) {
    const BuiltItem& built = m_built[i];
    ExpansionRecord& record = list.emplace_back();
    record.text = built.text;
    const bool shown = built.parent < 0 || childrenShown[static_cast<size_t>(built.parent)];
    if (built.kind == ItemKind::Leaf) {
      // A leaf has no children to expand; only the caret is selected.
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, built.id).ptr;
      record.key.assign(digits, end);
      record.state = built.item == selected ? TVIS_SELECTED : 0;
    } else {
      // The root of an empty layout is an item without children: its key is
      // its item data.
      record.key = m_built.size() == 1 ? "0" : "";
      record.state = GetItemState(built.item, kRecordedStates) & kRecordedStates;
      childrenShown[i] = shown && (record.state & TVIS_EXPANDED) != 0;
    }
    record.kind = built.kind;
    record.shown = shown;
    record.firstVisible = built.item == firstVisible;
    record.inView = built.item == selected && shown && IsInView(built.item);
  }
}

CQXTreeCtrl::ViewPlacement CQXTreeCtrl::RestoreView(const ExpansionList& list) {
  ViewPlacement view;
  const HTREEITEM root = GetRootItem();
  if (root == nullptr) return view;
  // counterparts[i]: the new item that took record i.
  std::vector<HTREEITEM> counterparts(list.size(), nullptr);
  if (BuiltItemsValid()) {
    RestoreBuilt(list, counterparts);
  } else {
    RestoreOne(list, root, ItemKind::Root, counterparts);
    RestoreChildren(list, root, counterparts);
  }

  view.top = TopOfView(list, counterparts);
  const HTREEITEM selected = GetSelectedItem();
  for (size_t i = 0; selected != nullptr && i < list.size(); ++i) {
    if (counterparts[i] == selected) {
      view.keepInView = list[i].inView ? selected : nullptr;
      break;
    }
  }
  return view;
}

void CQXTreeCtrl::PlaceView(const ViewPlacement& view) {
  if (view.top == nullptr) return;
  // Selecting an item may have scrolled; the old top wins, unless it would
  // leave a selection that was in view out of it.
  SelectSetFirstVisible(view.top);
  if (view.keepInView != nullptr && !IsInView(view.keepInView)) EnsureVisible(view.keepInView);
}

HTREEITEM CQXTreeCtrl::TopOfView(const ExpansionList& list,
                                 const std::vector<HTREEITEM>& counterparts) {
  const auto first = std::find_if(list.begin(), list.end(),
                                  [](const ExpansionRecord& record) { return record.firstVisible; });
  if (first == list.end()) return GetRootItem();
  const auto top = static_cast<size_t>(first - list.begin());
  auto usable = [&](size_t i) {
    return counterparts[i] != nullptr && list[i].shown && IsOnALine(counterparts[i]);
  };
  if (usable(top)) return counterparts[top];
  for (size_t i = top + 1; i < list.size(); ++i) {
    if (usable(i)) return counterparts[i];
  }
  for (size_t i = top; i-- > 0;) {
    if (usable(i)) return counterparts[i];
  }
  return GetRootItem();
}

bool CQXTreeCtrl::IsOnALine(HTREEITEM item) {
  for (HTREEITEM parent = GetParentItem(item); parent != nullptr; parent = GetParentItem(parent)) {
    if ((GetItemState(parent, TVIS_EXPANDED) & TVIS_EXPANDED) == 0) return false;
  }
  return true;
}

bool CQXTreeCtrl::IsInView(HTREEITEM item) {
  // The item's rectangle is asked only for an item on a line; the control
  // answers with its place relative to the client area, scrolled out or not.
  CRect rect;
  CRect client;
  if (!GetItemRect(item, &rect, FALSE)) return false;
  GetClientRect(&client);
  return rect.bottom > client.top && rect.top < client.bottom;
}

ExpansionList CQXTreeCtrl::SaveExpansionState() {
  ExpansionList list;
  list.reserve(GetCount());
  if (BuiltItemsValid()) {
    SaveBuilt(list);
    return list;
  }
  const HTREEITEM root = GetRootItem();
  if (root == nullptr) return list;
  const SaveContext context{GetFirstVisibleItem(), GetSelectedItem()};
  SaveOne(list, context, root, true);
  SaveChildren(list, context, root, true);
  return list;
}

void CQXTreeCtrl::SaveOne(ExpansionList& list, const SaveContext& context, HTREEITEM item,
                          bool shown) {
  const bool hasChildren = ItemHasChildren(item) != FALSE;
  ExpansionRecord& record = list.emplace_back();
  record.text = GetItemText(item).Str();
  record.key = hasChildren ? std::string() : std::to_string(GetItemData(item));
  record.state = GetItemState(item, kRecordedStates) & kRecordedStates;
  record.kind = KindOf(*this, item, hasChildren);
  record.shown = shown;
  record.firstVisible = item == context.firstVisible;
  record.inView = item == context.selected && shown && IsInView(item);
}

void CQXTreeCtrl::SaveChildren(ExpansionList& list, const SaveContext& context, HTREEITEM item,
                               bool shown) {
  // The children stand on lines when the item does and is expanded.
  const bool childrenShown =
      shown && (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    SaveOne(list, context, child, childrenShown);
    SaveChildren(list, context, child, childrenShown);
  }
}

void CQXTreeCtrl::RestoreChildren(const ExpansionList& list, HTREEITEM item,
                                  std::vector<HTREEITEM>& counterparts) {
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    RestoreOne(list, child, ItemHasChildren(child) ? ItemKind::Group : ItemKind::Leaf,
               counterparts);
    RestoreChildren(list, child, counterparts);
  }
}

void CQXTreeCtrl::RestoreOne(const ExpansionList& list, HTREEITEM item, ItemKind kind,
                             std::vector<HTREEITEM>& counterparts) {
  if (list.empty()) return;
  // Read the item once; it is compared with every record.
  const std::string text = GetItemText(item).Str();
  const QvxUniqueID data = kind == ItemKind::Leaf ? GetItemData(item) : 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const ExpansionRecord& record = list[i];
    if (record.kind != kind || record.text != text) continue;
    if (kind == ItemKind::Leaf && KeyValue(record.key) != data) continue;
    // Restores only ever expand and select; nothing is collapsed here.
    if ((record.state & TVIS_EXPANDED) != 0) Expand(item, TVE_EXPAND);
    if ((record.state & TVIS_SELECTED) != 0) Select(item, TVGN_CARET);
    if (counterparts[i] == nullptr) counterparts[i] = item;
    return;
  }
}

void CQXTreeCtrl::MarkActiveFrame() {
  // No active frame (0) bolds nothing: the root and groups carry 0 as their
  // item data and must not be taken for it.
  const QvxUniqueID active = QvxUtilFrameGetUniqueID();
  if (!BuiltItemsValid()) {
    ClearBold(nullptr);
    m_boldItems.clear();
    HTREEITEM found = nullptr;
    if (active == 0 || !FindItemByData(nullptr, found, active)) return;
    for (HTREEITEM item = found; item != nullptr; item = GetParentItem(item)) {
      SetItemState(item, TVIS_BOLD, TVIS_BOLD);
    }
    return;
  }
  // Only the items that MarkActiveFrame made bold can be bold: those that
  // stay bold are left alone, the others cleared, the new ones set.
  std::vector<HTREEITEM> marks;
  const auto leaf = active == 0 ? m_leafIndex.end() : m_leafIndex.find(active);
  if (leaf != m_leafIndex.end()) {
    for (int i = static_cast<int>(leaf->second); i >= 0; i = m_built[static_cast<size_t>(i)].parent) {
      marks.push_back(m_built[static_cast<size_t>(i)].item);
    }
  }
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

void CQXTreeCtrl::ClearBold(HTREEITEM item) {
  if (item == nullptr) {
    for (HTREEITEM top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top)) {
      ClearBold(top);
    }
    return;
  }
  SetItemState(item, 0, TVIS_BOLD);
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    ClearBold(child);
  }
}

bool CQXTreeCtrl::FindItemByData(HTREEITEM item, HTREEITEM& found, QvxUniqueID value) {
  found = nullptr;
  if (item == nullptr) {
    for (HTREEITEM top = GetRootItem(); top != nullptr; top = GetNextSiblingItem(top)) {
      if (FindItemByData(top, found, value)) return true;
    }
    return false;
  }
  if (GetItemData(item) == value) {
    found = item;
    return true;
  }
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    if (FindItemByData(child, found, value)) return true;
  }
  return false;
}
