#include <windows.h>

#include <gtest/gtest.h>

// The launcher gives a working display: a real top-level window can be made.
TEST(Launcher, MakesARealWindow) {
  HWND wnd = CreateWindowExW(0, L"STATIC", L"probe", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(wnd, nullptr);
  EXPECT_TRUE(DestroyWindow(wnd));
}
