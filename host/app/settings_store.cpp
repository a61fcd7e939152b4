/*
 * Redirects the process's HKEY_CURRENT_USER to a key below the user's real one, and undoes that
 * when the store object is destroyed. Opening resolves the path before the redirection and closing
 * removes it afterwards, so both work on the real hive. Only one store should be open at a time,
 * since a second would be created inside the first.
 */
#include "settings_store.h"

#include <classlib/cstring.h>

namespace qvxhost {

namespace {
constexpr wchar_t kStores[] = L"Software\\Quorvix Sandbox\\Settings\\";
}

// Backslashes are refused, so a name adds exactly one key level. Bytes of non-ASCII UTF-8 fail
// too.
bool SettingsStore::IsValidName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::unique_ptr<SettingsStore> SettingsStore::Open(const std::optional<std::string>& name, std::string* error) {
  if (name && !IsValidName(*name)) {
    *error = "the settings store name \"" + *name + "\" is not 1 to 64 letters, digits, '-', '_' or '.'";
    return nullptr;
  }
  // This run's own is named after the process, which no other running
  // process has; a store a crashed run left under that name is emptied.
  const std::wstring path =
      kStores + (name ? Utf8ToWide(*name) : L"run-" + std::to_wstring(GetCurrentProcessId()));
  // The result is ignored because normally there is no such key to delete.
  if (!name) RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  HKEY key = nullptr;
  LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                   KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegOverridePredefKey(HKEY_CURRENT_USER, key);
    // No store object exists yet to own the key.
    if (status != ERROR_SUCCESS) RegCloseKey(key);
  }
  if (status != ERROR_SUCCESS) {
    *error = "the settings store HKEY_CURRENT_USER\\" + WideToUtf8(path) +
             " could not be opened (system error " + std::to_string(status) + ")";
    return nullptr;
  }
  return std::unique_ptr<SettingsStore>(new SettingsStore(key, path, !name));
}

SettingsStore::~SettingsStore() {
  // Must come first: while redirected, the path below would be looked up inside the store itself.
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegCloseKey(key_);
  if (own_) RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

// Deletes the subkeys and values but keeps the key, so the redirection still has its target.
bool SettingsStore::Clear() { return RegDeleteTreeW(key_, nullptr) == ERROR_SUCCESS; }

}  // namespace qvxhost
