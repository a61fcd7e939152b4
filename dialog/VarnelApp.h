// VarnelApp.h: the module's application class, owner of the one dialog.
//
// The module defines one global application object of a class derived from
// it (addon/VarnelModule.cpp), made when varnel.dll loads and destroyed when
// it unloads. It registers with the module's own class-library state, so
// AfxGetApp() finds it wherever that state is current (the dialog's
// messages, the switched host callbacks).
#pragma once

#include "DlgVarnel.h"
#include "classlib/classlib.h"

#include <memory>

class CVarnelApp : public CWinApp {
 public:
  CVarnelApp();
  ~CVarnelApp() override;

  // The one dialog object, with or without a window; null only when it could
  // not be allocated.
  CDlgVarnel* GetDialog() const { return m_dialog.get(); }

 private:
  std::unique_ptr<CDlgVarnel> m_dialog;

  DECLARE_MESSAGE_MAP()
};
