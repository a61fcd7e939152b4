#include "pump.h"

#include <qvx_control.h>

#include <windows.h>

#include <cwchar>

namespace qvxhost {

namespace {
bool quitSeen = false;
}

bool QuitSeen() { return quitSeen; }

bool TranslateDialogMessage(MSG& msg) {
  if (!msg.hwnd) return false;
  HWND root = GetAncestor(msg.hwnd, GA_ROOT);
  wchar_t cls[16] = {};
  if (!root || !GetClassNameW(root, cls, 16) || wcscmp(cls, L"#32770") != 0) return false;
  return IsDialogMessageW(root, &msg) != FALSE;
}

void DeliverPosted() {
  MSG msg;
  // A bound keeps a window that repaints itself for ever from hanging a script.
  for (int i = 0; i < 100000 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
    if (msg.message == WM_QUIT) {
      quitSeen = true;
      continue;
    }
    if (TranslateDialogMessage(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

namespace {
// A redraw waits while drawing is suspended; it is no work the host can do now.
bool WorkPending() {
  return qvx::IdleWorkPending() || (qvx::RedrawPending() && !qvx::DrawingSuspended());
}
}  // namespace

bool RunUntilIdle() {
  for (int round = 0; round < 1000; ++round) {
    DeliverPosted();
    if (!WorkPending()) {
      // Idle work may have posted messages (a repaint); deliver them too.
      DeliverPosted();
      if (!WorkPending()) return true;
    }
    qvx::RunIdle();
  }
  return false;
}

void PumpFor(int milliseconds) {
  const ULONGLONG end = GetTickCount64() + static_cast<ULONGLONG>(milliseconds > 0 ? milliseconds : 0);
  for (;;) {
    DeliverPosted();
    const ULONGLONG now = GetTickCount64();
    if (now >= end) break;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
  }
}

}  // namespace qvxhost
