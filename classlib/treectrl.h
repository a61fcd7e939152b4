// treectrl.h: CTreeCtrl, the wrapper of a tree-view control ("SysTreeView32").
//
// It holds its HWND and nothing else: each member sends one TVM_ message and
// returns what the control answers. Texts are UTF-8; items are HTREEITEM.
// Bind it to a dialog's tree with DDX_Control, or create one with Create.
#pragma once

#include "classlib_api.h"
#include "cstring.h"
#include "imagelist.h"
#include "wnd.h"

#include <windows.h>
#include <commctrl.h>

#include <memory>

class CLASSLIB_API CTreeCtrl : public CWnd {
 public:
  CTreeCtrl() noexcept = default;

  // Creates the control as a child of parent; PreCreateWindow sees (and may
  // change) the style first.
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

  // --- Attributes ---
  UINT GetCount() const;
  UINT GetVisibleCount() const;
  HIMAGELIST GetImageList(int which) const;                 // TVSIL_NORMAL, TVSIL_STATE
  HIMAGELIST SetImageList(CImageList* list, int which);     // returns the previous list
  HIMAGELIST SetImageList(HIMAGELIST list, int which);

  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;   // TVGN_*
  HTREEITEM GetRootItem() const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;                        // the caret
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetDropHilightItem() const;
  // Whether the item has children as the tree-view counts them (TVIF_CHILDREN):
  // a child item in the tree, or the item's own word that it has some (an item
  // whose children are inserted when it first opens).
  BOOL ItemHasChildren(HTREEITEM item) const;

  BOOL GetItem(TVITEMW* item) const;
  BOOL SetItem(TVITEMW* item);
  // The familiar long form: only the members named by mask are set.
  BOOL SetItem(HTREEITEM item, UINT mask, const char* text, int image, int selectedImage,
               UINT state, UINT stateMask, LPARAM lParam);
  CString GetItemText(HTREEITEM item) const;  // empty for a null item
  BOOL SetItemText(HTREEITEM item, const char* text);
  DWORD_PTR GetItemData(HTREEITEM item) const;  // all 64 bits; 0 for a null item
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
  UINT GetItemState(HTREEITEM item, UINT stateMask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT stateMask);
  BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;

  // --- Operations ---
  HTREEITEM InsertItem(TVINSERTSTRUCTW* insert);
  HTREEITEM InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                       UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after);
  HTREEITEM InsertItem(const char* text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);  // TVI_ROOT deletes every item
  BOOL DeleteAllItems();
  BOOL Expand(HTREEITEM item, UINT code);  // TVE_EXPAND, TVE_COLLAPSE, TVE_TOGGLE
  BOOL Select(HTREEITEM item, UINT code);  // TVGN_CARET, TVGN_DROPHILITE, TVGN_FIRSTVISIBLE
  BOOL SelectItem(HTREEITEM item);
  BOOL SelectDropTarget(HTREEITEM item);   // null clears the highlight
  BOOL SelectSetFirstVisible(HTREEITEM item);
  BOOL EnsureVisible(HTREEITEM item);
  HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;  // client coordinates
  HTREEITEM HitTest(TVHITTESTINFO* info) const;
  // A new image list, or null. Holds one image: the item's image and text.
  // The control makes one only when a normal image list is attached.
  std::unique_ptr<CImageList> CreateDragImage(HTREEITEM item);

  DECLARE_MESSAGE_MAP()
};
