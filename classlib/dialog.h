// dialog.h: CDialog, a modeless dialog from a numeric template, with data
// exchange (DoDataExchange / UpdateData / DDX_Control / DDX_Radio).
//
//     class CDlgVarnel : public CDialog {
//       CButton m_sortByName; CTreeCtrl m_tree; int m_sortMode = 1;
//       void DoDataExchange(CDataExchange* pDX) override {
//         CDialog::DoDataExchange(pDX);
//         DDX_Control(pDX, 1018, m_sortByName);
//         DDX_Control(pDX, 1000, m_tree);
//         DDX_Radio(pDX, 1018, m_sortMode);
//       }
//     };
//     dlg.Create(129);    // template from the current module state's resources
//
// Commands IDOK and IDCANCEL (the Enter and Escape keys, and WM_CLOSE through
// the dialog manager when no ON_WM_CLOSE entry takes it) call the virtual OnOK
// and OnCancel. For a modeless dialog the base versions destroy the window
// (OnOK first reads the controls, and keeps the window when that fails);
// a dialog that must save state on closing overrides them.
#pragma once

#include "classlib_api.h"
#include "wnd.h"

#include <stdexcept>
#include <string>

class CDialog;

class CLASSLIB_API CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate) noexcept
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The control with this id; throws CDataExchangeError when there is none.
  HWND PrepareCtrl(int id) const;

  BOOL m_bSaveAndValidate;  // TRUE: controls -> fields; FALSE: fields -> controls
  CWnd* m_pDlgWnd;
};

// A failed exchange (a missing control, a radio group without radio buttons).
// UpdateData catches it, reports its text and returns FALSE.
class CDataExchangeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Binds control id to ctrl (subclassing it) unless ctrl is already bound to it.
CLASSLIB_API void DDX_Control(CDataExchange* pDX, int id, CWnd& ctrl);
// The radio group that starts at firstId (up to the next control with
// WS_GROUP): value is the index of the checked button, 0 for the first; -1
// when none is checked. Loading -1 clears the group.
CLASSLIB_API void DDX_Radio(CDataExchange* pDX, int firstId, int& value);

class CLASSLIB_API CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr) noexcept
      : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
  CDialog() noexcept = default;

  // Creates the modeless window from the current module state's resources;
  // FALSE when the template is missing or creation fails. The window is bound
  // under the current module state. WM_INITDIALOG calls OnInitDialog.
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  BOOL Create() { return Create(m_nIDTemplate, m_pParentWnd); }

  // Base: UpdateData(FALSE); returns TRUE (focus to the first control).
  virtual BOOL OnInitDialog();
  // Base: UpdateData(TRUE), and when it succeeded DestroyWindow.
  virtual void OnOK();
  // Base: DestroyWindow.
  virtual void OnCancel();

  // Runs DoDataExchange in the given direction; FALSE when an exchange
  // failed (reported as classlib reports what it catches, see wnd.h).
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  UINT m_nIDTemplate = 0;
  CWnd* m_pParentWnd = nullptr;

 protected:
  virtual void DoDataExchange(CDataExchange* pDX);
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) noexcept;

  DECLARE_MESSAGE_MAP()
};

// The dialog procedure classlib creates dialogs with; binds the object at
// WM_INITDIALOG and leaves everything else to the message maps.
CLASSLIB_API INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
