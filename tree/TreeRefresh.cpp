// TreeRefresh.cpp: a rebuild the user does not notice. Before it every item's
// expansion and selection is recorded; afterwards each new item takes the
// first record that matches it (groups by text, leaves by text and frame
// identifier), the old top of the view is scrolled back, and the active frame
// is shown in bold.
//
// Keeping the scroll position: the record of the item that was first visible
// is marked when the records are taken; the new item matching that record
// becomes the first visible one again. When none matches, the view shows the
// top of the tree.
#include "QXTreeCtrl.h"

#include <cstdlib>
#include <new>
#include <string>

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

}  // namespace

bool CQXTreeCtrl::RefreshTree(bool keepSaved) {
  RedrawOffScope redraw(*this);

  // Without an owner the records live for this refresh only.
  ExpansionList ownList;
  int ownCount = 0;
  HTREEITEM ownFirstVisible = nullptr;
  ExpansionList& list = m_owner != nullptr ? m_owner->ExpansionState() : ownList;
  int& count = m_owner != nullptr ? m_owner->ExpansionStateCount() : ownCount;
  HTREEITEM& firstVisible = m_owner != nullptr ? m_owner->FirstVisibleItem() : ownFirstVisible;

  if (!keepSaved) {
    list.reset();
    count = 0;
    SaveExpansionState(list, count, nullptr);
    firstVisible = GetFirstVisibleItem();
  }

  BuildTree();

  int firstVisibleRecord = -1;
  for (int i = 0; list && i < count; ++i) {
    if (list[i].firstVisible) {
      firstVisibleRecord = i;
      break;
    }
  }
  HTREEITEM newTop = nullptr;
  if (const HTREEITEM root = GetRootItem(); root != nullptr) {
    RestoreOne(list, count, root, firstVisibleRecord, newTop);
    RestoreChildren(list, count, root, firstVisibleRecord, newTop);
    // Selecting an item may have scrolled; the old top wins.
    SelectSetFirstVisible(newTop != nullptr ? newTop : root);
  }

  MarkActiveFrame();
  return true;
}

void CQXTreeCtrl::SaveExpansionState(ExpansionList& list, int& count, HTREEITEM item) {
  // The tree does not change while it is recorded, so its item count now is
  // the capacity of a list made now, and a bound for one passed in.
  const int capacity = static_cast<int>(GetCount());
  if (!list) {
    count = 0;
    list.reset(new (std::nothrow) ExpansionRecord[static_cast<size_t>(capacity)]);
    if (!list) return;
  }
  const HTREEITEM firstVisible = GetFirstVisibleItem();
  if (item == nullptr) {
    item = GetRootItem();
    if (item == nullptr) return;
    SaveOne(list, count, capacity, item, firstVisible);
  }
  SaveChildren(list, count, capacity, item, firstVisible);
}

void CQXTreeCtrl::SaveOne(ExpansionList& list, int& count, int capacity, HTREEITEM item,
                          HTREEITEM firstVisible) {
  if (count >= capacity) return;
  ExpansionRecord& record = list[count++];
  FillExpansionRecord(record, item);
  record.firstVisible = item == firstVisible;
}

void CQXTreeCtrl::SaveChildren(ExpansionList& list, int& count, int capacity, HTREEITEM item,
                               HTREEITEM firstVisible) {
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    SaveOne(list, count, capacity, child, firstVisible);
    SaveChildren(list, count, capacity, child, firstVisible);
  }
}

void CQXTreeCtrl::FillExpansionRecord(ExpansionRecord& record, HTREEITEM item) {
  record.text = GetItemText(item).Str();
  record.key = ItemHasChildren(item) ? std::string() : std::to_string(GetItemData(item));
  record.state = GetItemState(item, kRecordedStates) & kRecordedStates;
  record.firstVisible = false;
}

void CQXTreeCtrl::RestoreExpansionState(const ExpansionList& list, int count, HTREEITEM item) {
  HTREEITEM unused = nullptr;
  if (item == nullptr) {
    item = GetRootItem();
    if (item == nullptr) return;
    RestoreOne(list, count, item, -1, unused);
  }
  RestoreChildren(list, count, item, -1, unused);
}

void CQXTreeCtrl::RestoreChildren(const ExpansionList& list, int count, HTREEITEM item,
                                  int firstVisibleRecord, HTREEITEM& firstVisible) {
  for (HTREEITEM child = GetChildItem(item); child != nullptr; child = GetNextSiblingItem(child)) {
    RestoreOne(list, count, child, firstVisibleRecord, firstVisible);
    RestoreChildren(list, count, child, firstVisibleRecord, firstVisible);
  }
}

void CQXTreeCtrl::RestoreOne(const ExpansionList& list, int count, HTREEITEM item,
                             int firstVisibleRecord, HTREEITEM& firstVisible) {
  RestoreItemState(list, count, item);
  if (firstVisible == nullptr && firstVisibleRecord >= 0 &&
      RecordMatches(list[firstVisibleRecord], ItemKey(item))) {
    firstVisible = item;
  }
}

CQXTreeCtrl::ItemMatchKey CQXTreeCtrl::ItemKey(HTREEITEM item) {
  return {GetItemText(item).Str(), ItemHasChildren(item) != FALSE, GetItemData(item)};
}

bool CQXTreeCtrl::RecordMatches(const ExpansionRecord& record, const ItemMatchKey& item) {
  if (record.text != item.text) return false;
  if (item.hasChildren) return true;
  // An empty key reads as 0, as the root of an empty layout carries.
  return std::strtoull(record.key.c_str(), nullptr, 10) == item.data;
}

int CQXTreeCtrl::RestoreItemState(const ExpansionList& list, int count, HTREEITEM item) {
  if (!list) return -1;
  // Read the item once; it is compared with every record.
  const ItemMatchKey key = ItemKey(item);
  for (int i = 0; i < count; ++i) {
    const ExpansionRecord& record = list[i];
    if (!RecordMatches(record, key)) continue;
    // Restores only ever expand and select; nothing is collapsed here.
    if ((record.state & TVIS_EXPANDED) != 0) Expand(item, TVE_EXPAND);
    if ((record.state & TVIS_SELECTED) != 0) Select(item, TVGN_CARET);
    return i;
  }
  return -1;
}

void CQXTreeCtrl::MarkActiveFrame() {
  ClearBold(nullptr);
  // No active frame (0) bolds nothing: the root and groups carry 0 as their
  // item data and must not be taken for it.
  const QvxUniqueID active = QvxUtilFrameGetUniqueID();
  if (active == 0) return;
  HTREEITEM found = nullptr;
  if (!FindItemByData(nullptr, found, active)) return;
  for (HTREEITEM item = found; item != nullptr; item = GetParentItem(item)) {
    SetItemState(item, TVIS_BOLD, TVIS_BOLD);
  }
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
