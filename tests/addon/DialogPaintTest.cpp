// What the dialog looks like, read back from the screen: after any resize it
// looks exactly as a dialog opened at that size; a drag leaves no trail on the
// items it passed; the size grip is drawn where the window answers that it
// can be sized from.
//
// Between actions only the messages a real loop would deliver are pumped:
// nothing forces a repaint, so what is stale stays visible.
#include "AddOnFixture.h"
#include "ScreenPicture.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace {

void ResizeTo(HWND window, int width, int height) {
  ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Settle();
}

void MoveTo(HWND tree, POINT at) {
  ::SendMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  Settle();
}

// The size grip's square: the client area's bottom-right corner, a scroll-bar
// arrow wide and high.
RECT GripSquare(HWND dialog) {
  RECT client = {};
  ::GetClientRect(dialog, &client);
  return {client.right - ::GetSystemMetrics(SM_CXHSCROLL), client.bottom - ::GetSystemMetrics(SM_CYVSCROLL),
          client.right, client.bottom};
}

LRESULT HitTestAt(HWND dialog, POINT client) {
  ::ClientToScreen(dialog, &client);
  return ::SendMessageW(dialog, WM_NCHITTEST, 0, MAKELPARAM(client.x, client.y));
}

class DialogPaintTest : public AddOnFixture {
 protected:
  void SetUp() override {
    AddOnFixture::SetUp();
    for (const char* name : {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"}) AddFrame(name);
    CallEntry();
    RunIdle();
    // The pointer rests away from the dialog: over an item, the item's tip
    // would show up in a picture once the tooltip's delay has passed.
    ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  }

  // The text of the leaf NAME under the root, as the screen shows it.
  RECT TextRect(const char* name) {
    RECT rect{};
    TreeView_GetItemRect(Control(1000), Item({"All Frames", name}), &rect, TRUE);
    return rect;
  }
  Picture ItemText(const char* name) { return Capture(Control(1000), TextRect(name)); }

  // A click on the leaf's text, with Ctrl held when KEYS has MK_CONTROL.
  void ClickItem(const char* name, WPARAM keys) {
    HWND tree = Control(1000);
    const RECT rect = TextRect(name);
    const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    BYTE saved[256];
    ::GetKeyboardState(saved);
    BYTE state[256];
    std::copy(std::begin(saved), std::end(saved), state);
    if ((keys & MK_CONTROL) != 0) state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    ::PostMessageW(tree, WM_LBUTTONUP, keys, at);
    ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    ::SetKeyboardState(saved);
    Settle();
  }

  // The dialog open and active, the tree focused, with Alpha, Gamma and Delta
  // selected (Delta last, the tree-view's own).
  void SelectThreeOfFive() {
    ASSERT_TRUE(OpenDialog());
    ::SetForegroundWindow(Dialog());
    ::SetFocus(Control(1000));
    Settle();
    ClickItem("Alpha", 0);
    ClickItem("Gamma", MK_CONTROL);
    ClickItem("Delta", MK_CONTROL);
  }
};

TEST_F(DialogPaintTest, AfterAResizeTheDialogLooksAsOneOpenedAtThatSize) {
  struct Case {
    const char* what;
    std::vector<SIZE> steps;  // growth over the template size, in pixels
  };
  const Case cases[] = {
      {"grown at once", {{160, 120}}},
      {"grown in steps", {{30, 10}, {70, 60}, {110, 90}}},
      {"grown, then shrunk", {{200, 180}, {40, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(OpenDialog());
    HWND dialog = Dialog();
    Settle();
    const RECT base = WindowRect(dialog);
    for (const SIZE& step : c.steps) {
      ResizeTo(dialog, base.right - base.left + step.cx, base.bottom - base.top + step.cy);
    }
    const Picture resized = CaptureClient(dialog);
    Click(IDCLOSE);
    Settle();

    // Opened again, at the size it was closed with.
    ASSERT_TRUE(OpenDialog());
    Settle();
    const Picture fresh = CaptureClient(Dialog());
    EXPECT_EQ(Difference(resized, fresh), "");
    // Back to the template size for the next case.
    ResizeTo(Dialog(), base.right - base.left, base.bottom - base.top);
    Click(IDCLOSE);
    Settle();
  }
  ExpectHostBalanced();
}

// The drop highlight moves from item to item under a drag image that is drawn
// on top of the tree: the items passed over must look as if never passed.
TEST_F(DialogPaintTest, ADragLeavesNoTrailOnTheItemsItPassed) {
  ASSERT_TRUE(OpenDialog());
  Settle();
  HWND tree = Control(1000);
  const HTREEITEM alpha = Item({"All Frames", "Alpha"});
  BeginDrag(tree, Item({"All Frames", "Epsilon"}));
  ASSERT_EQ(::GetCapture(), tree) << "no drag began";
  for (const char* name : {"Delta", "Gamma", "Beta", "Gamma", "Beta"}) {
    MoveTo(tree, AddOnFixture::TextPoint(tree, Item({"All Frames", name})));
  }
  MoveTo(tree, AddOnFixture::TextPoint(tree, alpha));
  ASSERT_EQ(TreeView_GetDropHilight(tree), alpha);
  // Hiding the drag image puts back what it covered when it was last shown.
  ::ImageList_DragShowNolock(FALSE);
  Settle();
  const Picture during = CaptureClient(tree);

  // The same tree with only Alpha highlighted, and no drag ever.
  ::SendMessageW(tree, WM_KEYDOWN, VK_ESCAPE, 1);
  Settle();
  ASSERT_NE(::GetCapture(), tree);
  TreeView_SelectDropTarget(tree, alpha);
  Settle();
  const Picture reference = CaptureClient(tree);
  EXPECT_EQ(Difference(during, reference), "");
  TreeView_SelectDropTarget(tree, nullptr);
  Click(IDCLOSE);
  ExpectHostBalanced();
}

// The drag timer scrolls the tree under the drag image: the rows scrolled in
// must look as in a tree scrolled there without a drag.
TEST_F(DialogPaintTest, ScrollingDuringADragLeavesNoTrail) {
  for (int i = 0; i < 30; ++i) AddFrame("Extra " + std::to_string(i));
  RunIdle();
  ASSERT_TRUE(OpenDialog());
  Settle();
  HWND tree = Control(1000);
  RECT client = {};
  ::GetClientRect(tree, &client);
  BeginDrag(tree, TreeView_GetChild(tree, TreeView_GetRoot(tree)));
  ASSERT_EQ(::GetCapture(), tree) << "no drag began";
  // Resting in the bottom band: each tick of timer 1 scrolls a line.
  POINT band = {40, client.bottom - 4};
  MoveTo(tree, band);
  ::ClientToScreen(tree, &band);
  ::SetCursorPos(band.x, band.y);
  for (int tick = 0; tick < 4; ++tick) {
    ::PostMessageW(tree, WM_TIMER, 1, 0);
    Settle();
  }
  // The ticks armed the real timer; it must not scroll on behind the test.
  ::KillTimer(tree, 1);
  Settle();
  const HTREEITEM top = TreeView_GetFirstVisible(tree);
  ASSERT_NE(top, TreeView_GetRoot(tree)) << "the tree did not scroll";
  const HTREEITEM highlighted = TreeView_GetDropHilight(tree);
  ::ImageList_DragShowNolock(FALSE);
  Settle();
  const Picture during = CaptureClient(tree);

  ::SendMessageW(tree, WM_KEYDOWN, VK_ESCAPE, 1);
  Settle();
  ASSERT_EQ(TreeView_GetFirstVisible(tree), top);
  TreeView_SelectDropTarget(tree, highlighted);
  Settle();
  const Picture reference = CaptureClient(tree);
  EXPECT_EQ(Difference(during, reference), "");
  TreeView_SelectDropTarget(tree, nullptr);
  Click(IDCLOSE);
  ExpectHostBalanced();
}

// The selected item stays marked while the focus is elsewhere: on another
// control of the dialog, or in another window made active, as the host's
// window or a message box is. The commands act on it.
TEST_F(DialogPaintTest, TheSelectionStaysDrawnWithoutTheFocus) {
  ASSERT_TRUE(OpenDialog());
  HWND dialog = Dialog();
  HWND tree = Control(1000);
  const HTREEITEM beta = Item({"All Frames", "Beta"});
  RECT text = {};
  ASSERT_TRUE(TreeView_GetItemRect(tree, beta, &text, TRUE));
  HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 700, 500, 60, 40, nullptr,
                                 nullptr, nullptr, nullptr);
  struct Case {
    const char* what;
    std::function<void()> away;
  };
  const Case cases[] = {
      {"the Close button", [] { ::SetFocus(Control(IDCLOSE)); }},
      {"another window", [other] { ::SetActiveWindow(other); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ::SetActiveWindow(dialog);
    ::SetFocus(tree);
    TreeView_SelectItem(tree, beta);
    c.away();
    Settle();
    ASSERT_NE(::GetFocus(), tree);
    const Picture selected = Capture(tree, text);
    TreeView_SelectItem(tree, nullptr);
    Settle();
    EXPECT_NE(Difference(selected, Capture(tree, text)), "") << "the selection is not drawn";
  }
  ::DestroyWindow(other);
  Click(IDCLOSE);
  ExpectHostBalanced();
}

// The grip is drawn in the bottom-right square, and there, and only there,
// the window answers that it is sized from its bottom-right corner; so also
// after a resize, where the square has moved.
TEST_F(DialogPaintTest, TheDrawnGripSizesTheWindow) {
  ASSERT_TRUE(OpenDialog());
  HWND dialog = Dialog();
  Settle();
  const RECT base = WindowRect(dialog);
  for (const SIZE growth : {SIZE{0, 0}, SIZE{90, 70}}) {
    SCOPED_TRACE(growth.cx);
    ResizeTo(dialog, base.right - base.left + growth.cx, base.bottom - base.top + growth.cy);
    const RECT grip = GripSquare(dialog);
    EXPECT_EQ(HitTestAt(dialog, {grip.left + 1, grip.top + 1}), HTBOTTOMRIGHT);
    EXPECT_EQ(HitTestAt(dialog, {grip.right - 1, grip.bottom - 1}), HTBOTTOMRIGHT);
    EXPECT_EQ(HitTestAt(dialog, {grip.left - 2, grip.bottom - 2}), HTCLIENT);
    EXPECT_EQ(HitTestAt(dialog, {grip.right - 2, grip.top - 2}), HTCLIENT);

    // The glyph on the screen is the system's size grip, drawn in that square.
    const Picture drawn = Capture(dialog, grip);
    EXPECT_EQ(Difference(drawn, DrawnOffScreen(drawn.width, drawn.height, [](HDC dc, RECT square) {
                ::FillRect(dc, &square, ::GetSysColorBrush(COLOR_BTNFACE));
                ::DrawFrameControl(dc, &square, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
              })),
              "");
  }
  Click(IDCLOSE);
  ExpectHostBalanced();
}

}  // namespace

namespace {

int CountColour(const Picture& picture, COLORREF colour) {
  const uint32_t rgb = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  int n = 0;
  for (const uint32_t p : picture.pixels) n += p == rgb ? 1 : 0;
  return n;
}

}  // namespace

// The empty filter box shows its cue in the grey of disabled text; text typed
// over it hides it whole, and cleared, the box looks as it did.
TEST_F(DialogPaintTest, TheEmptyFilterBoxShowsItsCueWhole) {
  ASSERT_TRUE(OpenDialog());
  Settle();
  HWND box = Control(1020);
  const Picture empty = CaptureClient(box);
  EXPECT_GT(CountColour(empty, ::GetSysColor(COLOR_GRAYTEXT)), 20) << "no cue drawn";

  ::SetWindowTextW(box, L"z");
  Settle();
  EXPECT_EQ(CountColour(CaptureClient(box), ::GetSysColor(COLOR_GRAYTEXT)), 0) << "the cue shows behind the text";

  ::SetWindowTextW(box, L"");
  Settle();
  EXPECT_EQ(Difference(CaptureClient(box), empty), "");
}

// Several selected items are drawn as the tree-view draws its own selected
// item; the others are not.
TEST_F(DialogPaintTest, EverySelectedItemIsDrawnSelected) {
  ASSERT_NO_FATAL_FAILURE(SelectThreeOfFive());
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  for (const char* name : {"Alpha", "Gamma", "Delta"}) {
    EXPECT_GT(CountColour(ItemText(name), highlight), 20) << name << " is not drawn selected";
  }
  for (const char* name : {"Beta", "Epsilon"}) {
    EXPECT_EQ(CountColour(ItemText(name), highlight), 0) << name << " is drawn selected";
  }
  // A plain click: one item drawn selected again.
  ClickItem("Beta", 0);
  EXPECT_EQ(CountColour(ItemText("Alpha"), highlight), 0);
  EXPECT_EQ(CountColour(ItemText("Gamma"), highlight), 0);
  EXPECT_GT(CountColour(ItemText("Beta"), highlight), 20);
}

// Several selected items follow the focus as the tree-view's own selected
// item does: highlighted while the tree has the focus, greyed while another
// control has it, and highlighted again when it comes back; every one at
// once, without waiting for anything else to repaint them.
TEST_F(DialogPaintTest, SeveralSelectedItemsFollowTheFocus) {
  ASSERT_NO_FATAL_FAILURE(SelectThreeOfFive());
  HWND tree = Control(1000);
  const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
  const struct {
    const char* what;
    HWND focus;
    bool highlighted;
  } cases[] = {
      {"the Close button has the focus", Control(IDCLOSE), false},
      {"the tree has it again", tree, true},
      {"the filter box has it", Control(1020), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::SetFocus(c.focus);
    Settle();
    ASSERT_EQ(::GetFocus(), c.focus);
    // The tree-view draws its own selected item (the last one clicked); the
    // others are to look the same.
    for (const char* name : {"Delta", "Alpha", "Gamma"}) {
      const int drawn = CountColour(ItemText(name), highlight);
      if (c.highlighted) {
        EXPECT_GT(drawn, 20) << name << " is not drawn highlighted";
      } else {
        EXPECT_EQ(drawn, 0) << name << " is drawn highlighted";
      }
    }
    for (const char* name : {"Beta", "Epsilon"}) {
      EXPECT_EQ(CountColour(ItemText(name), highlight), 0) << name << " is drawn selected";
    }
  }
  Click(IDCLOSE);
  ExpectHostBalanced();
}
