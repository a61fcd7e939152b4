// Every module of the project shows the project's one version in its
// properties: a version resource with the numbers and the texts Windows shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A null module means the running executable, so the modules are looked for beside the test:
// C:\out\t.exe gives C:\out\. With no separator, npos + 1 wraps to 0 and the result is empty.
std::wstring Folder() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring p = path;
  return p.substr(0, p.find_last_of(L"\\/") + 1);
}

struct Version {
  bool found = false;
  VS_FIXEDFILEINFO fixed{};
  std::wstring fileVersion, productVersion, productName, originalName;
};

// A failure before the texts are read returns with found still false; a missing text only leaves
// its own string empty.
Version ReadVersion(const std::wstring& file) {
  Version v;
  DWORD handle = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), &handle);
  if (size == 0) return v;
  std::vector<BYTE> data(size);
  if (!::GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return v;
  void* block = nullptr;
  UINT length = 0;
  if (!::VerQueryValueW(data.data(), L"\\", &block, &length) || length < sizeof(VS_FIXEDFILEINFO)) return v;
  // block points into data, so the structure is copied out before that buffer goes.
  v.fixed = *static_cast<VS_FIXEDFILEINFO*>(block);
  auto text = [&](const wchar_t* name) {
    // Only the string table of language 0409, code page 04B0 is read; texts filed under another
    // pair come back empty.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT chars = 0;
    if (!::VerQueryValueW(data.data(), path.c_str(), &value, &chars) || chars == 0) return std::wstring();
    return std::wstring(static_cast<const wchar_t*>(value));
  };
  v.fileVersion = text(L"FileVersion");
  v.productVersion = text(L"ProductVersion");
  v.productName = text(L"ProductName");
  v.originalName = text(L"OriginalFilename");
  v.found = true;
  return v;
}

// Widens char by char with no code page, which holds for ASCII text only.
std::wstring Wide(const char* text) { return std::wstring(text, text + std::char_traits<char>::length(text)); }

TEST(VersionResource, EveryModuleShowsTheProjectsVersion) {
  for (const wchar_t* name : {L"varnel.dll", L"classlib.dll", L"libqvx.dll", L"qvxhost.exe"}) {
    SCOPED_TRACE(std::string(name, name + std::char_traits<wchar_t>::length(name)));
    const Version v = ReadVersion(Folder() + name);
    // A failure here ends the whole test, so modules later in the list go unchecked.
    ASSERT_TRUE(v.found) << "no version resource";
    EXPECT_EQ(v.fixed.dwSignature, 0xFEEF04BDu);
    // Each DWORD packs two parts, high word first: 2.5.1 has MS 0x00020005 and 1 in the high word
    // of LS.
    EXPECT_EQ(HIWORD(v.fixed.dwFileVersionMS), VARNEL_VERSION_MAJOR);
    EXPECT_EQ(LOWORD(v.fixed.dwFileVersionMS), VARNEL_VERSION_MINOR);
    EXPECT_EQ(HIWORD(v.fixed.dwFileVersionLS), VARNEL_VERSION_PATCH);
    EXPECT_EQ(v.fixed.dwProductVersionMS, v.fixed.dwFileVersionMS);
    EXPECT_EQ(v.fixed.dwFileType, std::wstring(name).ends_with(L".exe") ? DWORD{VFT_APP} : DWORD{VFT_DLL});
    EXPECT_EQ(v.fileVersion, Wide(VARNEL_VERSION));
    EXPECT_EQ(v.productVersion, Wide(VARNEL_VERSION));
    EXPECT_EQ(v.productName, L"Varnel");
    EXPECT_EQ(v.originalName, name);
  }
}

}  // namespace
