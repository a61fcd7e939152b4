// internal.h: what classlib's own sources share; not installed for users.
#pragma once

#include <windows.h>

#include <exception>

class CWnd;

namespace classlib_internal {

// The message being dispatched on this thread, innermost first. Default()
// marks it handled by the original procedure, so an exception afterwards does
// not run that procedure a second time.
struct MsgFrame {
  MSG msg{};
  bool defaultDone = false;
  MsgFrame* previous = nullptr;
};

// Pushes a frame for a message for the scope.
class MsgScope {
 public:
  MsgScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
  ~MsgScope();
  MsgScope(const MsgScope&) = delete;
  MsgScope& operator=(const MsgScope&) = delete;
  MsgFrame& Frame() noexcept { return frame_; }

 private:
  MsgFrame frame_;
};

MsgFrame* CurrentFrame() noexcept;

// Hands the failure to the current module state's report hook; without one,
// writes "classlib: <where>: <what>" to OutputDebugString and stderr.
void Report(const char* where, const char* what) noexcept;
// Reports the exception in flight (call from a catch block).
void ReportCurrentException(const char* where) noexcept;

// InitCommonControlsEx for the tree-view and the other classes we use, once.
void InitCommonControlsOnce() noexcept;

}  // namespace classlib_internal
