// treectrl.cpp: one TVM_ message per member.
#include "treectrl.h"

#include "imagelist.h"
#include "internal.h"

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

// Turns member calls into messages to the tree-view control, which keeps the items itself; no copy
// of them is held here. The item getters and setters fill a TVITEMW, whose mask tells the control
// which fields count, and pass it through GetItem or SetItem. Text is converted between UTF-8 and
// UTF-16 on the way. CreateDragImage goes further: when the control returns a list without an
// image, DrawDragImage paints the item into a new one.
BEGIN_MESSAGE_MAP(CTreeCtrl, CWnd)
END_MESSAGE_MAP()

namespace {

LPARAM ItemParam(HTREEITEM item) { return reinterpret_cast<LPARAM>(item); }

}  // namespace

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // The SysTreeView32 window class has to be registered before a window of it can be created.
  classlib_internal::InitCommonControlsOnce();
  return CreateEx(0, "SysTreeView32", nullptr, style, rect, parent, id);
}

UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }

HIMAGELIST CTreeCtrl::GetImageList(int which) const {
  return reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(which)));
}
HIMAGELIST CTreeCtrl::SetImageList(CImageList* list, int which) {
  // A null wrapper is sent as a null handle, which removes the tree's list of that kind.
  return SetImageList(list ? list->m_hImageList : nullptr, which);
}
HIMAGELIST CTreeCtrl::SetImageList(HIMAGELIST list, int which) {
  return reinterpret_cast<HIMAGELIST>(
      SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(list)));
}

// Parents, children, siblings, the caret and the drop highlight are read through this one message.
// The code picks the relation, and null comes back when there is no such item, which is how a walk
// over siblings ends.
HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM item, UINT code) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, ItemParam(item)));
}
HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(nullptr, TVGN_DROPHILITE); }

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
  if (item == nullptr) return FALSE;
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
  tv.hItem = item;
  // cChildren may be non-zero before a child has been inserted, so this can be TRUE while
  // GetChildItem returns null.
  return GetItem(&tv) && tv.cChildren != 0;
}

BOOL CTreeCtrl::GetItem(TVITEMW* item) const {
  return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}
BOOL CTreeCtrl::SetItem(TVITEMW* item) {
  return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item)));
}

BOOL CTreeCtrl::SetItem(HTREEITEM item, UINT mask, const char* text, int image, int selectedImage,
                        UINT state, UINT stateMask, LPARAM lParam) {
  // This string must live until SetItem returns, since tv.pszText points into it. Null text
  // becomes an empty string, which matters only when mask has TVIF_TEXT.
  std::wstring wide = Utf8ToWide(text ? text : "");
  TVITEMW tv{};
  tv.hItem = item;
  tv.mask = mask;
  tv.pszText = wide.data();
  tv.iImage = image;
  tv.iSelectedImage = selectedImage;
  tv.state = state;
  tv.stateMask = stateMask;
  tv.lParam = lParam;
  return SetItem(&tv);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
  if (!item) return CString();
  // Grow the buffer until the text fits with room to spare.
  for (size_t size = 256; size <= (size_t{1} << 20); size *= 4) {
    std::wstring buffer(size, L'\0');
    TVITEMW tv{};
    tv.hItem = item;
    tv.mask = TVIF_TEXT;
    tv.pszText = buffer.data();
    tv.cchTextMax = static_cast<int>(size);
    if (!GetItem(&tv)) return CString();
    // Read through tv.pszText rather than buffer, because the control may point it at text of its
    // own instead of filling the buffer.
    const size_t len = wcsnlen(tv.pszText, size);
    // A text that fills the buffer may have been cut. With size 256, a length of 254 is accepted,
    // but 255 gives 256 < 256, so the loop tries again with 1024.
    if (len + 1 < size) return CString(WideToUtf8(std::wstring_view(tv.pszText, len)));
  }
  // Reached when the text did not fit even the last size, 1048576 characters. The caller gets an
  // empty string, just as for a failed query.
  return CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, const char* text) {
  return SetItem(item, TVIF_TEXT, text, 0, 0, 0, 0, 0);
}

// A result of 0 is ambiguous: the item was null, the query failed, or 0 is the value stored.
DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
  TVITEMW tv{};
  tv.hItem = item;
  tv.mask = TVIF_PARAM;
  if (!item || !GetItem(&tv)) return 0;
  return static_cast<DWORD_PTR>(tv.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
  return SetItem(item, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(data));
}

// Both outputs keep their old values when FALSE is returned, so a caller that ignores the result
// must set them beforehand.
BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
  TVITEMW tv{};
  tv.hItem = item;
  tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  if (!item || !GetItem(&tv)) return FALSE;
  image = tv.iImage;
  selectedImage = tv.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
  return SetItem(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, image, selectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const {
  return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), stateMask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT stateMask) {
  return SetItem(item, TVIF_STATE, nullptr, 0, 0, state, stateMask, 0);
}

// A TRUE textOnly narrows the rectangle to the label; otherwise it spans the whole line. The
// control also answers FALSE for an item that is not visible, such as one under a collapsed
// parent, and rect then holds no usable coordinates.
BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
  if (!rect) return FALSE;
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  std::memcpy(rect, &item, sizeof item);
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(textOnly), reinterpret_cast<LPARAM>(rect)));
}

HTREEITEM CTreeCtrl::InsertItem(TVINSERTSTRUCTW* insert) {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after) {
  std::wstring wide = Utf8ToWide(text ? text : "");
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = mask;
  insert.item.pszText = wide.data();
  insert.item.iImage = image;
  insert.item.iSelectedImage = selectedImage;
  insert.item.state = state;
  insert.item.stateMask = stateMask;
  insert.item.lParam = lParam;
  return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(const char* text, HTREEITEM parent, HTREEITEM after) {
  return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, ItemParam(item)));
}
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
  return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, ItemParam(item)));
}
BOOL CTreeCtrl::Select(HTREEITEM item, UINT code) {
  return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, ItemParam(item)));
}
BOOL CTreeCtrl::SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item) { return Select(item, TVGN_DROPHILITE); }
BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
BOOL CTreeCtrl::EnsureVisible(HTREEITEM item) {
  return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, ItemParam(item)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
  TVHITTESTINFO info{};
  info.pt = point;
  // This call fills info.flags, so it has to come before they are copied out. They tell where the
  // point fell even when the item is null.
  HTREEITEM item = HitTest(&info);
  if (flags) *flags = info.flags;
  return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const {
  return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}

namespace {

// Each GDI resource the drawing takes has one owner, which gives it back on
// every path.
struct WindowDC {
  explicit WindowDC(HWND wnd) : wnd(wnd), dc(::GetDC(wnd)) {}
  ~WindowDC() {
    if (dc) ::ReleaseDC(wnd, dc);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HWND wnd;
  HDC dc;
};

// Keeps an object selected into a DC for one scope, then puts the previous one back. A bitmap must
// be out of the DC before it is deleted or added to an image list.
struct Selection {
  Selection(HDC dc, HGDIOBJ object) : dc(dc), previous(::SelectObject(dc, object)) {}
  ~Selection() { ::SelectObject(dc, previous); }
  Selection(const Selection&) = delete;
  Selection& operator=(const Selection&) = delete;
  HDC dc;
  HGDIOBJ previous;
};

// A DC from CreateCompatibleDC is deleted, while one from GetDC is released, hence the separate
// owners.
struct DeleteMemoryDC {
  void operator()(HDC dc) const { ::DeleteDC(dc); }
};
struct DeleteBitmap {
  void operator()(HBITMAP bitmap) const { ::DeleteObject(bitmap); }
};
struct DestroyImageList {
  void operator()(HIMAGELIST list) const { ::ImageList_Destroy(list); }
};
using MemoryDC = std::unique_ptr<std::remove_pointer_t<HDC>, DeleteMemoryDC>;
using Bitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, DeleteBitmap>;
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, DestroyImageList>;

// Wine 8 answers TVM_CREATEDRAGIMAGE with a list of the right size but no
// image in it, so the drag would show nothing. Draw the item as the control
// would (its image, then its text) into a list of our own.
HIMAGELIST DrawDragImage(HWND tree, HTREEITEM item, HIMAGELIST empty) {
  int cx = 0, cy = 0;
  // The list from the control serves only to give the size of the new one; it stays the caller's
  // to destroy.
  if (!::ImageList_GetIconSize(empty, &cx, &cy) || cx <= 0 || cy <= 0) return nullptr;
  ImageList list(::ImageList_Create(cx, cy, ILC_COLOR24, 1, 0));
  if (!list) return nullptr;
  MemoryDC dc;
  Bitmap bitmap;
  {
    const WindowDC screen(tree);
    dc.reset(::CreateCompatibleDC(screen.dc));
    // Made from the tree's DC, because a new memory DC holds a one-pixel monochrome bitmap, and a
    // bitmap compatible with that would be monochrome too.
    bitmap.reset(::CreateCompatibleBitmap(screen.dc, cx, cy));
  }
  if (!dc || !bitmap) return nullptr;
  {
    const Selection drawInto(dc.get(), bitmap.get());
    RECT all{0, 0, cx, cy};
    ::FillRect(dc.get(), &all, ::GetSysColorBrush(COLOR_WINDOW));
    int textLeft = 0;
    // This list still belongs to the tree, so it is not put into an ImageList owner, which would
    // destroy it.
    auto normal = reinterpret_cast<HIMAGELIST>(::SendMessageW(tree, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    TVITEMW tv{};
    wchar_t text[260] = {};
    tv.hItem = item;
    tv.mask = TVIF_IMAGE | TVIF_TEXT;
    tv.pszText = text;
    // Room for 259 characters and the terminator; a longer label is cut in the drag image.
    tv.cchTextMax = 260;
    ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    if (normal) {
      int iconCx = 0, iconCy = 0;
      ::ImageList_GetIconSize(normal, &iconCx, &iconCy);
      ::ImageList_Draw(normal, tv.iImage, dc.get(), 0, 0, ILD_NORMAL);
      textLeft = iconCx;
    }
    const Selection font(dc.get(), reinterpret_cast<HFONT>(::SendMessageW(tree, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc.get(), TRANSPARENT);
    ::SetTextColor(dc.get(), ::GetSysColor(COLOR_WINDOWTEXT));
    // The text starts two pixels after the icon: at 18 with icons 16 wide, or at 2 when the tree
    // has no normal list.
    RECT textRect{textLeft + 2, 0, cx, cy};
    ::DrawTextW(dc.get(), text, -1, &textRect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  // The bitmap is added once no longer selected into the DC.
  if (::ImageList_Add(list.get(), bitmap.get(), nullptr) != 0) return nullptr;
  // Ownership passes to the caller here; the early returns above let the owner destroy the list.
  return list.release();
}

}  // namespace

std::unique_ptr<CImageList> CTreeCtrl::CreateDragImage(HTREEITEM item) {
  auto list = reinterpret_cast<HIMAGELIST>(SendMessage(TVM_CREATEDRAGIMAGE, 0, ItemParam(item)));
  if (!list) return nullptr;
  if (::ImageList_GetImageCount(list) == 0) {
    // The drawing must come before the control's list is destroyed, since it reads the icon size
    // from that list.
    HIMAGELIST drawn = DrawDragImage(m_hWnd, item, list);
    ::ImageList_Destroy(list);
    if (!drawn) return nullptr;
    list = drawn;
  }
  auto owner = std::make_unique<CImageList>();
  owner->Attach(list);
  return owner;
}
