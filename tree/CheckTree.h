// CheckTree.h: a tree-view with a check box in front of every item.
//
// The box is the item's normal image, from the class's own four-image list
// (bitmap 134): an image index is a CheckState. The derived class keeps each
// item's state and answers GetCheckState; it inserts its items with
// kCheckFromState as image and selected image, and the tree-view then asks
// for the box (TVN_GETDISPINFO) whenever it draws an item or is asked for the
// item's image, and gets the derived class's answer. A state that changes
// therefore costs no message to the item: the derived class only has the tree
// repainted.
//
// The rules of every check tree are the functions below the class: what a
// toggle makes of a state (ToggledState), and the state a parent takes from
// its children (ParentState). A click on a box, or Space on the selected
// item, asks the derived class to toggle (ToggleCheck); the class knows
// nothing of frames.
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
  // Populate.
  void InitCheckTree();

  // The image and selected image the derived class inserts its items with.
  static constexpr int kCheckFromState = I_IMAGECALLBACK;

  // The item's check state; kNoCheckState for no item or an unknown one.
  virtual int GetCheckState(HTREEITEM item) const = 0;
  // The item and its subtree take ToggledState of the item's state, and the
  // parents follow their children; the boxes are drawn anew.
  virtual void ToggleCheck(HTREEITEM item) = 0;
  // Fills the tree from the model. The result is not used by InitCheckTree.
  virtual bool Populate() = 0;

 protected:
  // A click on the check image toggles it and nothing else (no selection, no
  // drag); every other click gets the control's default processing.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  // Space toggles the selected item; every other key is the control's.
  afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
  // The tree-view asks for an item's box.
  afx_msg void OnGetDispInfo(NMHDR* header, LRESULT* result);
  // The tree-view draws a drag image without asking for the item's image:
  // the box is given to the item for the while.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  CImageList m_checkImages;

  DECLARE_MESSAGE_MAP()
};

// Checked -> Unchecked; PartlyChecked, Unchecked -> Checked; anything else
// (Excluded) stays.
constexpr int ToggledState(int state) {
  if (state == Checked) return Unchecked;
  if (state == PartlyChecked || state == Unchecked) return Checked;
  return state;
}

// A parent's state from its children's, given one by one in tree order: all
// non-excluded children alike give that state, any two different ones give
// PartlyChecked, only excluded children give Excluded.
class ParentState {
 public:
  constexpr void Add(int child) {
    if (!m_any || m_state == Excluded) {
      m_state = child;
      m_any = true;
    } else if (m_state != child && child != Excluded) {
      m_state = PartlyChecked;
    }
  }
  // withoutChildren: the state of a parent that has none.
  constexpr int Get(int withoutChildren) const { return m_any ? m_state : withoutChildren; }

 private:
  bool m_any = false;
  int m_state = Checked;
};
