// What the dialog looks like, read back from the screen: after any resize it
// looks exactly as a dialog opened at that size; a drag leaves no trail on the
// items it passed; the size grip is drawn where the window answers that it
// can be sized from.
//
// Pictures are taken with BitBlt from the screen DC, which captures windows
// as drawn (PrintWindow leaves child windows black in Wine). Between actions
// only the messages a real loop would deliver are pumped: nothing forces a
// repaint, so what is stale stays visible.
#include "AddOnFixture.h"

#include <cstdint>
#include <sstream>

namespace {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB, rows top down
};

// A width x height picture of what `draw` draws into a memory DC.
template <class Draw>
Picture DrawnOffScreen(int width, int height, Draw draw) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  draw(memory, RECT{0, 0, width, height});
  ::GdiFlush();
  const auto* source = static_cast<const uint32_t*>(bits);
  picture.pixels.assign(source, source + static_cast<size_t>(width) * height);
  for (uint32_t& p : picture.pixels) p &= 0xFFFFFF;
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return picture;
}

// The part `rect` (client coordinates) of the window as it stands on the screen.
Picture Capture(HWND window, RECT rect) {
  POINT origin = {rect.left, rect.top};
  ::ClientToScreen(window, &origin);
  return DrawnOffScreen(rect.right - rect.left, rect.bottom - rect.top, [&](HDC dc, RECT area) {
    HDC screen = ::GetDC(nullptr);
    ::BitBlt(dc, 0, 0, area.right, area.bottom, screen, origin.x, origin.y, SRCCOPY);
    ::ReleaseDC(nullptr, screen);
  });
}

Picture CaptureClient(HWND window) {
  RECT client = {};
  ::GetClientRect(window, &client);
  return Capture(window, client);
}

// Empty when the pictures are equal; else their sizes or the number of
// differing pixels and the rectangle that holds them.
std::string Difference(const Picture& a, const Picture& b) {
  std::ostringstream out;
  if (a.width != b.width || a.height != b.height) {
    out << "sizes " << a.width << "x" << a.height << " and " << b.width << "x" << b.height;
    return out.str();
  }
  int count = 0;
  RECT box = {a.width, a.height, -1, -1};
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const size_t i = static_cast<size_t>(y) * a.width + x;
      if (a.pixels[i] == b.pixels[i]) continue;
      ++count;
      box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
             std::max<LONG>(box.bottom, y)};
    }
  }
  if (count == 0) return {};
  out << count << " pixels differ within x=" << box.left << ".." << box.right << " y=" << box.top << ".."
      << box.bottom;
  return out.str();
}

// What a real message loop would have delivered by now, paints included.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    AddOnFixture::Pump();
    ::Sleep(20);
  }
}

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
