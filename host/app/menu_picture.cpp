// menu_picture.cpp: see menu_picture.h.
#include "menu_picture.h"

#include "screenshot.h"
#include "tree_driver.h"

#include <windows.h>

#include <vector>

namespace qvxhost {

namespace {

// The menu loop gives no context to a thread timer's procedure: the one
// picture being taken is kept here, on the host's one user-interface thread.
struct Pending {
  std::string path;
  std::optional<std::string> error;
  UINT_PTR pictureTimer = 0;
  UINT_PTR limitTimer = 0;
};
Pending* s_pending = nullptr;

constexpr UINT kDrawnAfterMs = 300;   // the menu is open by then
constexpr UINT kLimitMs = 5000;       // the menu is ended by then in any case

BOOL CALLBACK CollectMenus(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  ::GetClassNameW(window, name, 16);
  if (std::wstring(name) == L"#32768" && ::IsWindowVisible(window)) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  return TRUE;
}

void EndTimers() {
  if (s_pending->pictureTimer != 0) ::KillTimer(nullptr, s_pending->pictureTimer);
  if (s_pending->limitTimer != 0) ::KillTimer(nullptr, s_pending->limitTimer);
  s_pending->pictureTimer = s_pending->limitTimer = 0;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  if (s_pending == nullptr) return;
  if (timer == s_pending->pictureTimer) {
    std::vector<HWND> windows{TreeDriver::FindDialog()};
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectMenus, reinterpret_cast<LPARAM>(&windows));
    if (windows.size() < 2) {
      s_pending->error = "the context menu did not open";
    } else {
      // Painted now, however slowly the menu loop got round to it.
      for (HWND window : windows) {
        if (window != nullptr) ::UpdateWindow(window);
      }
      s_pending->error = WriteScreenshot(s_pending->path, windows);
    }
  }
  EndTimers();
  ::EndMenu();
}

}  // namespace

UINT MenuPictureService::TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
  Pending pending{path_, std::string("the context menu did not open")};
  s_pending = &pending;
  pending.pictureTimer = ::SetTimer(nullptr, 0, kDrawnAfterMs, OnTimer);
  pending.limitTimer = ::SetTimer(nullptr, 0, kLimitMs, OnTimer);
  // Nothing is chosen: the menu is only looked at.
  ::TrackPopupMenu(menu, flags | TPM_RETURNCMD | TPM_NONOTIFY, x, y, 0, owner, nullptr);
  EndTimers();
  s_pending = nullptr;
  error_ = pending.error;
  inner_.CancelMenu();
  return inner_.TrackPopupMenu(menu, flags, x, y, owner);
}

}  // namespace qvxhost
