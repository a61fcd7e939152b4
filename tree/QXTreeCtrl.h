// QXTreeCtrl.h: the frame tree of the add-on's dialog (control 1000).
//
// Every frame of the host's layout is a leaf under one root, "All Frames",
// optionally gathered under group items by the grouping mode, sorted by name
// or by drawing order, its check box telling whether the frame is shown. The
// owner's filter by name (TreeFilter.h) narrows the tree to the frames whose
// name contains its text and the groups that hold them; what the tree lists
// is what every command, check box and tip acts on.
//
// The control is a view of the add-on's own model of the tree (TreeModel.h):
// the model holds every item's kind, text, frame, parent and check state, and
// the control is told only what the user must see change. Item conventions
// the whole tree relies on:
//   - one top-level item, the root "All Frames", item data 0;
//   - group items under the root, text = group label, item data 0, each with
//     at least one leaf;
//   - one leaf per frame, text = frame name, item data = the frame's UniqueID
//     (all 64 bits); leaves have no children.
// What an item is comes from the model (GetItemKind and the queries beside
// it), never from a message to the control; the root is a group even when the
// layout has no frames (IsGroupItem). Check boxes are drawn from the model's
// states (CheckTree.h).
//
// The class is declared whole here; its members are defined by area:
//   QXTreeCtrl.cpp          construction, message map, PreCreateWindow, Populate
//   TreeBuild.cpp           BuildTree, reading the layout, group labels
//   TreeFilter.cpp          the filter by name applied to the frames read
//   TreeRefresh.cpp         RefreshTree: the model's changes sent to the control
//   TreeViewState.cpp       expansion, selection and the top of the view kept
//                           across refreshes and dialog windows; bold marks
//   TreeSelection.cpp       the model's answers about items, the selection
//   TreeMultiSelect.cpp     several items selected: clicks, keys, drawing
//   TreeCheckStates.cpp     check boxes: toggles and the host's truth
//   TreeDrag.cpp            drag mechanics
//   TreeDrop.cpp            drop rules and the frame look-ups they use
//   TreeMenus.cpp           context menus and the grouping commands
//   TreeCommands.cpp        the menus' commands, handed the selection's frames
//   TreeShortcuts.cpp       keyboard and mouse shortcuts
//   TreeDetailTips.cpp      an item's details as its info tip
#pragma once

#include "CheckTree.h"
#include "DropRules.h"
#include "ExpansionRecord.h"
#include "FrameTreeOwner.h"
#include "HostGuards.h"
#include "TreeModel.h"
#include "TreeTypes.h"

#include <qvx.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PriorView;
namespace commands {
struct CommandResult;
struct DropFrames;
enum class Subject;
}

class CQXTreeCtrl : public CCheckTree {
 public:
  CQXTreeCtrl();
  ~CQXTreeCtrl() override;

  // The window that holds the saved view state and the sort order; not owned.
  void SetOwner(CFrameTreeOwner* owner) { m_owner = owner; }

  // ---- One tree window for every dialog window (QXTreeCtrl.cpp) ------------
  // Building a tree anew costs much in a large layout, and so does deleting
  // its items (Wine's tree-view takes time growing with the square of their
  // number), so the tree keeps one window of its own across dialog windows.
  // The tree-view sends its notifications to the window it was made in, for
  // good: it is made in a hidden window of the tree's, which hands them back
  // to the tree as a dialog does (the dialog handles none of the tree's
  // notifications itself). Its tooltip belongs to the dialog while the tree
  // stands in it, and to the hidden window while the tree waits there. The
  // tree's window goes with the tree object, before its hidden window.

  // Puts the tree in the place of `control`, the dialog template's tree: the
  // tree's window (made at the first call, with the control's styles, text and
  // identifier) takes over the control's place, size, tab order and font, and
  // the control goes. True when the window came back from an earlier dialog
  // window with its items and view; false for a new window, or when no window
  // could be made (the control then stays).
  bool TakePlaceOf(HWND control);
  // The dialog window closes: the tree leaves it for its hidden window, with
  // its items and view (a drag ends, a tip goes). False when the tree's window
  // is the dialog's own and goes with it.
  bool LeaveDialog();
  // The tree's own window waits, hidden, for the next dialog window.
  bool IsWaiting() const;
  GroupingMode GetGroupingMode() const { return m_groupingMode; }

  // A group: the root, which holds every frame there is (none in an empty
  // layout), or a group item. Every other item is a frame leaf.
  bool IsGroupItem(HTREEITEM item) const;

  // ---- Population (TreeBuild.cpp) ----------------------------------------

  // Calls BuildTree.
  bool Populate() override;
  // Builds the whole tree anew from the host, under the host lock. A host
  // failure leaves the root with the frames read before it, marked as not up
  // to date, tries again later (RefreshLater) and goes on to the caller.
  // Otherwise true.
  bool BuildTree();

  // ---- Refresh and view state (TreeRefresh.cpp, TreeViewState.cpp) --------

  // Brings the tree up to date with the host and marks the active frame in
  // bold. keepSaved: a new tree with the owner's saved view (SaveExpansionState
  // of the last close) applied. Otherwise the tree keeps its expansion, its
  // selection and the top of its view, exactly as a new tree with the view
  // recorded just before would: the control is sent only the items that
  // changed, or, for a new grouping or sort order or changes to much of the
  // tree, built anew. A host failure keeps the tree as it was, marked as not
  // up to date, tries again later (RefreshLater) and goes on to the caller.
  // Otherwise true.
  bool RefreshTree(bool keepSaved);
  // What RefreshTree(true) does after its build, for a tree that was just
  // built: the owner's saved view applied, the active frame in bold.
  void ApplySavedView();
  // A record of every item of the tree, in pre-order from the root.
  ExpansionList SaveExpansionState();
  // Bold for the active frame's leaf and its ancestors, nowhere else.
  void MarkActiveFrame();
  // A refresh of the whole tree at a later idle moment, for a change that
  // could not be shown now; later and later while it keeps failing.
  void RefreshLater();
  // Whether the tree shows what the host had at its last refresh (false after
  // a host failure, until a refresh succeeds).
  bool IsUpToDate() const { return m_upToDate; }
  // How many reads of the whole layout have succeeded in this tree object: a
  // change heard before the count last grew is shown already.
  uint64_t LayoutReads() const { return m_layoutReads; }
  // First item in pre-order from `item` (with no item: the whole tree) whose
  // item data equals value; found is null when there is none. From the model.
  bool FindItemByData(HTREEITEM item, HTREEITEM& found, QvxUniqueID value);

  // ---- The model's answers about items (TreeSelection.cpp) ----------------
  // None sends a message to the control or calls the host. An item the tree
  // does not hold (null, or deleted) is no kind, has no frame, no parent and
  // no text, and holds no frames.

  std::optional<ItemKind> GetItemKind(HTREEITEM item) const;
  // A leaf's frame; 0 for the root and the groups.
  QvxUniqueID GetItemFrame(HTREEITEM item) const;
  // The item's parent; null for the root.
  HTREEITEM GetParentOf(HTREEITEM item) const;
  // The item's text: a frame's name, a group's label, the root's text.
  std::string GetItemLabel(HTREEITEM item) const;
  // The first frame listed at or below the item (a group's first frame); 0
  // when there is none.
  QvxUniqueID GetFirstFrame(HTREEITEM item) const;
  // The frames listed at or below the item, in tree order: every leaf of a
  // group or the root, the one frame of a leaf.
  std::vector<QvxUniqueID> GetFramesBelow(HTREEITEM item) const;
  // The leaf that lists the frame now (also after a refresh made it anew),
  // or null.
  HTREEITEM GetFrameLeaf(QvxUniqueID frame) const;

  // Item data of the selected item (the caret): the frame for a leaf, 0 for
  // a group.
  QvxUniqueID GetSelectedFrameId();
  // The frames of the selection in tree order, each once: every leaf below a
  // selected group, the one frame of a selected leaf, nothing without a
  // selection. With several items selected, the frames of all of them.
  std::vector<QvxUniqueID> GetSelectedFrameIds();

  // ---- Several items selected (TreeMultiSelect.cpp) --------------------------
  // Beside the tree-view's one selected item (its caret), the tree keeps a
  // selection of several items; the caret is always one of them. A group
  // counts as the frames it lists.

  // More than one item is selected.
  bool HasSeveralSelected() const { return !m_pickKeys.empty(); }
  // The item is selected: the caret, or one of several selected items.
  bool IsSelected(HTREEITEM item) const;
  // The selected items in tree order (the caret alone, or none, without
  // several).
  std::vector<HTREEITEM> GetSelectedItems() const;
  // Ctrl+click: the item joins the selection, or leaves it (the last selected
  // item stays). Shift+click: the items on lines from the last clicked item
  // to this one. Ctrl+A: every listed frame. Each moves the caret into the
  // selection; a selection of one is the tree-view's own.
  void TogglePicked(HTREEITEM item);
  void PickRangeTo(HTREEITEM item);
  void PickAllFrames();
  // Back to the tree-view's one selected item.
  void DropPicked();

  // ---- Check boxes (TreeCheckStates.cpp) ------------------------------------

  // The item's state in the model.
  int GetCheckState(HTREEITEM item) const override;
  // The item and its subtree take ToggledState of its state; the parents
  // follow. The host is not asked.
  void ToggleCheck(HTREEITEM item) override;
  // Sets the check states of the item's leaves (the item itself when it is a
  // leaf) to whether the host shows their frames now, in one host read, and
  // lets the parents follow.
  void ShowTrueCheckStates(HTREEITEM item);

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
  // The grouping alone, for a tree not built yet: its first build uses it (a
  // dialog opening with the grouping of the last run builds once).
  void PresetGroupingMode(GroupingMode mode) { m_groupingMode = mode; }

  // ---- Details at a glance (TreeDetailTips.cpp) ---------------------------

  // Makes the tree-view ask for info tips (TVS_INFOTIP) and, where its tooltip
  // holds no tool (the tree-view does not drive it), registers the tree's own
  // tool kDetailTipTool; Populate calls it for every new tree window.
  void EnableDetailTips();
  static constexpr UINT_PTR kDetailTipTool = 1;
  // The tip of the item under the pointer, asked of the parent as the
  // tree-view asks; the tool shrinks to that item while its tip shows.
  std::wstring DetailTipAtPointer();
  // The tip of an item: a frame's details, read from the host now without a
  // redraw of the host, or a group's frame counts, as the tree shows them;
  // empty for an item whose frame is no longer there.
  std::string GetItemDetails(HTREEITEM item);
  // After a change of the tree: a tip that shows and no longer says what its
  // item's tip would say now is taken down.
  void EndStaleTip();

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

  // Several selected (TreeMultiSelect.cpp): the tree-view's selection moved,
  // and the drawing of the extra selected items.
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);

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
  std::vector<QvxUniqueID> m_dragFrames;  // several selected frames dragged together; else empty
  GroupingMode m_groupingMode = GroupingMode::None;
  bool m_relaysToTips = false;  // the tree's own tool is in its tooltip

  CFrameTreeOwner* m_owner = nullptr;  // not owned

 private:
  friend class LiveView;

  // Shows what a command says, once its guards have ended (TreeCommands.cpp).
  void Tell(const commands::CommandResult& result);
  // Keeps a command that changed frames in the history under its menu text,
  // then tells the user what it says (TreeCommands.cpp).
  void Did(const char* name, const commands::CommandResult& result);
  // The selected leaf's frame as a list of one; with several items selected,
  // the frames of them all.
  std::vector<QvxUniqueID> SelectedFrame();
  // Subject::Selection with several items selected, else the menu's own.
  commands::Subject SubjectOf(commands::Subject menu) const;
  // Runs the show or hide that a toggled check box asks for (TreeShortcuts.cpp).
  void FollowCheckChange(HTREEITEM item, int before);
  // The drop (TreeDrop.cpp): whether candidate is an ancestor of item, and the
  // dragged frame's leaf in the tree as it is now, or null when the tree no
  // longer shows that frame.
  bool IsAncestor(HTREEITEM item, HTREEITEM candidate);
  HTREEITEM CurrentDragItem();
  // Where a drop of the dragged leaf (null: gone) on target happens.
  DropPlace PlaceOfDrop(HTREEITEM dragged, HTREEITEM target);
  // The drop of several frames dragged together on target.
  commands::CommandResult DropSeveral(HTREEITEM target, commands::DropFrames frames);

  // ---- Several selected (TreeMultiSelect.cpp) ------------------------------

  // What a selected item is, to find it again in a new model: a frame by its
  // identifier, a group by its label, the root by its kind.
  struct PickKey {
    ItemKind kind = ItemKind::Leaf;
    QvxUniqueID frame = 0;
    std::string text;
  };
  PickKey KeyOf(int32_t index) const;
  int32_t IndexOfKey(const PickKey& key) const;
  bool IsPicked(HTREEITEM item) const;
  // These items selected (by model index), the caret on `caret` when it is
  // one of them.
  void SetPicked(const std::vector<int32_t>& indices, HTREEITEM caret);
  // The keys found in the model again; fewer than two: none.
  void ReindexPicked();
  // The caret moved into the selection where it left it, and the selection
  // drawn again.
  void FollowPicked();
  // After a build or refresh: the selection of the items that stay.
  void AfterModelChange();
  // TVM_GETITEMSTATE and TVM_GETITEM, with TVIS_SELECTED for every selected
  // item.
  LRESULT WithPickedState(UINT message, WPARAM wParam, LPARAM lParam);
  // While one lives, the tree-view's selection changes without ending the
  // selection of several (the tree's own moves of the caret, refreshes).
  class KeepPicks {
   public:
    explicit KeepPicks(CQXTreeCtrl& tree);
    ~KeepPicks();
    KeepPicks(const KeepPicks&) = delete;
    KeepPicks& operator=(const KeepPicks&) = delete;

   private:
    CQXTreeCtrl& m_tree;
  };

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

  // ---- The model and the control's items (TreeBuild.cpp, TreeRefresh.cpp) --

  // The root's text while the tree may not be up to date.
  static constexpr std::string_view kNotUpToDateRootText = "All Frames (not up to date)";
  // The delays of the retries after a host failure, ms: the first, and the
  // longest, to which they double.
  static constexpr UINT kFirstRetryDelay = 250;
  static constexpr UINT kLastRetryDelay = 8000;
  // A refresh builds the tree anew when more than one item in kRebuildShare
  // (of the old and the new tree together) would be deleted or inserted.
  static constexpr int32_t kRebuildShare = 16;

  // The model's index of an item of the control, or -1.
  int32_t IndexOf(HTREEITEM item) const;
  HTREEITEM HandleOf(int32_t index) const { return m_handles[static_cast<size_t>(index)]; }
  // The control holds the model's items (this window was built from it).
  bool ShowsModel() const;

  // The layout as one walk read it, under the grouping and sort of the moment;
  // failure: the host call that failed, the frames before it read.
  struct LayoutRead {
    std::vector<FrameEntry> frames;
    std::exception_ptr failure;
    GroupingMode grouping = GroupingMode::None;
    SortMode sort = SortByFrameOrder;
    int total = 0;   // frames read
    int listed = 0;  // of them, the frames the owner's filter lists
  };
  LayoutRead ReadLayout();
  // The model of what was read; its root says so when the read failed.
  static TreeModel ModelOf(LayoutRead& read);
  // Up to date, or marked as not, retried later and the failure rethrown.
  void AfterRead(const LayoutRead& read);
  // The owner told how many frames the tree lists of how many were read.
  void TellCounts(const LayoutRead& read);
  // The items of the model and the leaf of the active frame and its
  // ancestors, leaf first; none for no active frame (0).
  static std::vector<int32_t> ActiveChain(const TreeModel& model, QvxUniqueID active);
  // Every item of the control replaced by the model's (redrawing is the
  // caller's); the active frame's items inserted bold.
  void ShowNewTree(TreeModel model, const LayoutRead& read, QvxUniqueID active);
  // The model becomes the one the control shows, with these items.
  void Adopt(TreeModel model, std::vector<HTREEITEM> handles, const LayoutRead& read);

  // How the control's items become the items of a new model (TreeRefresh.cpp).
  struct TreeChanges {
    std::vector<int32_t> keptFrom;  // by new item: the prior item it stays as, or -1 (new)
    std::vector<bool> keptPrior;    // by prior item: it stays
    std::vector<int32_t> removed;   // prior items deleted, each with its subtree
    int32_t count = 0;              // items deleted and inserted
    bool boxes = false;             // a kept item's check state changes
    bool rootText = false;          // the root's text changes
  };
  static TreeChanges CompareModels(const TreeModel& prior, const TreeModel& next);
  void ShowChanges(TreeModel next, const TreeChanges& changes, const LayoutRead& read,
                   QvxUniqueID active);
  void InsertNewItems(const TreeModel& next, const TreeChanges& changes,
                      std::vector<HTREEITEM>& handles, QvxUniqueID active);
  HTREEITEM KeptOrNull(const TreeChanges& changes, int32_t index) const;
  // The check boxes drawn again from the model.
  void RedrawBoxes();

  static void CALLBACK OnRetryTimer(HWND window, UINT message, UINT_PTR timer, DWORD time);
  void StopRetrying();

  // ---- The view carried over (TreeViewState.cpp, PriorView.h) -------------

  // The tree as it stands, to carry its view over to the next.
  std::unique_ptr<PriorView> LiveView() const;
  struct ViewPlan {
    std::vector<int32_t> expand;  // items to expand
    int32_t select = -1;          // the item to select; -1: none
    int32_t top = 0;              // the item at the top of the view
    bool keepSelectionInView = false;
  };
  // The view of the tree of `next`, from the prior view; keptFrom: the prior
  // item each new item stays as (-1: inserted anew). Made before the control
  // changes.
  static ViewPlan PlanView(PriorView& prior, const TreeModel& next,
                           const std::vector<int32_t>& keptFrom);
  // Once the control holds the new items: the expansions and the selection,
  // redrawing off or on; then the top of the view, redrawing on.
  void ApplyExpansionAndSelection(const ViewPlan& plan);
  void PlaceView(const ViewPlan& plan);
  // The item at the top of the view, or as near as the end of the tree lets.
  void ScrollToTop(HTREEITEM top);
  void MarkActiveFrame(QvxUniqueID active);
  // The item on a line lies at least partly inside the client area.
  bool IsInView(HTREEITEM item) const;

  TreeModel m_model;
  std::vector<HTREEITEM> m_handles;                  // the control's item of each model item
  std::unordered_map<HTREEITEM, int32_t> m_indexOf;  // and back
  HWND m_modelWindow = nullptr;                      // the window those items are in
  GroupingMode m_modelGrouping = GroupingMode::None;  // what the model was built under
  SortMode m_modelSort = SortByFrameOrder;
  std::vector<HTREEITEM> m_boldItems;  // the items the tree made bold
  bool m_upToDate = true;
  uint64_t m_layoutReads = 0;
  UINT_PTR m_retryTimer = 0;
  UINT m_retryDelay = kFirstRetryDelay;
  // Several selected: their keys in tree order (empty: the tree-view's one
  // selection), by model index whether selected, the last clicked item (the
  // start of a Shift+click range), and the KeepPicks alive.
  std::vector<PickKey> m_pickKeys;
  std::vector<bool> m_pickedAt;
  std::optional<PickKey> m_anchor;
  int m_keepPicks = 0;
  // The last tip given, for EndStaleTip.
  HTREEITEM m_tipItem = nullptr;
  std::string m_tipText;
  // The hidden window the tree's own window is made in and waits in, and
  // that window.
  CWnd m_home;
  HWND m_ownWindow = nullptr;

  DECLARE_MESSAGE_MAP()
};
