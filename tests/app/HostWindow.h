// HostWindow.h: the sandbox host's main window for a test, on a fresh host.
#pragma once

#include "main_window.h"

#include <commctrl.h>

namespace qvxhost {

// Resets the host and makes the window, 400 x 300 pixels of work area at
// (20, 20); false when it could not be made.
inline bool CreateHostWindow(MainWindow& window) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&icc);
  qvx::ResetHost();
  static const bool registered = MainWindow::RegisterClass(::GetModuleHandleW(nullptr));
  return registered && window.Create(400, 300, false, 20, 20);
}

}  // namespace qvxhost
