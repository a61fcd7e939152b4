/*
 * Takes a picture of a group of windows from the screen and saves it as a PNG. WriteScreenshot
 * works out the rectangle, copies it into a 32-bit bitmap and passes the raw pixels to EncodePng,
 * which writes them through WIC to a temporary file beside the target. Only after the encoder has
 * finished and let go of that file does WriteScreenshot move it over the target, so a failed run
 * leaves an earlier picture as it was. Errors come back as text, with the HRESULT where WIC gave
 * one.
 */
#include "screenshot.h"

#include <classlib/cstring.h>

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>

namespace qvxhost {

namespace {

// Releases a COM interface on every path.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p_) p_->Release();
  }
  // For creation functions that store a new interface here. Use it only on an empty holder: a
  // pointer already held would be overwritten without a Release.
  T** Out() { return &p_; }
  T* operator->() const { return p_; }
  T* Get() const { return p_; }

 private:
  T* p_ = nullptr;
};

// Keeps COM initialised on this thread for the length of a block. CoUninitialize must balance each
// successful call, S_FALSE (already initialised) included, but must not follow a failed one, such
// as a thread already set up for the other threading model.
class ComScope {
 public:
  ComScope() : hr_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT hr_;
};

std::string Hex(HRESULT hr) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(hr));
  return buf;
}

std::optional<std::string> EncodePng(const std::string& path, int width, int height, const BYTE* pixels) {
  // Declared before the interface holders so that it is destroyed after them: they must be
  // released while COM is still initialised.
  ComScope com;
  ComPtr<IWICImagingFactory> factory;
  HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Out()));
  if (FAILED(hr)) return "the imaging component is not available (" + Hex(hr) + ")";
  ComPtr<IWICStream> stream;
  if (FAILED(hr = factory->CreateStream(stream.Out()))) return "cannot make a stream (" + Hex(hr) + ")";
  // The picture goes to a temporary name and replaces the file only when complete.
  const std::wstring target = Utf8ToWide(path), temp = target + L".tmp";
  if (FAILED(hr = stream->InitializeFromFilename(temp.c_str(), GENERIC_WRITE)))
    return "cannot write " + path + " (" + Hex(hr) + ")";
  ComPtr<IWICBitmapEncoder> encoder;
  ComPtr<IWICBitmapFrameEncode> frame;
  ComPtr<IPropertyBag2> props;
  // SetPixelFormat takes this as a request and writes back the format the encoder will really use.
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
  bool ok = SUCCEEDED(hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Out())) &&
            SUCCEEDED(hr = encoder->Initialize(stream.Get(), WICBitmapEncoderNoCache)) &&
            SUCCEEDED(hr = encoder->CreateNewFrame(frame.Out(), props.Out())) &&
            SUCCEEDED(hr = frame->Initialize(props.Get())) &&
            SUCCEEDED(hr = frame->SetSize(static_cast<UINT>(width), static_cast<UINT>(height))) &&
            SUCCEEDED(hr = frame->SetPixelFormat(&format));
  // The rows passed below are four bytes a pixel in BGR order; under another format the encoder
  // would misread them.
  if (ok && format != GUID_WICPixelFormat32bppBGR) {
    hr = E_NOTIMPL;
    ok = false;
  }
  if (ok) {
    // Bytes in one row: 800 pixels make 3200, and 600 such rows make a buffer of 1920000. Rows of
    // 32-bit pixels need no padding.
    const UINT stride = static_cast<UINT>(width) * 4;
    ok = SUCCEEDED(hr = frame->WritePixels(static_cast<UINT>(height), stride, stride * static_cast<UINT>(height),
                                           const_cast<BYTE*>(pixels))) &&
         SUCCEEDED(hr = frame->Commit()) && SUCCEEDED(hr = encoder->Commit());
  }
  stream->Commit(STGC_DEFAULT);
  if (!ok) {
    DeleteFileW(temp.c_str());
    return "cannot encode the PNG (" + Hex(hr) + ")";
  }
  return std::nullopt;
}

}  // namespace

// Null and hidden windows do not count towards the rectangle. Whatever else is on the screen
// inside it, between or over the windows, is in the picture too.
std::optional<std::string> WriteScreenshot(const std::string& path, const std::vector<HWND>& windows) {
  RECT area{};
  bool any = false;
  for (HWND w : windows) {
    if (!w || !IsWindowVisible(w)) continue;
    RECT r;
    GetWindowRect(w, &r);
    if (!any) area = r;
    else UnionRect(&area, &area, &r);
    any = true;
  }
  if (!any) return std::string("there is no window to picture");
  // Only what is on the screen can be captured.
  const RECT screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                       GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                       GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // With no overlap IntersectRect empties the rectangle, so w and h become 0 and the next test
  // reports it.
  IntersectRect(&area, &area, &screen);
  const int w = area.right - area.left, h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return std::string("the windows are off the screen");
  // Has the windows do their outstanding painting now, before the screen is read.
  for (HWND win : windows)
    if (win) UpdateWindow(win);
  GdiFlush();

  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = w;
  bi.bmiHeader.biHeight = -h;  // top-down rows, as WIC expects them
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screenDc = GetDC(nullptr);
  HBITMAP dib = CreateDIBSection(screenDc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib) {
    ReleaseDC(nullptr, screenDc);
    return std::string("cannot make a bitmap for the picture");
  }
  HDC mem = CreateCompatibleDC(screenDc);
  HGDIOBJ old = SelectObject(mem, dib);
  // CAPTUREBLT includes layered windows. The source corner may be negative, as a monitor left of
  // or above the primary one has such coordinates.
  const BOOL copied = BitBlt(mem, 0, 0, w, h, screenDc, area.left, area.top, SRCCOPY | CAPTUREBLT);
  // GDI may batch the copy; it must be finished before the bitmap's memory is read directly
  // through bits.
  GdiFlush();
  std::optional<std::string> error;
  if (!copied) error = "cannot copy the screen";
  else error = EncodePng(path, w, h, static_cast<const BYTE*>(bits));
  // The bitmap has to be selected out of the DC before it can be deleted.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(dib);
  ReleaseDC(nullptr, screenDc);
  // EncodePng has returned, so its stream is released and the temporary file is closed and can be
  // renamed.
  if (!error) {
    const std::wstring target = Utf8ToWide(path), temp = target + L".tmp";
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
      DeleteFileW(temp.c_str());
      error = "cannot write " + path;
    }
  }
  return error;
}

}  // namespace qvxhost
