// ScreenPicture.cpp: capturing windows from the screen and comparing pictures.
#include "ScreenPicture.h"

#include "AddOnFixture.h"

#include <algorithm>
#include <sstream>

// Only the top left corner goes through ClientToScreen; the width and height come straight from
// `rect`. The blit reads the screen DC, so another window lying over this one is captured as well.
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

std::string Difference(const Picture& a, const Picture& b) {
  std::ostringstream out;
  if (a.width != b.width || a.height != b.height) {
    out << "sizes " << a.width << "x" << a.height << " and " << b.width << "x" << b.height;
    return out.str();
  }
  int count = 0;
  // The box starts inside out, so the first differing pixel sets all four sides. In a 4x4 picture
  // where only (3, 2) differs, {4, 4, -1, -1} becomes {3, 2, 3, 2}, reported as x=3..3 y=2..2,
  // both ends included.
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

void Settle() {
  // Messages that arrive during one sleep are handled by the next round's pump.
  for (int i = 0; i < 5; ++i) {
    AddOnFixture::Pump();
    ::Sleep(20);
  }
}
