// FrameTreeOwner.h: what the frame tree needs from the window that holds it.
//
// The tree's saved view state (its expansion records) must outlive the tree
// window, and the sort order is chosen by the owner's radio buttons, so both
// live in the owner: the add-on's dialog object, or a test's stand-in. The
// tree keeps a non-owning pointer, set by the owner with CQXTreeCtrl::SetOwner
// before the first build; without an owner the tree sorts by frame order and
// keeps no view state across refreshes.
//
// The filter by name is the owner's as well, as the sort order is: it outlives
// the tree window, and the owner's box sets it.
#pragma once

#include "ExpansionRecord.h"
#include "TreeTypes.h"

#include <string>

class CFrameTreeOwner {
 public:
  virtual ~CFrameTreeOwner() = default;

  // The saved expansion records (empty when there are none). RefreshTree
  // replaces them unless told to keep them.
  virtual ExpansionList& ExpansionState() = 0;

  // The current sort order (SortByFrameOrder until the user chooses).
  virtual SortMode GetSortMode() const = 0;
  // Enables both sort radio buttons and checks the one of the current order;
  // called after a grouping change.
  virtual void SyncSortButtons() = 0;

  // The filter by name (UTF-8; empty: every frame is listed), which the tree
  // applies at every build and refresh.
  virtual std::string GetFilterText() const { return {}; }
  // After each build or refresh: how many frames the tree lists, of how many
  // the layout has.
  virtual void ShowFilterCounts(int /*listed*/, int /*total*/) {}
  // Ctrl+F in the tree: the keyboard focus to the filter box.
  virtual void FocusFilter() {}
};
