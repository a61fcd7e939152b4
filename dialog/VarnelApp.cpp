// VarnelApp.cpp: the application object.
#include "VarnelApp.h"

#include <new>

// The base's default module state is evaluated here, in the module that links
// this file, so the application belongs to varnel.dll's own state.
// The dialog's settings live under HKEY_CURRENT_USER\Software\Quorvix\varnel.
CVarnelApp::CVarnelApp() : CWinApp(nullptr), m_dialog(new (std::nothrow) CDlgVarnel()) {
  SetRegistryKey("Quorvix");
}

// The dialog object goes first (its destructor frees the saved tree state and
// the positioner), then the base.
CVarnelApp::~CVarnelApp() { m_dialog.reset(); }

BEGIN_MESSAGE_MAP(CVarnelApp, CWinApp)
END_MESSAGE_MAP()
