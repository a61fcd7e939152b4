// QXTreeCtrl.h: the frame tree of the add-on's dialog (control 1000).
//
// Every frame of the host's layout is a leaf under one root, "All Frames",
// optionally gathered under group items by the grouping mode, sorted by name
// or by drawing order, its check box telling whether the frame is shown.
//
// Item conventions the whole tree relies on:
//   - one top-level item, the root "All Frames", item data 0;
//   - group items under the root, text = group label, item data 0, each with
//     at least one leaf;
//   - one leaf per frame, text = frame name, item data = the frame's UniqueID
//     (all 64 bits); leaves have no children.
// So a leaf is told from a group by ItemHasChildren, never by its item data;
// the root is a group even when the layout has no frames (IsGroupItem).
//
// The class is declared whole here; its members are defined by area:
//   QXTreeCtrl.cpp          construction, message map, PreCreateWindow, Populate
//   TreeBuild.cpp           BuildTree, group labels, the sort
//   TreeRefresh.cpp         RefreshTree and the view state, bold active frame
//   TreeSelection.cpp       frame identifiers from the selection
//   TreeDrag.cpp            drag mechanics
//   TreeDrop.cpp            drop rules and the frame look-ups they use
//   TreeMenus.cpp           context menus and the grouping commands
//   TreeCommands.cpp        the menus' commands, handed the selection's frames
//   TreeShortcuts.cpp       keyboard and mouse shortcuts
//   TreeDetailTips.cpp      an item's details as its info tip
#pragma once

#include "CheckTree.h"
#include "ExpansionRecord.h"
#include "FrameTreeOwner.h"
#include "TreeTypes.h"

#include <qvx.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace commands {
struct CommandResult;
}

class CQXTreeCtrl : public CCheckTree {
 public:
  CQXTreeCtrl();
  ~CQXTreeCtrl() override;

  // The window that holds the saved view state and the sort order; not owned.
  void SetOwner(CFrameTreeOwner* owner) { m_owner = owner; }
  GroupingMode GetGroupingMode() const { return m_groupingMode; }

  // A group: an item with children, or the root, which holds every frame
  // there is, none in an empty layout. Every other item is a frame leaf.
  bool IsGroupItem(HTREEITEM item) const;

  // ---- Population (TreeBuild.cpp) ----------------------------------------

  // Calls BuildTree.
  bool Populate() override;
  // Rebuilds the whole tree from the host, under the host lock. Always true.
  bool BuildTree();

  // One frame as the build sees it; lives only during a build.
  struct FrameEntry {
    std::string groupLabel;  // empty: the leaf goes directly under the root
    std::string name;
    QvxUniqueID id = 0;
    int32_t order = 0;  // 0 for the front frame up to N - 1 for the back frame
    bool shown = false;  // the frame overlaps the paper
  };
  // Sort comparator: the sign of the reverse display order (group label, then
  // name when byName, else order), bytes compared as unsigned chars.
  static int CompareFrameEntries(const FrameEntry& a, const FrameEntry& b, bool byName);

  // ---- Refresh and view state (TreeRefresh.cpp) ---------------------------

  // Rebuilds while keeping expansion, selection and the top of the view, and
  // marks the active frame in bold. keepSaved: apply the owner's saved records
  // instead of recording the current tree first. Always true.
  bool RefreshTree(bool keepSaved);
  // What RefreshTree(true) does after its build, for a tree that was just
  // built: the owner's saved view applied, the active frame in bold.
  void ApplySavedView();
  // A record of every item of the tree, in pre-order from the root.
  ExpansionList SaveExpansionState();
  // Bold for the active frame's leaf and its ancestors, nowhere else.
  void MarkActiveFrame();
  // Removes bold from the item's subtree; with no item, from the whole tree.
  void ClearBold(HTREEITEM item);
  // First item in pre-order from `item` (with no item: the whole tree) whose
  // item data equals value; found is null when there is none.
  bool FindItemByData(HTREEITEM item, HTREEITEM& found, QvxUniqueID value);

  // ---- Frame identifiers from the selection (TreeSelection.cpp) ----------

  // Item data of the selected item: the frame for a leaf, 0 for a group.
  QvxUniqueID GetSelectedFrameId();
  // The frames of the selection in tree order: every leaf below a selected
  // group, the one frame of a selected leaf, nothing without a selection.
  std::vector<QvxUniqueID> GetSelectedFrameIds();
  // Appends the frames of the leaves below the item, in tree order.
  void CollectFrameIds(std::vector<QvxUniqueID>& ids, HTREEITEM item);

  // ---- Drag mechanics (TreeDrag.cpp) --------------------------------------

  bool IsDragging() const { return m_dragging; }
  // How long the pointer rests before a drag scrolls or expands, how often the
  // scrolling then repeats (both ms), and how high the scroll bands are.
  struct DragTiming {
    int hoverDelay = 500;
    int scrollInterval = 200;
    int scrollMargin = 10;
  };
  DragTiming GetDragTiming() const { return {m_hoverDelay, m_scrollInterval, m_scrollMargin}; }
  void SetDragTiming(const DragTiming& timing) {
    m_hoverDelay = timing.hoverDelay;
    m_scrollInterval = timing.scrollInterval;
    m_scrollMargin = timing.scrollMargin;
  }

  HTREEITEM HighlightDropTarget(CPoint point);
  // No item drawn drop-highlighted afterwards.
  void ClearDropHighlight();
  bool IsExpanded(HTREEITEM item);
  // Undoes what the drag set up: timer, drag image, capture, highlight.
  void FinishDrag();
  // Ends a drag without a drop: the same undoing as FinishDrag.
  void CancelDrag();

  // ---- Context menus and grouping (TreeMenus.cpp) --------------------------

  // m_groupingMode = mode, RefreshTree(false), then the owner's SyncSortButtons.
  void SetGroupingMode(GroupingMode mode);

  // ---- Details at a glance (TreeDetailTips.cpp) ---------------------------

  // Makes the tree-view ask for info tips (TVS_INFOTIP) and, where its tooltip
  // holds no tool (the tree-view does not drive it), registers the tree's own
  // tool kDetailTipTool; Populate calls it for every new tree window.
  void EnableDetailTips();
  static constexpr UINT_PTR kDetailTipTool = 1;
  // The tip of the item under the pointer, asked of the parent as the
  // tree-view asks; the tool shrinks to that item while its tip shows.
  std::wstring DetailTipAtPointer();
  // The tip of an item, read from the host now: a frame's details, or a
  // group's frame counts; empty for an item whose frame is no longer there.
  std::string GetItemDetails(HTREEITEM item);

  // Sets the check images of the item's leaves (the item itself when it is a
  // leaf) to whether the host shows their frames now, in one frame walk, and
  // lets the parents follow.
  void ShowTrueCheckStates(HTREEITEM item);

 protected:
  // ---- Message and command handlers ----------------------------------------

  // Context menus (TreeMenus.cpp).
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnRclick(NMHDR* header, LRESULT* result);
  afx_msg void OnGroupByNone();
  afx_msg void OnGroupByDataset();
  afx_msg void OnGroupByPlotType();
  afx_msg void OnGroupByLinkGroup();
  afx_msg void OnGroupByCategory();

  // The menus' commands (TreeCommands.cpp): the frame menu's, then the group
  // menu's and the category editor.
  afx_msg void OnDeleteFrame();
  afx_msg void OnShowOnlyFrame();
  afx_msg void OnShowFrame();
  afx_msg void OnHideFrame();
  afx_msg void OnFitFrame();
  afx_msg void OnMaximizeFrame();
  afx_msg void OnRestoreFrame();
  afx_msg void OnPopFrameToFront();
  afx_msg void OnPushFrameToBack();
  afx_msg void OnMoveFrameUp();
  afx_msg void OnMoveFrameBack();
  afx_msg void OnDeleteGroup();
  afx_msg void OnShowOnlyGroup();
  afx_msg void OnShowGroup();
  afx_msg void OnHideGroup();
  afx_msg void OnFitShownFrames();
  afx_msg void OnPopGroupToFront();
  afx_msg void OnPushGroupToBack();
  afx_msg void OnCascadeShownFrames();
  afx_msg void OnTileShownFramesVertically();
  afx_msg void OnTileShownFramesHorizontally();
  afx_msg void OnEditCategory();
  // Undo and redo (TreeCommands.cpp): the items both menus end with, Ctrl+Z,
  // Ctrl+Y and Ctrl+Shift+Z.
  afx_msg void OnUndo();
  afx_msg void OnRedo();
  // The two commands above, which the menus add at run time, before the
  // message map (TreeMenus.cpp).
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Shortcuts (TreeShortcuts.cpp); the first three override CCheckTree's.
  afx_msg void OnChar(UINT ch, UINT repeatCount, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  afx_msg void OnSysKeyDown(UINT key, UINT repeatCount, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnDblclk(NMHDR* header, LRESULT* result);

  // Drag and drop (TreeDrag.cpp, TreeDrop.cpp).
  afx_msg void OnBeginDrag(NMHDR* header, LRESULT* result);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnCaptureChanged(CWnd* wndGainingCapture);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnDestroy();
  afx_msg void OnDeleteItem(NMHDR* header, LRESULT* result);

  // Details at a glance (TreeDetailTips.cpp): the tree-view's request, and
  // the requests of the tooltip's tool that the tree registers itself.
  afx_msg void OnGetInfoTip(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailTipText(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailTipPop(NMHDR* header, LRESULT* result);

  // Removes TVS_DISABLEDRAGDROP, so the tree always raises drag notifications.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  // Hands the mouse messages to the tooltip when the tree registered its own
  // tool (TreeDetailTips.cpp), then dispatches as every window does.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // The members in their declared order, with their initial values.
  int m_hoverDelay = 500;       // first delay of the drag timer, ms
  int m_scrollMargin = 10;      // height of the auto-scroll bands, pixels
  int m_scrollInterval = 200;   // repeat interval of the drag timer, ms
  bool m_dragging = false;      // a drag is in progress
  std::unique_ptr<CImageList> m_dragImage;  // the drag image during a drag
  HTREEITEM m_dragItem = nullptr;     // the dragged leaf, kept for the drop
  QvxUniqueID m_dragFrame = 0;        // its frame, to find its leaf after a rebuild
  GroupingMode m_groupingMode = GroupingMode::None;
  bool m_relaysToTips = false;  // the tree's own tool is in its tooltip

  CFrameTreeOwner* m_owner = nullptr;  // not owned

  // What the last build inserted, in pre-order, so that the refresh reads no
  // item back from the control. Valid while the same window holds exactly
  // these items (BuiltItemsValid); every build starts it afresh.
  struct BuiltItem {
    HTREEITEM item = nullptr;
    ItemKind kind = ItemKind::Leaf;
    QvxUniqueID id = 0;  // a leaf's frame
    int parent = -1;     // index of the parent's entry; -1 for the root
    std::string text;
  };
  std::vector<BuiltItem> m_built;
  std::unordered_map<QvxUniqueID, size_t> m_leafIndex;  // frame -> index in m_built
  std::vector<HTREEITEM> m_boldItems;  // the items MarkActiveFrame made bold
  HWND m_builtWindow = nullptr;
  void ForgetBuiltItems();
  bool BuiltItemsValid();

 private:
  // Shows what a command says, once its guards have ended (TreeCommands.cpp).
  void Tell(const commands::CommandResult& result);
  // Keeps a command that changed frames in the history under its menu text,
  // then tells the user what it says (TreeCommands.cpp).
  void Did(const char* name, const commands::CommandResult& result);
  // The selected leaf's frame as a list of one.
  std::vector<QvxUniqueID> SelectedFrame();
  // Runs the show or hide that a toggled check box asks for (TreeShortcuts.cpp).
  void FollowCheckChange(HTREEITEM item, int before);
  // The drop (TreeDrop.cpp): whether candidate is an ancestor of item, and the
  // dragged frame's leaf in the tree as it is now, or null when the tree no
  // longer shows that frame.
  bool IsAncestor(HTREEITEM item, HTREEITEM candidate);
  HTREEITEM CurrentDragItem();

  // Pre-order helpers behind the public recursive operations.
  struct SaveContext {
    HTREEITEM firstVisible = nullptr;
    HTREEITEM selected = nullptr;
  };
  void SaveChildren(ExpansionList& list, const SaveContext& context, HTREEITEM item, bool shown);
  void SaveOne(ExpansionList& list, const SaveContext& context, HTREEITEM item, bool shown);
  // The first record that matches the item (one of its own kind only,
  // ExpansionRecord.h) is applied to it: expand and/or select.
  // counterparts[i] receives the new item that took record i.
  void RestoreChildren(const ExpansionList& list, HTREEITEM item,
                       std::vector<HTREEITEM>& counterparts);
  void RestoreOne(const ExpansionList& list, HTREEITEM item, ItemKind kind,
                  std::vector<HTREEITEM>& counterparts);
  // Where the view goes after a rebuild: the item at its top, and the
  // selection to keep in view (null: none).
  struct ViewPlacement {
    HTREEITEM top = nullptr;
    HTREEITEM keepInView = nullptr;
  };
  // Expansion and selection from the records on a tree just built; returns
  // where the view is to go.
  ViewPlacement RestoreView(const ExpansionList& list);
  // Scrolls there; needs redrawing on, for the item geometry.
  void PlaceView(const ViewPlacement& view);
  // The forms of the record and the restore for a tree the last build made
  // (BuiltItemsValid): no item is read back from the control.
  void SaveBuilt(ExpansionList& list);
  void RestoreBuilt(const ExpansionList& list, std::vector<HTREEITEM>& counterparts);
  // The item to bring to the top of the view after a restore (see
  // TreeRefresh.cpp); the root when no record names one.
  HTREEITEM TopOfView(const ExpansionList& list, const std::vector<HTREEITEM>& counterparts);
  // Every ancestor of the item is expanded.
  bool IsOnALine(HTREEITEM item);
  // The item on a line lies at least partly inside the client area.
  bool IsInView(HTREEITEM item);

  DECLARE_MESSAGE_MAP()
};
