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
// What an item is comes from the model (Items(), ShownItems.h), never from a
// message to the control; the root is a group even when the layout has no
// frames. Check boxes are drawn from the model's states (CheckTree.h).
//
// A tree of more than the deferral limit's items (the constructor's) defers
// the leaves of each group that has not been open: the group's item says it
// has children, and its leaves are inserted when it first opens, by the user,
// a drag resting on it, a refresh carrying the view over, or the selection of
// one of its frames. Until then the control holds no item for them.
//
// The control does the window work: building and refreshing the items, the
// view carried over, menus, shortcuts, the drag's messages and the drop's
// gathering. It hands every command the selection's frames (TreeCommands.cpp;
// the commands themselves are in commands/), and owns the parts that keep
// state of their own: the items shown (ShownItems.h), the drag (FrameDrag.h),
// the selection of several (MultiSelection.h) and the tips (DetailTips.h).
//
// The class is declared whole here; its members are defined by area:
//   QXTreeCtrl.cpp          construction, message map, PreCreateWindow, Populate
//   TreeBuild.cpp           BuildTree, reading the layout, group labels
//   TreeFilter.cpp          the filter by name applied to the frames read
//   TreeRefresh.cpp         RefreshTree: the model's changes sent to the control
//   TreeViewState.cpp       expansion, selection and the top of the view kept
//                           across refreshes and dialog windows; bold marks
//   TreeSelection.cpp       the selection's notifications and drawing, with
//                           MultiSelection.h
//   TreeCheckStates.cpp     check boxes: toggles and the host's truth
//   TreeDrag.cpp            drags, with FrameDrag.h
//   TreeDrop.cpp            drop rules and the frame look-ups they use
//   TreeMenus.cpp           context menus
//   TreeCommands.cpp        the menus' and shortcuts' commands, by menu
//                           identifier, handed the selection's frames
//   TreeShortcuts.cpp       keyboard and mouse shortcuts
//   TreeDetailTips.cpp      the window procedure; the tooltip's requests, with
//                           DetailTips.h
#pragma once

#include "CheckTree.h"
#include "DetailTips.h"
#include "DropRules.h"
#include "ExpansionRecord.h"
#include "FrameDrag.h"
#include "FrameTreeOwner.h"
#include "HostGuards.h"
#include "MultiSelection.h"
#include "ShownItems.h"
#include "TreeModel.h"
#include "TreeTypes.h"

#include <qvx.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class PriorView;
struct TreeChanges;
struct ViewPlan;
namespace commands {
struct CommandResult;
struct DropFrames;
}

class CQXTreeCtrl : public CCheckTree {
 public:
  // Trees of more items than this defer the leaves of groups not yet open.
  // Below it the tree-view's inserts and deletes of leaves nobody sees cost
  // a few milliseconds; at 10^5 items, seconds.
  static constexpr int32_t kDeferLeavesAbove = 5000;

  // dragTiming: how the tree's drags wait, scroll and expand (FrameDrag.h);
  // deferLeavesAbove: the deferral limit, in items of the tree.
  explicit CQXTreeCtrl(FrameDrag::Timing dragTiming = {}, int32_t deferLeavesAbove = kDeferLeavesAbove);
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
  // Whether the item shows its children.
  bool IsExpanded(HTREEITEM item);
  // Bold for the active frame's leaf and its ancestors, nowhere else.
  void MarkActiveFrame();
  // A refresh of the whole tree at a later idle moment, for a change that
  // could not be shown now; later and later while it keeps failing.
  void RefreshLater();
  // How many reads of the whole layout have succeeded in this tree object: a
  // change heard before the count last grew is shown already.
  uint64_t LayoutReads() const { return m_layoutReads; }

  // ---- The items and the selection (ShownItems.h, MultiSelection.h) ---------

  // What each item is, its frame, parent and text, the frames below it: from
  // the model, with no message to the control and no host call.
  const ShownItems& Items() const { return m_items; }
  // The leaf that lists the frame now (also after a refresh made it anew),
  // its group opened first when the leaf is deferred; null when the tree
  // lists no such frame.
  HTREEITEM ReachLeaf(QvxUniqueID frame);

  // The selected items and their frames; one item, the tree-view's caret, or
  // several (MultiSelection.h).
  const MultiSelection& Selection() const { return m_selection; }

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

  // ---- Grouping (TreeCommands.cpp) -------------------------------------------

  // m_groupingMode = mode, RefreshTree(false), then the owner's SyncSortButtons.
  void SetGroupingMode(GroupingMode mode);
  // The grouping alone, for a tree not built yet: its first build uses it (a
  // dialog opening with the grouping of the last run builds once).
  void PresetGroupingMode(GroupingMode mode) { m_groupingMode = mode; }

 protected:
  // ---- Message and command handlers ----------------------------------------

  // Context menus (TreeMenus.cpp).
  afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
  afx_msg void OnRclick(NMHDR* header, LRESULT* result);

  // Every command of the menus, the shortcuts and undo and redo, by its menu
  // identifier (TreeCommands.cpp).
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

  // A group opens for the first time: its deferred leaves are inserted
  // (TreeBuild.cpp).
  afx_msg void OnItemExpanding(NMHDR* header, LRESULT* result);

  // The selection (TreeSelection.cpp): the tree-view's caret moved, and the
  // drawing of several selected items.
  afx_msg void OnSelChanged(NMHDR* header, LRESULT* result);
  afx_msg void OnCustomDraw(NMHDR* header, LRESULT* result);

  // Details at a glance (TreeDetailTips.cpp, DetailTips.h): the tree-view's
  // request, and the requests of the tooltip's tool that the tree registers
  // itself.
  afx_msg void OnGetInfoTip(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailTipText(NMHDR* header, LRESULT* result);
  afx_msg void OnDetailTipPop(NMHDR* header, LRESULT* result);

  // Removes TVS_DISABLEDRAGDROP, so the tree always raises drag notifications.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
  // Hands the mouse messages to the tooltip when the tree registered its own
  // tool, and answers for several selected items (TreeDetailTips.cpp), then
  // dispatches as every window does.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  friend class LiveView;

  // The control's font, as a copy the tree keeps (QXTreeCtrl.cpp).
  void TakeFontOf(HWND control);
  // Runs the command of a menu item, a shortcut, undo or redo on the
  // selection; false for an identifier that is no command of the tree.
  bool RunCommand(UINT id);
  // Shows what a command says, once its guards have ended.
  void Tell(const commands::CommandResult& result);
  // Runs the show or hide that a toggled check box asks for (TreeShortcuts.cpp).
  void FollowCheckChange(HTREEITEM item, int before);
  // The drop (TreeDrop.cpp): a dragged frame's leaf in the model as it is
  // now, or -1 when the tree no longer lists that frame.
  int32_t DraggedLeaf(QvxUniqueID frame) const;
  // Where a drop of the dragged leaf (-1: gone) on target happens.
  DropPlace PlaceOfDrop(int32_t dragged, HTREEITEM target);
  // The drop of several frames dragged together on target.
  commands::CommandResult DropSeveral(HTREEITEM target, commands::DropFrames frames);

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

  // The delays of the retries after a host failure, ms: the first, and the
  // longest, to which they double.
  static constexpr UINT kFirstRetryDelay = 250;
  static constexpr UINT kLastRetryDelay = 8000;
  // A refresh builds the tree anew when more than one item in kRebuildShare
  // (of the old and the new tree together) would be deleted or inserted.
  static constexpr int32_t kRebuildShare = 16;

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
  // Whether a tree of the model defers the leaves of the groups it inserts.
  bool DefersLeaves(const TreeModel& model) const { return model.Size() > m_deferLeavesAbove; }
  // One item of the model inserted; a group whose leaves are deferred says
  // that it has children.
  HTREEITEM InsertModelItem(const TreeModel& model, int32_t index, HTREEITEM parent, HTREEITEM after,
                            bool bold, bool leavesDeferred);
  // The group's deferred leaves inserted, the active frame's bold.
  void InsertDeferredLeaves(int32_t group);

  // The control's items become those of `next` (TreeChanges.h).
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
  // Once the control holds the new items: the expansions and the selection,
  // redrawing off or on; then the top of the view, redrawing on.
  void ApplyExpansionAndSelection(const ViewPlan& plan);
  void PlaceView(const ViewPlan& plan);
  // The item at the top of the view, or as near as the end of the tree lets.
  void ScrollToTop(HTREEITEM top);
  void MarkActiveFrame(QvxUniqueID active);
  // The item on a line lies at least partly inside the client area.
  bool IsInView(HTREEITEM item) const;

  CFrameTreeOwner* m_owner = nullptr;  // not owned
  GroupingMode m_groupingMode = GroupingMode::None;
  // The model shown, then what works on it: the drag, the selection of
  // several, the tips (each refers to those before it).
  ShownItems m_items;
  FrameDrag m_drag;
  MultiSelection m_selection;
  DetailTips m_tips;
  std::vector<HTREEITEM> m_boldItems;  // the items the tree made bold
  QvxUniqueID m_boldFrame = 0;         // and the frame they were made bold for
  const int32_t m_deferLeavesAbove;
  uint64_t m_layoutReads = 0;
  UINT_PTR m_retryTimer = 0;
  UINT m_retryDelay = kFirstRetryDelay;
  // The hidden window the tree's own window is made in and waits in, and
  // that window.
  CWnd m_home;
  HWND m_ownWindow = nullptr;
  // The tree's copy of the dialog's font (TakeFontOf), and what it looks like;
  // deleted after the tree's window, which goes in the destructor's body.
  struct FontDelete {
    void operator()(HFONT font) const { ::DeleteObject(font); }
  };
  using FontHandle = std::unique_ptr<std::remove_pointer_t<HFONT>, FontDelete>;
  FontHandle m_font;
  LOGFONTW m_fontLook{};

  DECLARE_MESSAGE_MAP()
};
