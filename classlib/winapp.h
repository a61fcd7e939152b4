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
#pragma once

#include "classlib_api.h"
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

 private:
  std::string appName_;
  AFX_MODULE_STATE* moduleState_;

 public:
  HINSTANCE m_hInstance;     // the module's instance
  const char* m_pszAppName;  // UTF-8, points into this object; the default MessageBox caption

  DECLARE_MESSAGE_MAP()
};
