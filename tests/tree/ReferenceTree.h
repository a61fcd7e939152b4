// ReferenceTree.h: the frame tree's build and refresh as they were before
// they were made linear, kept as the reference that the equivalence tests
// compare the tree's own code with.
//
// The build asks IsFrameShown once per leaf and settles the check images
// afterwards; the record reads every item back from the control; the restore
// compares every item with every record; the bold marks are cleared item by
// item and the active leaf searched by a walk. Its view rules (records match
// items of their kind, the top of the view, the selection in view) are those
// the tree has now.
#pragma once

#include "QXTreeCtrl.h"

#include <vector>

class ReferenceTree : public CQXTreeCtrl {
 public:
  void Group(GroupingMode mode) { m_groupingMode = mode; }

  bool Populate() override { return ReferenceBuild(); }
  bool ReferenceBuild();
  bool ReferenceRefresh(bool keepSaved);
  ExpansionList ReferenceSave();
  void ReferenceMarkActiveFrame();

 private:
  char* ReferenceGroupLabel();
  struct Context {
    HTREEITEM firstVisible;
    HTREEITEM selected;
  };
  void SaveChildrenRef(ExpansionList& list, const Context& context, HTREEITEM item, bool shown);
  void SaveOneRef(ExpansionList& list, const Context& context, HTREEITEM item, bool shown);
  void RestoreChildrenRef(const ExpansionList& list, HTREEITEM item,
                          std::vector<HTREEITEM>& counterparts);
  void RestoreOneRef(const ExpansionList& list, HTREEITEM item, ItemKind kind,
                     std::vector<HTREEITEM>& counterparts);
  HTREEITEM TopOfViewRef(const ExpansionList& list, const std::vector<HTREEITEM>& counterparts);
  bool OnALine(HTREEITEM item);
  bool InView(HTREEITEM item);
};

// The tree derived only to set its grouping without a refresh.
class GroupableTree : public CQXTreeCtrl {
 public:
  void Group(GroupingMode mode) { m_groupingMode = mode; }
};
