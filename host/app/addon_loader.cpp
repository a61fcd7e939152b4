/*
 * Loads add-on modules into the process and keeps their handles in loadedModules until shut-down.
 * LoadAddOn checks the file, loads it, looks up the export and calls it, and a failure on the way
 * comes back as text in the result. UnloadAddOns resets the host and then frees the modules from
 * that list.
 */
#include "addon_loader.h"

#include <classlib/cstring.h>
#include <qvx_control.h>

#include <windows.h>

#include <vector>

namespace qvxhost {

namespace {

std::string SystemMessage(DWORD code) {
  wchar_t* buf = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address in
  // buf, hence the cast of &buf; LocalFree must release it.
  const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                     FORMAT_MESSAGE_IGNORE_INSERTS,
                                 nullptr, code, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
  std::wstring text = n && buf ? std::wstring(buf, n) : std::wstring();
  if (buf) LocalFree(buf);
  // System messages end in a period and a line break, which would look wrong inside the
  // parentheses LoadAddOn puts around them.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.'))
    text.pop_back();
  if (text.empty()) return "system error " + std::to_string(code);
  // Messages with an insert ("... for %1") are formatted without arguments.
  for (size_t at; (at = text.find(L"%1")) != std::wstring::npos;) text.replace(at, 2, L"the module");
  return WideToUtf8(text);
}

// In load order. Only modules that have the export get in.
std::vector<HMODULE> loadedModules;

// The absolute form of a path: the search of the module's own folder needs one.
std::wstring FullPath(const std::wstring& path) {
  // Asked with no buffer, the call returns the size including the final NUL; the second call
  // returns the length without it. So written >= n means the path no longer fitted, and the path
  // is used as given.
  const DWORD n = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (n == 0) return path;
  std::wstring full(n, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), n, full.data(), nullptr);
  if (written == 0 || written >= n) return path;
  full.resize(written);
  return full;
}

}  // namespace

std::string ProgramFolder() {
  std::wstring buf(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    // A result equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 and so on.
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
  HMODULE module = LoadLibraryExW(FullPath(wide).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  // Read at once, since later calls may overwrite the thread's last error.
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
  // Listed before its entry runs, so UnloadAddOns also frees a module whose entry throws.
  loadedModules.push_back(module);
  entry();
  r.loaded = true;
  return r;
}

void UnloadAddOns() {
  // Without loaded add-ons the host is not reset, and a second call does nothing.
  if (loadedModules.empty()) return;
  qvx::ResetHost();
  for (auto m = loadedModules.rbegin(); m != loadedModules.rend(); ++m) FreeLibrary(*m);
  loadedModules.clear();
}

}  // namespace qvxhost
