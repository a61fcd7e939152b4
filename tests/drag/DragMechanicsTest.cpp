// The drag itself: what can be dragged, the drag image and capture, the drop
// highlight and cursor, and every way a drag ends without a drop.
#include "DragFixture.h"

namespace {

class DragMechanics : public DragFixture {
 protected:
  void SetUp() override {
    DragFixture::SetUp();
    AddFrame({.name = "Back"});
    AddFrame({.name = "Middle", .plotType = QvxPlotType_2D});
    AddFrame({.name = "Front"});
    InitTree();
  }
};

TEST_F(DragMechanics, StartsWithTheDocumentedTimerSettings) {
  EXPECT_EQ(HoverDelay(), 500);
  EXPECT_EQ(ScrollInterval(), 200);
  EXPECT_EQ(ScrollMargin(), 10);
  EXPECT_EQ(Dragging(), 0);
  EXPECT_EQ(DragImage(), nullptr);
  EXPECT_EQ(DragItem(), nullptr);
}

TEST_F(DragMechanics, ALeafDragHoldsTheCaptureAndShowsItsImageWhereItWasGrabbed) {
  const HTREEITEM leaf = Find("Middle");
  const CPoint down = TextPoint(leaf);
  Press(leaf);

  EXPECT_EQ(Dragging(), 1);
  EXPECT_EQ(DragItem(), leaf);
  ASSERT_NE(DragImage(), nullptr);
  EXPECT_EQ(::GetCapture(), tree.GetSafeHwnd());

  // The image list calls place the image relative to the window's corner; the
  // hot spot is where the text was grabbed.
  CPoint origin(0, 0);
  tree.ClientToScreen(&origin);
  CRect window;
  tree.GetWindowRect(&window);
  const CPoint border = origin - window.TopLeft();
  CRect text;
  tree.GetItemRect(leaf, &text, TRUE);
  POINT at{}, hotSpot{};
  ASSERT_NE(::ImageList_GetDragImage(&at, &hotSpot), nullptr);
  EXPECT_EQ(CPoint(hotSpot), down - text.TopLeft());
  EXPECT_EQ(CPoint(at), down + border);

  // Moving keeps the image at the same place under the pointer.
  const CPoint over = TextPoint(Find("Back"));
  MoveTo(over);
  ASSERT_NE(::ImageList_GetDragImage(&at, nullptr), nullptr);
  EXPECT_EQ(CPoint(at), over + border);

  Release(EmptyPoint());
  ExpectDragEnded();
}

TEST_F(DragMechanics, TheRootAndGroupsCannotBeDragged) {
  struct Case {
    const char* what;
    GroupingMode grouping;
    const char* item;
  };
  const Case cases[] = {
      {"the root", GroupingMode::None, "All Frames"},
      {"a group", GroupingMode::PlotType, "XY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tree.SetGroupingMode(c.grouping);
    if (HTREEITEM group = Find("XY")) tree.Expand(group, TVE_EXPAND);
    const std::vector<std::string> order = Order();

    Press(Find(c.item));
    EXPECT_EQ(Dragging(), 0);
    EXPECT_EQ(DragImage(), nullptr);
    EXPECT_NE(::GetCapture(), tree.GetSafeHwnd());
    EXPECT_EQ(::ImageList_GetDragImage(nullptr, nullptr), nullptr);

    // A later release over a leaf drops nothing.
    const CPoint onLeaf = TextPoint(Find("Back"));
    MoveTo(onLeaf);
    Release(onLeaf);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Order(), order);
    ExpectDragEnded();
  }
}

TEST_F(DragMechanics, TheHighlightAndCursorFollowThePointer) {
  Press(Find("Front"));
  const HCURSOR classCursor = reinterpret_cast<HCURSOR>(tree.GetClassLongPtr(GCLP_HCURSOR));
  const HCURSOR notAllowed = ::LoadCursorW(nullptr, IDC_NO);
  ASSERT_NE(classCursor, notAllowed);

  MoveTo(TextPoint(Find("Back")));
  EXPECT_EQ(tree.GetDropHilightItem(), Find("Back"));
  EXPECT_EQ(HighlightedItem(), Find("Back"));
  EXPECT_EQ(::GetCursor(), classCursor);

  MoveTo(TextPoint(Find("All Frames")));
  EXPECT_EQ(tree.GetDropHilightItem(), Find("All Frames"));
  EXPECT_EQ(::GetCursor(), classCursor);

  MoveTo(EmptyPoint());
  EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
  EXPECT_EQ(HighlightedItem(), nullptr);
  EXPECT_EQ(::GetCursor(), notAllowed);

  MoveTo(TextPoint(Find("Middle")));
  EXPECT_EQ(tree.GetDropHilightItem(), Find("Middle"));
  EXPECT_EQ(::GetCursor(), classCursor);

  Release(EmptyPoint());
  ExpectDragEnded();
}

TEST_F(DragMechanics, ReleasingOverEmptySpaceDropsNothing) {
  const std::vector<std::string> order = Order();
  Press(Find("Front"));
  const std::string during = PrintTree();
  const HTREEITEM front = Find("Front");
  MoveTo(EmptyPoint());
  Release(EmptyPoint());

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Order(), order);
  EXPECT_EQ(PrintTree(), during);
  EXPECT_EQ(Find("Front"), front) << "the tree was rebuilt";
  ExpectDragEnded();
}

TEST_F(DragMechanics, ReleasingWithoutADragOnlyDoesTheDefault) {
  const std::vector<std::string> order = Order();
  const std::string before = PrintTree();
  Release(TextPoint(Find("Back")));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Order(), order);
  EXPECT_EQ(PrintTree(), before);
  ExpectDragEnded();
}

// A drag is ended other than by the release of the button: it ends there and
// then, and the release that follows drops nothing.
TEST_F(DragMechanics, EscapeOrALostCaptureCancelsTheDrag) {
  struct Case {
    const char* what;
    void (*end)(HWND tree, HWND other);
  };
  const Case cases[] = {
      {"Escape", [](HWND tree, HWND) { ::SendMessageW(tree, WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"capture taken by another window",
       [](HWND, HWND other) { ::SetCapture(other); ::ReleaseCapture(); }},
      {"capture released by someone else", [](HWND, HWND) { ::ReleaseCapture(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> order = Order();
    Press(Find("Front"));
    ASSERT_EQ(Dragging(), 1);
    const CPoint onBack = TextPoint(Find("Back"));
    MoveTo(onBack);
    ASSERT_EQ(tree.GetDropHilightItem(), Find("Back"));

    c.end(tree.GetSafeHwnd(), parent.GetSafeHwnd());
    EXPECT_EQ(DragItem(), nullptr);
    ExpectDragEnded();

    MoveTo(onBack);
    EXPECT_EQ(HighlightedItem(), nullptr) << "a move after the end highlighted";
    Release(onBack);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Order(), order);
    ExpectDragEnded();
  }
}

TEST_F(DragMechanics, AnotherWindowKeepsTheCaptureItTookFromADrag) {
  Press(Find("Front"));
  ::SetCapture(parent.GetSafeHwnd());
  EXPECT_EQ(Dragging(), 0);
  EXPECT_EQ(::GetCapture(), parent.GetSafeHwnd());
  ::ReleaseCapture();
  ExpectDragEnded();
}

// An idle refresh between press and release rebuilds the tree: the handle the
// drag began with is gone, and the release must not act on it.
TEST_F(DragMechanics, ATreeRebuiltDuringTheDragDropsNothing) {
  EnableAutoRefresh();
  Press(Find("Front"));
  MoveTo(TextPoint(Find("Back")));

  ASSERT_TRUE(qvx::RenameFrame(Frame("Middle"), "Centre"));
  RunIdle();
  ASSERT_NE(Find("Centre"), nullptr) << "the idle refresh did not run";

  const CPoint onBack = TextPoint(Find("Back"));
  MoveTo(onBack);
  Release(onBack);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Order(), (std::vector<std::string>{"Back", "Centre", "Front"}));
  EXPECT_EQ(DragItem(), nullptr);
  ExpectDragEnded();

  // The tree works as before: a new drag drops.
  DragOnto("Front", "Back");
  EXPECT_EQ(Order(), (std::vector<std::string>{"Front", "Back", "Centre"}));
  ExpectDragEnded();
}

// Many rebuilds, so that a new item may well take the memory of the dragged
// one: the release still drops nothing.
TEST_F(DragMechanics, NoRebuildLeavesAHandleThatDrops) {
  const std::vector<std::string> order = Order();
  Press(Find("Middle"));
  for (int i = 0; i < 20; ++i) Refresh();
  const CPoint onBack = TextPoint(Find("Back"));
  MoveTo(onBack);
  Release(onBack);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Order(), order);
  ExpectDragEnded();
}

}  // namespace
