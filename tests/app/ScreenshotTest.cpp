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

TEST(Screenshot, ShowsTheHostAndTheDialogAsDrawn) {
  const std::wstring dir = Folder();
  const std::wstring script = dir + L"app_screenshot_test.qvs";
  const std::wstring png = dir + L"app_screenshot_test.png";
  DeleteFileW(png.c_str());
  FILE* f = _wfopen(script.c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  std::fputs("print window\nprint dialog\nscreenshot \"app_screenshot_test.png\"\n", f);
  std::fclose(f);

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

  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  IWICImagingFactory* factory = nullptr;
  ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                         IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))));
  IWICBitmapDecoder* decoder = nullptr;
  ASSERT_TRUE(SUCCEEDED(factory->CreateDecoderFromFilename(png.c_str(), nullptr, GENERIC_READ,
                                                           WICDecodeMetadataCacheOnDemand, &decoder)))
      << "no PNG was written";
  GUID container{};
  decoder->GetContainerFormat(&container);
  EXPECT_TRUE(IsEqualGUID(container, GUID_ContainerFormatPng));
  IWICBitmapFrameDecode* frame = nullptr;
  ASSERT_TRUE(SUCCEEDED(decoder->GetFrame(0, &frame)));
  UINT w = 0, h = 0;
  frame->GetSize(&w, &h);
  EXPECT_EQ(static_cast<LONG>(w), both.right - both.left);
  EXPECT_EQ(static_cast<LONG>(h), both.bottom - both.top);

  IWICFormatConverter* converter = nullptr;
  ASSERT_TRUE(SUCCEEDED(factory->CreateFormatConverter(&converter)));
  ASSERT_TRUE(SUCCEEDED(converter->Initialize(frame, GUID_WICPixelFormat32bppBGRA, WICBitmapDitherTypeNone,
                                              nullptr, 0, WICBitmapPaletteTypeCustom)));
  std::vector<UINT> pixels(static_cast<size_t>(w) * h);
  ASSERT_TRUE(SUCCEEDED(converter->CopyPixels(nullptr, w * 4, static_cast<UINT>(pixels.size() * 4),
                                              reinterpret_cast<BYTE*>(pixels.data()))));
  std::set<UINT> colours;
  for (UINT p : pixels) {
    colours.insert(p & 0xFFFFFF);
    if (colours.size() > 8) break;
  }
  // A window drawn as it should be has captions, frames, text and the paper.
  EXPECT_GT(colours.size(), 8u);

  converter->Release();
  frame->Release();
  decoder->Release();
  factory->Release();
  CoUninitialize();
}

}  // namespace
