// screenshot.h: a PNG of windows as they are drawn on the screen.
//
// The pixels come from the screen DC with BitBlt (PrintWindow leaves child
// windows black in Wine), the PNG from the system's imaging component (WIC).
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace qvxhost {

// Captures the smallest screen rectangle holding every window given (null
// entries are skipped) and writes it to path (UTF-8). The reason on failure.
std::optional<std::string> WriteScreenshot(const std::string& path, const std::vector<HWND>& windows);

}  // namespace qvxhost
