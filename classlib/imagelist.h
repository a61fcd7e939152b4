// imagelist.h: CImageList, the owning wrapper of an HIMAGELIST, and the drag
// image calls.
//
// Move-only. An attached list is destroyed by DeleteImageList and by the
// destructor; Detach gives it up.
#pragma once

#include "classlib_api.h"
#include "geometry.h"

#include <windows.h>
#include <commctrl.h>

class CWnd;

class CLASSLIB_API CImageList {
 public:
  CImageList() noexcept = default;
  ~CImageList();
  CImageList(CImageList&& other) noexcept : m_hImageList(other.Detach()) {}
  CImageList& operator=(CImageList&& other) noexcept;
  CImageList(const CImageList&) = delete;
  CImageList& operator=(const CImageList&) = delete;

  // From bitmap resource bitmapId of the current module state, images cx wide,
  // mask colour mask. FALSE (and nothing attached) when it cannot be loaded or
  // a list is already attached.
  BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const noexcept { return m_hImageList; }
  operator HIMAGELIST() const noexcept { return m_hImageList; }

  BOOL Attach(HIMAGELIST list);  // FALSE when one is attached already
  HIMAGELIST Detach() noexcept;
  BOOL DeleteImageList();
  int GetImageCount() const;

  // ImageList_BeginDrag / DragEnter / DragMove / DragShowNolock / DragLeave /
  // EndDrag. Points are relative to the window's top-left corner (not the
  // client area), as the drag image calls expect.
  BOOL BeginDrag(int image, CPoint hotSpot);
  static BOOL DragEnter(CWnd* lockWnd, CPoint point);
  static BOOL DragMove(CPoint point);
  static BOOL DragShowNolock(BOOL show);
  static BOOL DragLeave(CWnd* lockWnd);
  static void EndDrag();
};
