// settings_store.h: where the add-ons keep their settings in a run of the host.
//
// Add-ons keep settings the Windows way, under HKEY_CURRENT_USER. A run for a
// person uses the user's own. A scripted or pictured run must neither depend
// on what an earlier run left there nor leave anything behind, so the host
// gives its whole process a store of its own in place of HKEY_CURRENT_USER
// (RegOverridePredefKey): a key under HKEY_CURRENT_USER\Software\Quorvix
// Sandbox\Settings, either named, and then shared by every run that names it,
// or this run's alone, emptied when it is opened and removed when it closes.
// Close it only after the add-ons are unloaded: they write their settings
// until then.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

namespace qvxhost {

class SettingsStore {
 public:
  // nullopt: this run's own store. On failure null, with the reason in *error.
  static std::unique_ptr<SettingsStore> Open(const std::optional<std::string>& name, std::string* error);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Forgets every setting of the store.
  bool Clear();
  // The store's key below HKEY_CURRENT_USER, as the user's registry names it.
  const std::wstring& Path() const { return path_; }

  // A store's name: 1 to 64 letters, digits, '-', '_' and '.'.
  static bool IsValidName(const std::string& name);

 private:
  SettingsStore(HKEY key, std::wstring path, bool own) : key_(key), path_(std::move(path)), own_(own) {}
  HKEY key_;
  std::wstring path_;
  bool own_;  // this run's alone: removed at the end
};

}  // namespace qvxhost
