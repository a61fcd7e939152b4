// clmodule.cpp: a small module with its own resources and application
// object, loaded with LoadLibrary by the module-state tests.
#include "classlib/classlib.h"

#include <windows.h>

namespace {

class CModuleApp : public CWinApp {
 public:
  CModuleApp() { ::SetEnvironmentVariableW(L"CLMODULE_APP", L"alive"); }
  ~CModuleApp() override { ::SetEnvironmentVariableW(L"CLMODULE_APP", L"destroyed"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CModuleApp, CWinApp)
END_MESSAGE_MAP()

CModuleApp theModuleApp;

}  // namespace

extern "C" __declspec(dllexport) AFX_MODULE_STATE* ClModuleState() { return AfxGetStaticModuleState(); }

extern "C" __declspec(dllexport) CWinApp* ClModuleApp() { return &theModuleApp; }

// What an entry point of the module sees after switching to its own state.
extern "C" __declspec(dllexport) CWinApp* ClModuleAppSeenInside() {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AfxGetApp();
}
