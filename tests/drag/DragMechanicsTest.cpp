// The drag itself: what can be dragged, the drag image and capture, the drop
// highlight and cursor, and every way a drag ends without a drop.
#include "DragFixture.h"

namespace {

QvxUniqueID Id(const char* name) {
  const std::optional<qvx::Frame> frame = qvx::FindFrameByName(name);
  return frame ? frame->id : 0;
}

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
  const FrameDrag::Timing timing;
  EXPECT_EQ(timing.hoverDelay, 500);
  EXPECT_EQ(timing.scrollInterval, 200);
  EXPECT_EQ(timing.scrollMargin, 10);
  EXPECT_FALSE(Dragging());
}

TEST_F(DragMechanics, ALeafDragHoldsTheCaptureAndShowsItsImageWhereItWasGrabbed) {
  const HTREEITEM leaf = Find("Middle");
  const CPoint down = TextPoint(leaf);
  Press(leaf);

  EXPECT_TRUE(Dragging());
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
    EXPECT_FALSE(Dragging());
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

// With no item selected (a rebuild may lose the selection), leaving the items
// and ending the drag still take the highlight away.
TEST_F(DragMechanics, TheHighlightGoesAlsoWithNoItemSelected) {
  tree.SelectItem(nullptr);
  ASSERT_EQ(tree.GetSelectedItem(), nullptr);
  Press(Find("Front"));
  ASSERT_TRUE(Dragging());
  MoveTo(TextPoint(Find("Back")));
  ASSERT_EQ(HighlightedItem(), Find("Back"));
  MoveTo(EmptyPoint());
  EXPECT_EQ(HighlightedItem(), nullptr) << "over empty space";

  MoveTo(TextPoint(Find("Back")));
  Release(EmptyPoint());
  EXPECT_TRUE(Messages().empty());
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
    ASSERT_TRUE(Dragging());
    const CPoint onBack = TextPoint(Find("Back"));
    MoveTo(onBack);
    ASSERT_EQ(tree.GetDropHilightItem(), Find("Back"));

    c.end(tree.GetSafeHwnd(), parent.GetSafeHwnd());
    ExpectDragEnded();

    MoveTo(onBack);
    EXPECT_EQ(HighlightedItem(), nullptr) << "a move after the end highlighted";
    Release(onBack);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Order(), order);
    ExpectDragEnded();
  }
}

// A host whose message loop runs the dialog's keyboard handling would turn
// Escape into the dialog's Cancel. During a drag the tree asks for every key,
// so Escape still reaches it and abandons the drag; outside a drag the tree
// asks for what a tree-view always asks for.
TEST_F(DragMechanics, EscapeThroughTheDialogKeyHandlingCancelsTheDrag) {
  const HWND hwnd = tree.GetSafeHwnd();
  EXPECT_EQ(::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
  const std::vector<std::string> order = Order();
  Press(Find("Front"));
  ASSERT_TRUE(Dragging());
  MoveTo(TextPoint(Find("Back")));

  MSG escape{hwnd, WM_KEYDOWN, VK_ESCAPE, 1, 0, {}};
  EXPECT_TRUE(::IsDialogMessageW(parent.GetSafeHwnd(), &escape));
  ExpectDragEnded();
  EXPECT_EQ(Order(), order);
  EXPECT_EQ(::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS, 0);
}

TEST_F(DragMechanics, AnotherWindowKeepsTheCaptureItTookFromADrag) {
  Press(Find("Front"));
  ::SetCapture(parent.GetSafeHwnd());
  EXPECT_FALSE(Dragging());
  EXPECT_EQ(::GetCapture(), parent.GetSafeHwnd());
  ::ReleaseCapture();
  ExpectDragEnded();
}

// An idle refresh between press and release rebuilds the tree: the handle the
// drag began with is gone, but the frame is known, so the release drops its
// new leaf; when the frame itself is gone, the release says so. Either way the
// drop highlight ends with the drag.
TEST_F(DragMechanics, ATreeRebuiltDuringTheDragDropsTheDraggedFrame) {
  struct Case {
    const char* what;
    bool (*change)();
    std::vector<std::string> order;  // back to front, afterwards
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"another frame renamed", [] { return qvx::RenameFrame(Id("Middle"), "Centre"); },
       {"Front", "Back", "Centre"}, {}},
      {"the dragged frame renamed", [] { return qvx::RenameFrame(Id("Front"), "Fore"); },
       {"Fore", "Back", "Middle"}, {}},
      {"the dragged frame deleted", [] { return qvx::DeleteFrame(Id("Front")); },
       {"Back", "Middle"}, {"The dragged frame no longer exists; the drop was cancelled."}},
  };
  EnableAutoRefresh();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    modal.Clear();
    Press(Find("Front"));
    ASSERT_TRUE(Dragging());
    MoveTo(TextPoint(Find("Back")));

    const std::string before = PrintTree();
    ASSERT_TRUE(c.change());
    RunIdle();
    ASSERT_NE(PrintTree(), before) << "the idle refresh did not run";

    const CPoint onBack = TextPoint(Find("Back"));
    MoveTo(onBack);
    EXPECT_EQ(HighlightedItem(), Find("Back"));
    Release(onBack);
    RunIdle();
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_EQ(Order(), c.order);
    ExpectDragEnded();
    // Later moves leave no highlight either.
    MoveTo(onBack);
    EXPECT_EQ(HighlightedItem(), nullptr);

    // Back to three frames for the next case.
    for (const char* name : {"Front", "Fore"}) {
      if (const auto frame = qvx::FindFrameByName(name)) {
        ASSERT_TRUE(qvx::DeleteFrame(frame->id));
      }
    }
    if (const auto frame = qvx::FindFrameByName("Centre")) {
      ASSERT_TRUE(qvx::RenameFrame(frame->id, "Middle"));
    }
    AddFrame({.name = "Front"});
    RunIdle();
  }
}

// Many rebuilds, so that a new item may well take the memory of the dragged
// one: the release still drops the dragged frame, nothing else.
TEST_F(DragMechanics, ManyRebuildsStillDropTheDraggedFrame) {
  Press(Find("Middle"));
  for (int i = 0; i < 20; ++i) Refresh();
  const CPoint onBack = TextPoint(Find("Back"));
  MoveTo(onBack);
  Release(onBack);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Order(), (std::vector<std::string>{"Middle", "Back", "Front"}));
  ExpectDragEnded();
}

}  // namespace
