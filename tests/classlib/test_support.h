// test_support.h: message pumping and a plain top-level window for the tests.
#pragma once

#include "classlib/classlib.h"

#include <windows.h>

#include <functional>

namespace cltest {

// Dispatches every message already queued for this thread.
inline void PumpPending() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Dispatches messages until done() holds or maxMs have passed (a bound on a
// wait, not a measured time); returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD maxMs = 5000) {
  const ULONGLONG end = ::GetTickCount64() + maxMs;
  while (!done()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return done();
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    PumpPending();
  }
  return true;
}

// Creates wnd as a visible top-level window of a classlib-registered class.
inline bool CreateTopLevel(CWnd& wnd, int x = 40, int y = 40, int cx = 400, int cy = 300) {
  const char* cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  return wnd.CreateEx(0, cls, "classlib test", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                      CRect(x, y, x + cx, y + cy), nullptr, 0) != FALSE;
}

// Installs a scripted modal service for the scope, restoring the previous one.
class ScopedScriptedService {
 public:
  ScopedScriptedService() : previous_(AfxSetModalService(&service_)) {}
  ~ScopedScriptedService() { AfxSetModalService(previous_); }
  CScriptedModalService& operator*() { return service_; }
  CScriptedModalService* operator->() { return &service_; }

 private:
  CScriptedModalService service_;
  CModalService* previous_;
};

}  // namespace cltest
