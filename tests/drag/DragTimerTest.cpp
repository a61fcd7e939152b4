// Timer 1 during a drag: scrolling from the top and bottom bands, expanding a
// collapsed group the pointer rests on, and every move restarting the wait.
// Ticks are posted WM_TIMER messages with the real pointer placed first, and
// the real delays are set out of reach, so no tick comes that the test did
// not send; one test lets the real timer run.
#include "DragFixture.h"

#include <cstdio>

namespace {

constexpr int kNever = 3600 * 1000;  // ms: no real tick within a test

class DragTimer : public DragFixture {
 protected:
  explicit DragTimer(FrameDrag::Timing timing = {kNever, kNever, FrameDrag::Timing{}.scrollMargin},
                     int32_t deferLeavesAbove = CQXTreeCtrl::kDeferLeavesAbove)
      : DragFixture(timing, deferLeavesAbove) {}

  // A layout taller than the tree, under None.
  void AddManyFrames(int count) {
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "F%02d", i);
      AddFrame({.name = name});
    }
    InitTree();
  }

  // Surface (3D), Map (2D) and Line (XY), grouped by plot type, XY open.
  void AddThreeGroups() {
    AddFrame({.name = "Surface", .plotType = QvxPlotType_3D});
    AddFrame({.name = "Map", .plotType = QvxPlotType_2D});
    AddFrame({.name = "Line"});
    InitTree();
    tree.SetGroupingMode(GroupingMode::PlotType);
    tree.Expand(Find("XY"), TVE_EXPAND);
  }

  HTREEITEM Previous(HTREEITEM item) {
    return tree.GetNextItem(item, TVGN_PREVIOUSVISIBLE);
  }

  void ScrollDownLines(int lines) {
    for (int i = 0; i < lines; ++i) tree.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEDOWN, 0), 0);
  }

  // The leaf `rows` rows below the top of the view.
  HTREEITEM VisibleRow(int rows) {
    HTREEITEM item = tree.GetFirstVisibleItem();
    for (int i = 0; i < rows && item != nullptr; ++i) item = tree.GetNextVisibleItem(item);
    return item;
  }
};

TEST_F(DragTimer, RestingInTheTopBandScrollsUpALineATickUntilTheTop) {
  AddManyFrames(40);
  ScrollDownLines(3);
  ASSERT_NE(tree.GetFirstVisibleItem(), tree.GetRootItem());
  Press(VisibleRow(5));
  ASSERT_TRUE(Dragging());

  const CPoint top(40, ScrollMargin() / 2);
  MoveTo(top);
  EXPECT_TRUE(TakeTimer()) << "a move into the top band arms the timer";
  PlacePointer(top);

  for (int line = 0; line < 3; ++line) {
    SCOPED_TRACE(line);
    const HTREEITEM expected = Previous(tree.GetFirstVisibleItem());
    Tick();
    EXPECT_EQ(tree.GetFirstVisibleItem(), expected);
    EXPECT_EQ(tree.GetDropHilightItem(), tree.HitTest(top)) << "the highlight follows the scroll";
    EXPECT_TRUE(TakeTimer()) << "the timer repeats while it scrolls";
  }
  ASSERT_EQ(tree.GetFirstVisibleItem(), tree.GetRootItem());

  Tick();  // at the top: nothing to scroll, the timer stops
  EXPECT_EQ(tree.GetFirstVisibleItem(), tree.GetRootItem());
  EXPECT_FALSE(TakeTimer());

  Release(top);
  ExpectDragEnded();
}

TEST_F(DragTimer, RestingInTheBottomBandScrollsDownALineATickUntilTheEnd) {
  AddManyFrames(24);
  Press(VisibleRow(2));
  ASSERT_TRUE(Dragging());

  const CPoint bottom(40, ClientHeight() - ScrollMargin() / 2);
  MoveTo(bottom);
  EXPECT_TRUE(TakeTimer()) << "a move into the bottom band arms the timer";
  PlacePointer(bottom);

  int lines = 0;
  for (; lines < 40; ++lines) {
    const HTREEITEM before = tree.GetFirstVisibleItem();
    Tick();
    if (tree.GetFirstVisibleItem() == before) break;
    EXPECT_EQ(tree.GetFirstVisibleItem(), tree.GetNextVisibleItem(before)) << "one line a tick";
    EXPECT_TRUE(TakeTimer()) << "the timer repeats while it scrolls";
  }
  EXPECT_GT(lines, 0);
  EXPECT_LT(lines, 40);
  EXPECT_FALSE(TakeTimer()) << "at the end the timer stops";
  // The last leaf is in view now.
  CRect last;
  ASSERT_TRUE(tree.GetItemRect(Find("F00"), &last, TRUE));
  EXPECT_LE(last.bottom, ClientHeight());

  Release(bottom);
  ExpectDragEnded();
}

TEST_F(DragTimer, InATreeNoTallerThanBothBandsThePointerScrollsUp) {
  AddManyFrames(10);
  CRect window;
  tree.GetWindowRect(&window);
  parent.ScreenToClient(&window);
  Press(VisibleRow(0) == tree.GetRootItem() ? VisibleRow(1) : VisibleRow(0));
  ASSERT_TRUE(Dragging());
  // Shrink the tree to one row, scrolled one line down, while the drag runs.
  CRect client;
  tree.GetClientRect(&client);
  const int border = window.Height() - client.Height();
  tree.MoveWindow(window.left, window.top, window.Width(), border + 2 * ScrollMargin() - 2);
  ScrollDownLines(1);
  const HTREEITEM second = tree.GetFirstVisibleItem();
  ASSERT_NE(second, tree.GetRootItem());

  const CPoint both(40, ClientHeight() / 2);
  MoveTo(both);
  PlacePointer(both);
  Tick();
  EXPECT_EQ(tree.GetFirstVisibleItem(), tree.GetRootItem());

  Release(both);
  ExpectDragEnded();
}

// A tree that defers the leaves of groups not yet open.
class DragTimerDeferring : public DragTimer {
 protected:
  DragTimerDeferring() : DragTimer({kNever, kNever, FrameDrag::Timing{}.scrollMargin}, 0) {}
};

// Resting on a closed group whose leaves are deferred opens it, and its
// leaves are there to drop between.
TEST_F(DragTimerDeferring, RestingOnAGroupNotYetOpenExpandsIt) {
  AddThreeGroups();
  const HTREEITEM group = Find("2D");
  ASSERT_EQ(tree.GetChildItem(group), nullptr) << "the closed group's leaf is deferred";
  Press(Find("Line"));
  ASSERT_TRUE(Dragging());
  const CPoint onGroup = TextPoint(group);
  MoveTo(onGroup);
  EXPECT_TRUE(TakeTimer()) << "resting on a closed group arms the timer";
  PlacePointer(onGroup);
  Tick();
  EXPECT_TRUE(tree.IsExpanded(group));
  const HTREEITEM map = tree.GetChildItem(group);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(tree.GetItemText(map).Str(), "Map");
  Release(TextPoint(map));
  ExpectDragEnded();
}

TEST_F(DragTimer, RestingOnACollapsedGroupExpandsIt) {
  AddThreeGroups();
  Press(Find("Line"));
  ASSERT_TRUE(Dragging());

  const HTREEITEM group = Find("2D");
  ASSERT_FALSE(tree.IsExpanded(group));
  const CPoint onGroup = TextPoint(group);
  MoveTo(onGroup);
  EXPECT_TRUE(TakeTimer()) << "resting on a collapsed group arms the timer";
  PlacePointer(onGroup);
  Tick();
  EXPECT_TRUE(tree.IsExpanded(group));
  EXPECT_FALSE(TakeTimer()) << "the timer stops once the group is open";

  // An expanded group and a leaf outside the bands are no reason to wait.
  struct Rest {
    const char* what;
    const char* item;
  };
  for (const Rest& rest : {Rest{"an expanded group", "XY"}, Rest{"a leaf", "Map"}}) {
    SCOPED_TRACE(rest.what);
    const CPoint at = TextPoint(Find(rest.item));
    MoveTo(at);
    EXPECT_FALSE(TakeTimer());
    PlacePointer(at);
    const std::string before = PrintTree();
    const HTREEITEM first = tree.GetFirstVisibleItem();
    Tick();
    EXPECT_EQ(PrintTree(), before);
    EXPECT_EQ(tree.GetFirstVisibleItem(), first);
    // A tick that finds nothing to do leaves the timer repeating, idle.
    EXPECT_TRUE(TakeTimer());
  }

  Release(TextPoint(Find("Map")));
  ExpectDragEnded();
}

TEST_F(DragTimer, EveryMoveRestartsOrStopsTheWait) {
  AddManyFrames(30);
  Press(VisibleRow(3));
  ASSERT_TRUE(Dragging());
  const CPoint middle = TextPoint(VisibleRow(4));
  const CPoint bottom(40, ClientHeight() - 2);

  MoveTo(bottom);
  MoveTo(middle);
  EXPECT_FALSE(TakeTimer()) << "leaving the band stops the wait";
  MoveTo(bottom);
  MoveTo(bottom);
  EXPECT_TRUE(TakeTimer()) << "each move in the band arms it again";
  MoveTo(TextPoint(VisibleRow(6)));
  EXPECT_FALSE(TakeTimer());

  Release(middle);
  ExpectDragEnded();
}

TEST_F(DragTimer, AStrayTickOutsideADragDoesNothing) {
  AddManyFrames(30);
  ScrollDownLines(2);
  const HTREEITEM first = tree.GetFirstVisibleItem();
  PlacePointer(CPoint(40, 3));
  Tick();
  EXPECT_EQ(tree.GetFirstVisibleItem(), first);
  EXPECT_FALSE(TakeTimer());
}

// The real timer: the hover delay arms it, and from its first tick it repeats
// by itself until the top is reached.
// Real ticks, soon after each other.
class DragTimerRunning : public DragTimer {
 protected:
  DragTimerRunning() : DragTimer({10, 10, FrameDrag::Timing{}.scrollMargin}) {}
};

TEST_F(DragTimerRunning, TheRealTimerScrollsToTheTopWhileThePointerRests) {
  AddManyFrames(40);
  ScrollDownLines(4);
  Press(VisibleRow(6));
  ASSERT_TRUE(Dragging());
  const CPoint top(40, 2);
  PlacePointer(top);
  MoveTo(top);

  const DWORD deadline = ::GetTickCount() + 10000;
  while (tree.GetFirstVisibleItem() != tree.GetRootItem() && ::GetTickCount() < deadline) {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  EXPECT_EQ(tree.GetFirstVisibleItem(), tree.GetRootItem());

  Release(top);
  ExpectDragEnded();
}

}  // namespace
