// TreeWindowTest.cpp: the tree's one window, which stands in one dialog
// window after another.
#include "QXTreeCtrl.h"

#include "support/FontLooks.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

namespace {

// The tree draws in the font of each dialog window it stands in: a window
// whose font looks otherwise than the last one's gives the tree that font,
// and the tree keeps drawing after the last window's font is gone.
TEST(TreeFont, TheTreeTakesTheFontOfEachWindowItStandsIn) {
  CQXTreeCtrl tree;
  bool kept = false;
  for (const int height : {-11, -16, -16}) {
    SCOPED_TRACE(height);
    const HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 40, 40, 300, 300,
                                          nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const HWND control = ::CreateWindowExW(0, WC_TREEVIEWW, L"", WS_CHILD | WS_VISIBLE, 10, 10, 200, 200,
                                           window, reinterpret_cast<HMENU>(1000), nullptr, nullptr);
    ASSERT_NE(control, nullptr);
    const HFONT font = ::CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     DEFAULT_PITCH, L"Liberation Sans");
    ASSERT_NE(font, nullptr);
    ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    EXPECT_EQ(tree.TakePlaceOf(control), kept);
    EXPECT_EQ(::GetParent(tree.GetSafeHwnd()), window);
    EXPECT_TRUE(SameFont(reinterpret_cast<HFONT>(tree.SendMessage(WM_GETFONT)), font))
        << "the tree does not draw in the window's font";
    tree.InsertItem("item");
    ::UpdateWindow(tree.GetSafeHwnd());

    EXPECT_TRUE(tree.LeaveDialog());
    ::DestroyWindow(window);
    ::DeleteObject(font);
    kept = true;
  }
}

}  // namespace
