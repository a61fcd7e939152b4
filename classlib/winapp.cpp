// winapp.cpp: the application object registers itself with its module state.
#include "winapp.h"

#include "cstring.h"
#include "internal.h"

#include <cwchar>

namespace {

// "C:\\x\\varnel.dll" -> "varnel".
std::string ModuleBaseName(HINSTANCE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    // On success n leaves out the terminator, so it is below the buffer size. A cut path returns
    // the full size instead, and the buffer doubles, from 260 to 520 and so on.
    if (n < path.size()) { path.resize(n); break; }
    path.resize(path.size() * 2);  // truncated: try a larger buffer
  }
  const size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(L'.');
  // Only the last extension goes: "a.b.dll" gives "a.b". A name whose only dot comes first is kept
  // whole, so the result does not become empty.
  if (dot != std::wstring::npos && dot > 0) name.resize(dot);
  return WideToUtf8(name);
}

}  // namespace

CWinApp::CWinApp(const char* appName, AFX_MODULE_STATE* moduleState)
    : moduleState_(moduleState ? moduleState : AfxGetModuleState()) {
  m_hInstance = moduleState_->m_hCurrentInstanceHandle;
  appName_ = appName ? appName : ModuleBaseName(m_hInstance);
  // Points into appName_, so it has to be set again if that string is ever changed.
  m_pszAppName = appName_.c_str();
  if (moduleState_->m_pCurrentWinApp) {
    // The first one stays the module's application; this one is a mistake.
    classlib_internal::Report("CWinApp", "a second application object in one module is ignored");
  } else {
    moduleState_->m_pCurrentWinApp = this;
  }
}

void CWinApp::SetRegistryKey(const char* key) {
  registryKey_ = key ? key : "";
  // An unset or empty key shows as a null pointer. As with the name, the pointer is good only
  // until registryKey_ changes.
  m_pszRegistryKey = registryKey_.empty() ? nullptr : registryKey_.c_str();
}

// Builds the path under HKEY_CURRENT_USER: key "Vendor", application "varnel" and section "Main"
// give Software\Vendor\varnel\Main. An empty result means there is no place to store values;
// readers then return their default and writers return FALSE.
std::wstring CWinApp::ProfileKeyPath(const char* section) const {
  if (registryKey_.empty() || section == nullptr || *section == '\0') return std::wstring();
  return L"Software\\" + Utf8ToWide(registryKey_) + L"\\" + Utf8ToWide(appName_) + L"\\" + Utf8ToWide(section);
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) const {
  const std::wstring path = ProfileKeyPath(section);
  if (path.empty() || entry == nullptr) return static_cast<UINT>(defaultValue);
  DWORD value = 0;
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), Utf8ToWide(entry).c_str(), RRF_RT_REG_DWORD, nullptr,
                     &value, &size) != ERROR_SUCCESS) {
    return static_cast<UINT>(defaultValue);
  }
  // A negative number survives the round trip as bits: -1 is stored as 0xFFFFFFFF and is -1 again
  // once the caller converts the result to int.
  return value;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) const {
  const CString fallback(defaultValue);
  const std::wstring path = ProfileKeyPath(section);
  if (path.empty() || entry == nullptr) return fallback;
  const std::wstring name = Utf8ToWide(entry);
  // The value may change between asking its size and reading it: ask again.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
      return fallback;
    }
    // The size is in bytes: 10 bytes make 5 characters, plus one spare.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    // The call takes the buffer's capacity in size and overwrites it, so it is set afresh before
    // the read.
    size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    const LSTATUS status =
        ::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, text.data(), &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return fallback;
    // Drops the terminator and the spare characters, which would otherwise become part of the
    // returned string.
    text.resize(wcsnlen(text.c_str(), text.size()));
    return CString(WideToUtf8(text));
  }
  return fallback;
}

namespace {

// The section's key opened for writing, made when missing; null on failure.
HKEY CreateSectionKey(const std::wstring& path) {
  // The caller must close a key that is returned. KEY_SET_VALUE is enough both to write and to
  // delete a value.
  HKEY key = nullptr;
  if (path.empty() || ::RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return nullptr;
  }
  return key;
}

}  // namespace

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value) {
  if (entry == nullptr) return FALSE;
  HKEY key = CreateSectionKey(ProfileKeyPath(section));
  if (key == nullptr) return FALSE;
  const DWORD data = static_cast<DWORD>(value);
  const LSTATUS status = ::RegSetValueExW(key, Utf8ToWide(entry).c_str(), 0, REG_DWORD,
                                          reinterpret_cast<const BYTE*>(&data), sizeof data);
  ::RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value) {
  if (entry == nullptr) return FALSE;
  HKEY key = CreateSectionKey(ProfileKeyPath(section));
  if (key == nullptr) return FALSE;
  const std::wstring name = Utf8ToWide(entry);
  LSTATUS status;
  // A null value deletes the entry, and an entry that was not there counts as success. An empty
  // string is stored as such.
  if (value == nullptr) {
    status = ::RegDeleteValueW(key, name.c_str());
    if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
  } else {
    const std::wstring text = Utf8ToWide(value);
    // The length is in bytes and includes the terminator: "abc" is written as 8 bytes.
    status = ::RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }
  ::RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

CWinApp::~CWinApp() {
  // An object that was ignored as the second one must not unregister the first. The module state
  // has to outlive this object.
  if (moduleState_->m_pCurrentWinApp == this) moduleState_->m_pCurrentWinApp = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()
