// dialog.cpp: modeless dialogs from templates, and data exchange.
#include "dialog.h"

#include "internal.h"

#include <string>

using namespace classlib_internal;

BEGIN_MESSAGE_MAP(CDialog, CWnd)
END_MESSAGE_MAP()

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  // One window per object: a second Create while the first window lives
  // would leave the object bound to two windows.
  if (m_hWnd) return FALSE;
  InitCommonControlsOnce();
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  HWND hwnd = ::CreateDialogParamW(AfxGetResourceHandle(), MAKEINTRESOURCEW(templateId),
                                   parent ? parent->m_hWnd : nullptr, AfxDlgProc,
                                   reinterpret_cast<LPARAM>(this));
  return hwnd && m_hWnd == hwnd;
}

INT_PTR CALLBACK AfxDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  // Everything but the first message goes through AfxWndProc and the maps,
  // which run the dialog manager themselves when they call Default().
  if (message != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<CDialog*>(lParam);
  if (!dialog) return TRUE;
  try {
    if (!dialog->Bind(hwnd)) return TRUE;
    MsgScope scope(hwnd, message, wParam, lParam);
    return dialog->OnInitDialog();
  } catch (...) {
    ReportCurrentException("OnInitDialog");
    return TRUE;
  }
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (UpdateData(TRUE)) DestroyWindow();
}

void CDialog::OnCancel() { DestroyWindow(); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  if (!m_hWnd) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  try {
    DoDataExchange(&dx);
    return TRUE;
  } catch (...) {
    ReportCurrentException("UpdateData");
    return FALSE;
  }
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  if (HIWORD(wParam) == BN_CLICKED) {
    if (LOWORD(wParam) == IDOK) { OnOK(); return TRUE; }
    if (LOWORD(wParam) == IDCANCEL) { OnCancel(); return TRUE; }
  }
  return FALSE;
}

HWND CDataExchange::PrepareCtrl(int id) const {
  HWND ctrl = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  if (!ctrl) throw CDataExchangeError("no control with id " + std::to_string(id) + " in the dialog");
  return ctrl;
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& ctrl) {
  HWND hwnd = pDX->PrepareCtrl(id);
  if (ctrl.m_hWnd == hwnd) return;  // bound already: once per window
  if (ctrl.m_hWnd)
    throw CDataExchangeError("control " + std::to_string(id) + ": the object is bound to another window");
  if (!ctrl.SubclassWindow(hwnd))
    throw CDataExchangeError("control " + std::to_string(id) + " is bound to another object");
}

namespace {

bool IsRadio(HWND hwnd) {
  return (::SendMessageW(hwnd, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

}  // namespace

void DDX_Radio(CDataExchange* pDX, int firstId, int& value) {
  HWND button = pDX->PrepareCtrl(firstId);
  if (!IsRadio(button))
    throw CDataExchangeError("control " + std::to_string(firstId) + " is not a radio button");
  if (pDX->m_bSaveAndValidate) value = -1;
  // The group: this button and the following radio buttons up to the next
  // control that starts a group.
  for (int index = 0; button; ++index) {
    if (pDX->m_bSaveAndValidate) {
      if (value < 0 && ::SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageW(button, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    button = ::GetWindow(button, GW_HWNDNEXT);
    if (button && ((::GetWindowLongPtrW(button, GWL_STYLE) & WS_GROUP) || !IsRadio(button))) break;
  }
}
