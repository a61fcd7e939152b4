// ScreenPicture.h: windows read back from the screen, for tests that compare
// what a user sees with what should be there.
//
// Pictures are taken with BitBlt from the screen DC, which captures windows
// as drawn (PrintWindow leaves child windows black in Wine).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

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
Picture Capture(HWND window, RECT rect);
Picture CaptureClient(HWND window);

// Empty when the pictures are equal; else their sizes or the number of
// differing pixels and the rectangle that holds them.
std::string Difference(const Picture& a, const Picture& b);

// What a real message loop would have delivered by now, paints included.
void Settle();
