// CTreeCtrl: the wrappers against the real tree-view, creation through
// PreCreateWindow, and the tree's notifications reflected back to its object.
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Drives a real tree-view through its wrapper and checks both what the calls return and where the
// control's notifications end up. The fixture builds a parent window holding a tree with one
// expanded root and two children, and the tests start from those three items. Mouse tests send or
// post button messages at a point taken from an item's text rectangle, pump the queue, then read
// the logs that the tree and the parent keep. A notification goes to the tree's own reflect
// entries first and reaches the parent's entries when the tree has none for it.
constexpr UINT kTreeId = 220;

// A tree that handles its own notifications, as the add-on's tree does.
class CReflectingTree : public CTreeCtrl {
 public:
  std::vector<std::string> log;
  HTREEITEM dragItem = nullptr;
  CPoint dragPoint;
  bool adjustStyle = false;

  // Runs while the window is being created, so adjustStyle has an effect only when it is set
  // before Create.
  BOOL PreCreateWindow(CREATESTRUCTW& cs) override {
    if (adjustStyle) cs.style |= TVS_SHOWSELALWAYS;
    return CTreeCtrl::PreCreateWindow(cs);
  }
  void OnRclick(NMHDR* hdr, LRESULT* result) {
    log.push_back("rclick " + std::to_string(hdr->idFrom));
    *result = 1;  // no WM_CONTEXTMENU from the control
  }
  void OnDblclk(NMHDR*, LRESULT*) { log.push_back("dblclk"); }
  // NMTREEVIEWW begins with an NMHDR, which is why the header pointer can be cast to it for this
  // code. The item and the point are copied out because the structure belongs to the sender of the
  // notification.
  void OnBeginDrag(NMHDR* hdr, LRESULT* result) {
    auto* tv = reinterpret_cast<NMTREEVIEWW*>(hdr);
    dragItem = tv->itemNew.hItem;
    dragPoint = tv->ptDrag;
    log.push_back("begindrag");
    *result = 0;
  }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectingTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(NM_RCLICK, &CReflectingTree::OnRclick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CReflectingTree::OnDblclk)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, &CReflectingTree::OnBeginDrag)
END_MESSAGE_MAP()

// The parent: sees what the tree leaves unhandled.
class CTreeParent : public CWnd {
 public:
  std::vector<std::string> log;
  void OnTreeRclick(NMHDR*, LRESULT* result) { log.push_back("parent rclick"); *result = 1; }
  void OnTreeDblclk(NMHDR*, LRESULT*) { log.push_back("parent dblclk"); }
  DECLARE_MESSAGE_MAP()
};

// These entries match on both code and control id, so a tree created with another id, such as
// kTreeId + 1, would not reach them.
BEGIN_MESSAGE_MAP(CTreeParent, CWnd)
  ON_NOTIFY(NM_RCLICK, kTreeId, &CTreeParent::OnTreeRclick)
  ON_NOTIFY(NM_DBLCLK, kTreeId, &CTreeParent::OnTreeDblclk)
END_MESSAGE_MAP()

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

// Each test gets its own parent and tree, so items deleted or styles changed in one do not carry
// over to the next.
class TreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cltest::CreateTopLevel(parent, 40, 40, 400, 400));
    ASSERT_TRUE(tree.Create(kTreeStyle, CRect(5, 5, 300, 300), &parent, kTreeId));
    root = tree.InsertItem("All Frames");
    a = tree.InsertItem("Frame A", root);
    b = tree.InsertItem("Frame B", root);
    // The children must be showing: the control gives no rectangle for an item under a collapsed
    // parent, and TextPoint relies on one.
    tree.Expand(root, TVE_EXPAND);
    cltest::PumpPending();
  }
  // The middle of an item's text, in client coordinates.
  CPoint TextPoint(HTREEITEM item) {
    // TRUE asks for the text part alone, so the centre falls on the label and not on the indent or
    // the empty space beside it.
    CRect r;
    EXPECT_TRUE(tree.GetItemRect(item, r, TRUE));
    return r.CenterPoint();
  }
  // Members are destroyed in reverse order, so the tree object goes before the parent it was
  // created in.
  CTreeParent parent;
  CReflectingTree tree;
  HTREEITEM root = nullptr, a = nullptr, b = nullptr;
};

TEST_F(TreeTest, NavigationAndCounts) {
  EXPECT_EQ(tree.GetCount(), 3u);
  EXPECT_EQ(tree.GetRootItem(), root);
  EXPECT_EQ(tree.GetChildItem(root), a);
  EXPECT_EQ(tree.GetNextSiblingItem(a), b);
  EXPECT_EQ(tree.GetPrevSiblingItem(b), a);
  EXPECT_EQ(tree.GetNextSiblingItem(b), nullptr);
  EXPECT_EQ(tree.GetParentItem(b), root);
  EXPECT_EQ(tree.GetNextItem(a, TVGN_NEXT), b);
  EXPECT_TRUE(tree.ItemHasChildren(root));
  EXPECT_FALSE(tree.ItemHasChildren(a));
  // An item that says it has children before they are inserted has some.
  TVITEMW said{};
  said.mask = TVIF_CHILDREN | TVIF_HANDLE;
  said.hItem = b;
  said.cChildren = 1;
  ASSERT_TRUE(tree.SetItem(&said));
  EXPECT_TRUE(tree.ItemHasChildren(b));
  // Frame B has no real children, so the claim is taken back before the later checks.
  said.cChildren = 0;
  ASSERT_TRUE(tree.SetItem(&said));
  EXPECT_EQ(tree.GetFirstVisibleItem(), root);
  EXPECT_EQ(tree.GetNextVisibleItem(root), a);
  // This counts the rows that fit in the window, not the items, hence a lower bound instead of an
  // exact 3.
  EXPECT_GE(tree.GetVisibleCount(), 3u);
  // After: inserted at the front.
  HTREEITEM first = tree.InsertItem("Frame 0", root, TVI_FIRST);
  EXPECT_EQ(tree.GetChildItem(root), first);
}

TEST_F(TreeTest, ItemAttributesRoundTrip) {
  // Both halves are non-zero and differ, so a cut to 32 bits would come back as 0x90ABCDEF and
  // fail.
  const DWORD_PTR data = 0x1234567890ABCDEFull;
  EXPECT_TRUE(tree.SetItemData(a, data));
  EXPECT_EQ(tree.GetItemData(a), data);  // all 64 bits

  // The break after \xBC keeps the b of "ber" from being read as another hex digit.
  const char* text = "Druck \xC3\xBC" "ber Zeit \xE2\x80\x94 \xE6\xB8\xA9\xE5\xBA\xA6";
  EXPECT_TRUE(tree.SetItemText(b, text));
  EXPECT_EQ(tree.GetItemText(b), text);
  EXPECT_EQ(tree.GetItemText(nullptr), "");
  // Long enough that a read through a short fixed buffer would return fewer than 3000 characters.
  const std::string longText(3000, 'x');
  EXPECT_TRUE(tree.SetItemText(a, longText.c_str()));
  EXPECT_EQ(tree.GetItemText(a).Str().size(), longText.size());

  // Starting at -1 shows that the 0 expected below was really written by the call.
  int image = -1, selected = -1;
  EXPECT_TRUE(tree.GetItemImage(b, image, selected));
  EXPECT_EQ(image, 0);  // inserted without an image
  EXPECT_TRUE(tree.SetItemImage(b, 2, 3));
  EXPECT_TRUE(tree.GetItemImage(b, image, selected));
  EXPECT_EQ(image, 2);
  EXPECT_EQ(selected, 3);

  EXPECT_TRUE(tree.SetItemState(a, TVIS_BOLD, TVIS_BOLD));
  EXPECT_EQ(tree.GetItemState(a, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
  EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), static_cast<UINT>(TVIS_EXPANDED));
  // The mask names only the two images, so the null text and the zero state and data are ignored;
  // the item data set at the top must survive, as the last check confirms.
  EXPECT_TRUE(tree.SetItem(a, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, 1, 1, 0, 0, 0));
  TVITEMW item{};
  item.hItem = a;
  item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
  EXPECT_TRUE(tree.GetItem(&item));
  EXPECT_EQ(item.iImage, 1);
  EXPECT_EQ(item.iSelectedImage, 1);
  EXPECT_EQ(static_cast<DWORD_PTR>(item.lParam), data);  // the text change kept the data
}

TEST_F(TreeTest, LongInsertFormSetsEveryNamedMember) {
  // Passing a as the item to insert after puts the new one between Frame A and Frame B. The data
  // has its top bit set, so it is negative as an LPARAM and must still read back as the same
  // unsigned value.
  HTREEITEM c = tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_STATE, "Frame C",
                                2, 2, TVIS_BOLD, TVIS_BOLD, static_cast<LPARAM>(0xFEDCBA9876543210ull), root, a);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(tree.GetNextSiblingItem(a), c);
  EXPECT_EQ(tree.GetItemText(c), "Frame C");
  EXPECT_EQ(tree.GetItemData(c), 0xFEDCBA9876543210ull);
  EXPECT_EQ(tree.GetItemState(c, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));
  int image = 0, selected = 0;
  tree.GetItemImage(c, image, selected);
  EXPECT_EQ(image, 2);
}

TEST_F(TreeTest, SelectionDropHighlightAndDeletion) {
  EXPECT_TRUE(tree.SelectItem(b));
  EXPECT_EQ(tree.GetSelectedItem(), b);
  EXPECT_TRUE(tree.SelectDropTarget(a));
  EXPECT_EQ(tree.GetDropHilightItem(), a);
  EXPECT_TRUE(tree.SelectDropTarget(nullptr));
  EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
  EXPECT_TRUE(tree.Expand(root, TVE_COLLAPSE));
  EXPECT_EQ(tree.GetItemState(root, TVIS_EXPANDED), 0u);
  EXPECT_TRUE(tree.DeleteItem(a));
  // The root and Frame B remain.
  EXPECT_EQ(tree.GetCount(), 2u);
  EXPECT_TRUE(tree.DeleteItem(TVI_ROOT));
  EXPECT_EQ(tree.GetCount(), 0u);
  // The tree is empty by now, so an item is added to give DeleteAllItems something to remove.
  tree.InsertItem("again");
  EXPECT_TRUE(tree.DeleteAllItems());
  EXPECT_EQ(tree.GetCount(), 0u);
}

TEST_F(TreeTest, HitTestRectsAndDragImage) {
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest(TextPoint(a), &flags), a);
  EXPECT_TRUE(flags & TVHT_ONITEMLABEL);
  CRect client;
  tree.GetClientRect(client);
  // Three rows end well above the bottom of this tree, so a point 3 pixels from the lower edge
  // lies on no item.
  EXPECT_EQ(tree.HitTest(CPoint(client.left + 5, client.bottom - 3), &flags), nullptr);
  TVHITTESTINFO info{};
  info.pt = TextPoint(b);
  EXPECT_EQ(tree.HitTest(&info), b);

  CRect whole, textOnly;
  EXPECT_TRUE(tree.GetItemRect(a, whole, FALSE));
  EXPECT_TRUE(tree.GetItemRect(a, textOnly, TRUE));
  EXPECT_LE(whole.left, textOnly.left);
  EXPECT_EQ(whole.top, textOnly.top);

  // The control makes drag images only with a normal image list attached.
  EXPECT_EQ(tree.CreateDragImage(a), nullptr);
  CImageList images;
  ASSERT_TRUE(images.Attach(::ImageList_Create(16, 16, ILC_COLOR24, 1, 0)));
  {
    HDC screen = ::GetDC(nullptr);
    // The bitmap is made from the screen's DC to get its colour format. ImageList_Add copies the
    // pixels, so the bitmap can be deleted afterwards, and returns the index of the new image, 0
    // in an empty list.
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    ::ReleaseDC(nullptr, screen);
    ASSERT_EQ(::ImageList_Add(images.GetSafeHandle(), bitmap, nullptr), 0);
    ::DeleteObject(bitmap);
  }
  tree.SetImageList(&images, TVSIL_NORMAL);
  const std::unique_ptr<CImageList> drag = tree.CreateDragImage(a);
  ASSERT_NE(drag, nullptr);
  EXPECT_EQ(drag->GetImageCount(), 1);
  int cx = 0, cy = 0;
  EXPECT_TRUE(::ImageList_GetIconSize(drag->GetSafeHandle(), &cx, &cy));
  EXPECT_GT(cx, 16);  // the image and the text
  // The calls follow the order that image list dragging needs: begin, enter a window, move, hide,
  // leave, end. Leaving also unlocks the window updates that entering locked.
  EXPECT_TRUE(drag->BeginDrag(0, CPoint(1, 1)));
  EXPECT_TRUE(CImageList::DragEnter(&tree, CPoint(5, 5)));
  EXPECT_TRUE(CImageList::DragMove(CPoint(8, 8)));
  EXPECT_TRUE(CImageList::DragShowNolock(FALSE));
  EXPECT_TRUE(CImageList::DragLeave(&tree));
  CImageList::EndDrag();
  // The local list ends with this test body while the tree lives on in the fixture, so the tree
  // lets go of it first. The cast chooses the handle overload, as a bare nullptr would fit the
  // CImageList pointer too.
  tree.SetImageList(static_cast<HIMAGELIST>(nullptr), TVSIL_NORMAL);
}

TEST_F(TreeTest, ImageListAttachment) {
  EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), nullptr);
  CImageList list;
  ASSERT_TRUE(list.Attach(::ImageList_Create(16, 16, ILC_COLOR24, 4, 0)));
  // The return value is the list attached before, null the first time.
  EXPECT_EQ(tree.SetImageList(&list, TVSIL_NORMAL), nullptr);
  EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), list.GetSafeHandle());
  tree.SetImageList(static_cast<HIMAGELIST>(nullptr), TVSIL_NORMAL);
}

TEST_F(TreeTest, ClassCursorIsReadFromTheWindowClass) {
  EXPECT_EQ(reinterpret_cast<HCURSOR>(tree.GetClassLongPtr(GCLP_HCURSOR)),
            reinterpret_cast<HCURSOR>(::GetClassLongPtrW(tree.m_hWnd, GCLP_HCURSOR)));
  // Without this check, two null cursors would also compare equal above.
  EXPECT_NE(tree.GetClassLongPtr(GCLP_HCURSOR), 0u);
}

TEST_F(TreeTest, PreCreateWindowAdjustsTheStyle) {
  CReflectingTree adjusted;
  adjusted.adjustStyle = true;
  // Both trees are created with the same kTreeStyle, so a difference in the style bit can only
  // come from PreCreateWindow.
  ASSERT_TRUE(adjusted.Create(kTreeStyle, CRect(0, 0, 50, 50), &parent, kTreeId + 1));
  EXPECT_TRUE(adjusted.GetStyle() & TVS_SHOWSELALWAYS);
  EXPECT_FALSE(tree.GetStyle() & TVS_SHOWSELALWAYS);
}

TEST_F(TreeTest, RightClickIsReflectedToTheTree) {
  const CPoint p = TextPoint(b);
  // Wine's tree tracks the button itself: the release must already be queued.
  tree.PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
  cltest::PumpPending();
  // 220 is kTreeId, which the handler took from the notification's idFrom.
  EXPECT_EQ(tree.log, (std::vector<std::string>{"rclick 220"}));
  EXPECT_TRUE(parent.log.empty());  // the tree handled it; the parent's entry did not run
}

TEST_F(TreeTest, DoubleClickIsReflectedToTheTree) {
  const CPoint p = TextPoint(a);
  tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  cltest::PumpPending();
  EXPECT_EQ(tree.log, (std::vector<std::string>{"dblclk"}));
  EXPECT_TRUE(parent.log.empty());
}

TEST_F(TreeTest, BeginDragIsReflectedWithItemAndPoint) {
  const CPoint p = TextPoint(a);
  // The pointer must travel past the system's drag distance to count as a drag; with a distance of
  // 4 the move goes 14 pixels to the right.
  const int beyond = ::GetSystemMetrics(SM_CXDRAG) + 10;
  // The move is posted before the button press is sent, because the control looks for movement
  // while it is still handling the press.
  tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(p.x + beyond, p.y));
  tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  cltest::PumpPending();
  EXPECT_EQ(tree.log, (std::vector<std::string>{"begindrag"}));
  EXPECT_EQ(tree.dragItem, a);
  // The reported point is where the button went down, not where the pointer had moved to.
  EXPECT_EQ(tree.dragPoint, p);
}

TEST_F(TreeTest, NotificationsTheTreeDoesNotHandleReachTheParent) {
  CTreeCtrl plain;  // no reflect entries
  ASSERT_TRUE(plain.Create(kTreeStyle, CRect(0, 0, 200, 200), &parent, kTreeId));
  // The fixture's tree has the same id, so it is destroyed to leave plain as the one child that
  // can match the parent's entries.
  tree.DestroyWindow();
  HTREEITEM item = plain.InsertItem("only");
  CRect r;
  plain.GetItemRect(item, r, TRUE);
  const CPoint p = r.CenterPoint();
  plain.PostMessage(WM_RBUTTONUP, 0, MAKELPARAM(p.x, p.y));
  plain.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(p.x, p.y));
  plain.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(p.x, p.y));
  cltest::PumpPending();
  // The log keeps the order of arrival, so this also shows that the right click was delivered
  // before the double click.
  EXPECT_EQ(parent.log, (std::vector<std::string>{"parent rclick", "parent dblclk"}));
}

}  // namespace
