#include "addon_loader.h"

#include <classlib/cstring.h>

#include <windows.h>

namespace qvxhost {

namespace {

std::string SystemMessage(DWORD code) {
  wchar_t* buf = nullptr;
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
  if (buf) LocalFree(buf);
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
    text.pop_back();
  if (text.empty()) return "system error " + std::to_string(code);
  // Messages with an insert ("... for %1") are formatted without arguments.
  for (size_t at; (at = text.find(L"%1")) != std::wstring::npos;) text.replace(at, 2, L"the module");
  return WideToUtf8(text);
}

}  // namespace

std::string ProgramFolder() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n < buf.size()) {
      buf.resize(n);
      break;
    }
    buf.resize(buf.size() * 2);
  }
  const size_t slash = buf.find_last_of(L"\\/");
  return WideToUtf8(slash == std::wstring::npos ? std::wstring() : buf.substr(0, slash + 1));
}

AddOnLoadResult LoadAddOn(const std::string& path) {
  AddOnLoadResult r;
  r.path = path;
  const std::wstring wide = Utf8ToWide(path);
  const DWORD attrs = GetFileAttributesW(wide.c_str());
  if (attrs == INVALID_FILE_ATTRIBUTES || (attrs & FILE_ATTRIBUTE_DIRECTORY)) {
    r.error = "no such module";
    return r;
  }
  // No "cannot load" dialog of the system's own: the host reports it itself.
  const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibraryW(wide.c_str());
  const DWORD code = GetLastError();
  SetErrorMode(oldMode);
  if (!module) {
    r.error = "not a loadable module (" + SystemMessage(code) + ")";
    return r;
  }
  using Entry = void (*)();
  auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "InitQvxAddOn113")));
  if (!entry) {
    FreeLibrary(module);
    r.error = "the module has no InitQvxAddOn113 export";
    return r;
  }
  entry();
  r.loaded = true;
  return r;
}

}  // namespace qvxhost
