// CheckTree.h: a tree-view with a check box in front of every item.
//
// The box is the item's normal image (not a state image): the class attaches
// its own four-image list (bitmap 134) and reads an item's image index as its
// CheckState. Parents follow their children: all non-excluded children alike
// give that state, any two different ones give PartlyChecked, only excluded
// children give Excluded. The class knows nothing of frames; a derived class
// fills the tree through Populate and turns changed boxes into actions.
#pragma once

#include "TreeTypes.h"

#include <classlib/treectrl.h>
#include <classlib/imagelist.h>

class CCheckTree : public CTreeCtrl {
 public:
  CCheckTree();
  ~CCheckTree() override;

  // Called each time the tree window has been created: makes the image list
  // once, attaches it unless the tree already has a normal image list, then
  // Populate and RecomputeCheckStates.
  void InitCheckTree();

  // The item's image index; kNoCheckState (255) for no item.
  int GetCheckState(HTREEITEM item) const;
  // Sets image and selected image of the item and its whole subtree; with no
  // item, of every top-level item and its subtree.
  void SetCheckStateRecursive(HTREEITEM item, int state);
  // Checked -> Unchecked; PartlyChecked, Unchecked -> Checked; anything else
  // keeps its state. Applies to the subtree, then recomputes every parent.
  void ToggleCheck(HTREEITEM item);
  // Settles the parents of the sibling chain that starts at `first`, bottom-up.
  void RecomputeCheckStates(HTREEITEM first);

  // Fills the tree from the model. The result is not used by InitCheckTree.
  virtual bool Populate() = 0;

 protected:
  // A click on the check image toggles it and nothing else (no selection, no
  // drag); every other click gets the control's default processing.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  // Space toggles the selected item; every other key is the control's.
  afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);

  CImageList m_checkImages;

  DECLARE_MESSAGE_MAP()
};
