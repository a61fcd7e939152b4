// A screenshot of the running sandbox host: qvxhost.exe is started from this
// test's folder with the demo layout and the Varnel Dialog open, prints the
// places of its window and of the dialog, and writes a PNG. The PNG, read back
// with the system's imaging component, has the size of the two windows
// together and shows more than one colour.
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

std::wstring Folder() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  return p.substr(0, p.find_last_of(L"\\/") + 1);
}

// Runs the host and returns its standard output; *status gets its exit code.
std::string RunHost(const std::wstring& args, DWORD* status) {
  SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  CreatePipe(&read, &write, &sa, 0);
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = write;
  si.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION pi{};
  std::wstring command = L"\"" + Folder() + L"qvxhost.exe\" " + args;
  const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                      Folder().c_str(), &si, &pi);
  CloseHandle(write);
  std::string out;
  if (started) {
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(read, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    WaitForSingleObject(pi.hProcess, 120000);
    GetExitCodeProcess(pi.hProcess, status);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  } else {
    *status = 9999;
  }
  CloseHandle(read);
  return out;
}

RECT ParseRect(const std::string& out, const char* head) {
  RECT r{};
  const size_t at = out.find(head);
  if (at == std::string::npos) return r;
  int x = 0, y = 0, w = 0, h = 0;
  std::sscanf(out.c_str() + at + std::strlen(head), " x=%d y=%d w=%d h=%d", &x, &y, &w, &h);
  return {x, y, x + w, y + h};
}

// A PNG read back with the system's imaging component.
struct Png {
  bool read = false;
  bool isPng = false;
  UINT width = 0, height = 0;
  std::vector<UINT> pixels;  // 0x00RRGGBB, rows top down
};

Png ReadPng(const std::wstring& path) {
  Png png;
  IWICImagingFactory* factory = nullptr;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                              reinterpret_cast<void**>(&factory)))) {
    return png;
  }
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICFormatConverter* converter = nullptr;
  if (SUCCEEDED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                   WICDecodeMetadataCacheOnDemand, &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(factory->CreateFormatConverter(&converter)) &&
      SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0,
                                      WICBitmapPaletteTypeCustom))) {
    GUID container{};
    decoder->GetContainerFormat(&container);
    png.isPng = IsEqualGUID(container, GUID_ContainerFormatPng);
    frame->GetSize(&png.width, &png.height);
    png.pixels.resize(static_cast<size_t>(png.width) * png.height);
    png.read = SUCCEEDED(converter->CopyPixels(nullptr, png.width * 4, static_cast<UINT>(png.pixels.size() * 4),
                                               reinterpret_cast<BYTE*>(png.pixels.data())));
    for (UINT& p : png.pixels) p &= 0xFFFFFF;
  }
  if (converter) converter->Release();
  if (frame) frame->Release();
  if (decoder) decoder->Release();
  factory->Release();
  return png;
}

void WriteScript(const std::wstring& path, const char* text) {
  FILE* f = _wfopen(path.c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  std::fputs(text, f);
  std::fclose(f);
}

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))); }
  void TearDown() override { CoUninitialize(); }
};

TEST_F(Screenshot, ShowsTheHostAndTheDialogAsDrawn) {
  const std::wstring dir = Folder();
  const std::wstring png = dir + L"app_screenshot_test.png";
  DeleteFileW(png.c_str());
  WriteScript(dir + L"app_screenshot_test.qvs", "print window\nprint dialog\nscreenshot \"app_screenshot_test.png\"\n");

  DWORD status = 0;
  const std::string out =
      RunHost(L"--demo --menu \"&Advanced Varnel\" --script app_screenshot_test.qvs", &status);
  ASSERT_EQ(status, 0u) << out;
  const RECT window = ParseRect(out, "window");
  const RECT dialog = ParseRect(out, "dialog");
  ASSERT_GT(window.right - window.left, 0) << out;
  ASSERT_GT(dialog.right - dialog.left, 0) << out;
  RECT both;
  UnionRect(&both, &window, &dialog);

  const Png picture = ReadPng(png);
  ASSERT_TRUE(picture.read) << "no PNG was written";
  EXPECT_TRUE(picture.isPng);
  EXPECT_EQ(static_cast<LONG>(picture.width), both.right - both.left);
  EXPECT_EQ(static_cast<LONG>(picture.height), both.bottom - both.top);
  std::set<UINT> colours;
  for (UINT p : picture.pixels) {
    colours.insert(p);
    if (colours.size() > 8) break;
  }
  // A window drawn as it should be has captions, frames, text and the paper.
  EXPECT_GT(colours.size(), 8u);
}

// A user resizes the dialog, then closes it and opens it again at that size:
// both screenshots show the same dialog, pixel for pixel.
TEST_F(Screenshot, TheDialogAfterAResizeLooksAsOneOpenedAtThatSize) {
  const std::wstring dir = Folder();
  for (const wchar_t* name : {L"app_resized.png", L"app_reopened.png"}) DeleteFileW((dir + name).c_str());
  WriteScript(dir + L"app_resize_test.qvs",
              "menu \"&Advanced Varnel\"\nidle\n"
              "dialog resize 420 330\ndialog resize 520 400\ndialog resize 470 380\nidle\n"
              "print window\nprint dialog\nscreenshot \"app_resized.png\"\n"
              "dialog close\nidle\nmenu \"&Advanced Varnel\"\nidle\n"
              "print dialog\nscreenshot \"app_reopened.png\"\n");
  DWORD status = 0;
  const std::string out = RunHost(L"--demo --script app_resize_test.qvs", &status);
  ASSERT_EQ(status, 0u) << out;
  const RECT window = ParseRect(out, "window");
  const RECT resized = ParseRect(out, "dialog");
  const size_t second = out.find("dialog", out.find("dialog x=") + 1);
  ASSERT_NE(second, std::string::npos) << out;
  const RECT reopened = ParseRect(out.substr(second), "dialog");
  ASSERT_TRUE(EqualRect(&resized, &reopened)) << out;
  ASSERT_EQ(resized.right - resized.left, 470) << out;

  const Png a = ReadPng(dir + L"app_resized.png");
  const Png b = ReadPng(dir + L"app_reopened.png");
  ASSERT_TRUE(a.read && b.read);
  ASSERT_EQ(a.width, b.width);
  ASSERT_EQ(a.height, b.height);
  RECT both;
  UnionRect(&both, &window, &resized);
  // The dialog's client area inside the pictures (its frame and caption are
  // the window system's): "client=CWxCH" gives its size, the borders the rest.
  int clientWidth = 0, clientHeight = 0;
  std::sscanf(out.c_str() + out.find("client=", out.find("dialog x=")) + 7, "%dx%d", &clientWidth, &clientHeight);
  ASSERT_GT(clientWidth, 0) << out;
  const LONG border = (resized.right - resized.left - clientWidth) / 2;
  const LONG left = resized.left - both.left + border;
  const LONG top = resized.bottom - both.top - border - clientHeight;
  int differing = 0;
  for (LONG y = top; y < top + clientHeight; ++y) {
    for (LONG x = left; x < left + clientWidth; ++x) {
      const size_t i = static_cast<size_t>(y) * a.width + static_cast<size_t>(x);
      if (a.pixels[i] != b.pixels[i]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
