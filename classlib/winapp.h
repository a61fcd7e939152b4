// winapp.h: CWinApp, the one application object of a module.
//
// A module declares one global object of a class derived from CWinApp; it is
// made when the module loads and destroyed when it unloads:
//
//     class CVarnelApp : public CWinApp { ... DECLARE_MESSAGE_MAP() };
//     CVarnelApp theApp;     // in one source file of the module
//
// The constructor's default argument is evaluated in the deriving module, so
// the object registers itself with that module's own state, where AfxGetApp()
// finds it while that state is current.
//
// The profile calls keep small settings for the current user under the
// application's registry key, HKEY_CURRENT_USER\Software\KEY\APPNAME, once
// SetRegistryKey has named KEY (usually the maker): a section is a subkey of
// it, an entry a value in that subkey. Integers are REG_DWORD values, strings
// REG_SZ values (UTF-8 here, UTF-16 in the registry). Before SetRegistryKey the
// profile is not kept anywhere: reads give the default and writes fail.
#pragma once

#include "classlib_api.h"
#include "cstring.h"
#include "modulestate.h"
#include "msgmap.h"

#include <string>

class CLASSLIB_API CWinApp : public CCmdTarget {
 public:
  // appName null: the module's file name without folder and extension
  // ("varnel" for varnel.dll).
  explicit CWinApp(const char* appName = nullptr,
                   AFX_MODULE_STATE* moduleState = AfxGetStaticModuleState());
  ~CWinApp() override;

  const char* GetAppName() const noexcept { return appName_.c_str(); }
  AFX_MODULE_STATE* GetModuleState() const noexcept { return moduleState_; }

  // Names the key the profile lives under (HKEY_CURRENT_USER\Software\key).
  void SetRegistryKey(const char* key);

  // The entry's integer; defaultValue when the entry is missing or holds no
  // REG_DWORD. Negative values come back as written once cast to int.
  UINT GetProfileInt(const char* section, const char* entry, int defaultValue) const;
  BOOL WriteProfileInt(const char* section, const char* entry, int value);
  // The entry's text; defaultValue (null: empty) when the entry is missing or
  // holds no REG_SZ.
  CString GetProfileString(const char* section, const char* entry, const char* defaultValue = nullptr) const;
  // A null value removes the entry.
  BOOL WriteProfileString(const char* section, const char* entry, const char* value);

 private:
  // "Software\KEY\APPNAME\section", or empty before SetRegistryKey.
  std::wstring ProfileKeyPath(const char* section) const;

  std::string appName_;
  std::string registryKey_;
  AFX_MODULE_STATE* moduleState_;

 public:
  HINSTANCE m_hInstance;     // the module's instance
  const char* m_pszAppName;  // UTF-8, points into this object; the default MessageBox caption
  const char* m_pszRegistryKey = nullptr;  // UTF-8, points into this object; null until SetRegistryKey

  DECLARE_MESSAGE_MAP()
};
