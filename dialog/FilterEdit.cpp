// FilterEdit.cpp: the filter box's keys.
#include "FilterEdit.h"

#include <commctrl.h>

namespace {

bool CtrlHeld() { return (::GetKeyState(VK_CONTROL) & 0x8000) != 0; }

}  // namespace

LRESULT CFilterKeyButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == 'F' && CtrlHeld() && m_focusFilter) {
    m_focusFilter();
    return 0;
  }
  return CButton::WindowProc(message, wParam, lParam);
}

void CFilterEdit::ShowCue() {
  // Shown while the box is empty, also while it has the focus.
  m_drawsCue = ::SendMessageW(m_hWnd, EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(kCue)) == FALSE;
  if (m_drawsCue) ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CFilterEdit::DrawCue() {
  HDC dc = ::GetDC(m_hWnd);
  if (dc == nullptr) return;
  RECT format{};
  ::SendMessageW(m_hWnd, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
  const HGDIOBJ before = font != nullptr ? ::SelectObject(dc, font) : nullptr;
  ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  ::SetBkMode(dc, TRANSPARENT);
  ::DrawTextW(dc, kCue, -1, &format, DT_SINGLELINE | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (before != nullptr) ::SelectObject(dc, before);
  ::ReleaseDC(m_hWnd, dc);
}

bool CFilterEdit::HoldsText() const { return ::GetWindowTextLengthW(m_hWnd) > 0; }

LRESULT CFilterEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // Escape stays with a box that holds text, instead of closing the
      // dialog; so do the arrow keys (Down).
      LRESULT code = CWnd::WindowProc(message, wParam, lParam);
      const auto* msg = reinterpret_cast<const MSG*>(lParam);
      if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && HoldsText()) {
        code |= DLGC_WANTMESSAGE;
      }
      return code;
    }
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        if (HoldsText()) SetWindowText("");
        return 0;
      }
      if (wParam == VK_DOWN && m_down) {
        m_down();
        return 0;
      }
      if ((wParam == 'A' || wParam == 'F') && CtrlHeld()) {
        ::SendMessageW(m_hWnd, EM_SETSEL, 0, -1);
        return 0;
      }
      break;
    case WM_CHAR:
      // The characters of Escape, Ctrl+A and Ctrl+F type nothing.
      if (wParam == 0x1B || wParam == 0x01 || wParam == 0x06) return 0;
      break;
    case EM_GETCUEBANNER:
      if (m_drawsCue) {
        auto* out = reinterpret_cast<wchar_t*>(wParam);
        const int size = static_cast<int>(lParam);
        if (out == nullptr || size <= 0) return FALSE;
        ::lstrcpynW(out, kCue, size);
        return TRUE;
      }
      break;
    case WM_PAINT:
      if (m_drawsCue) {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        if (!HoldsText()) DrawCue();
        return result;
      }
      break;
    default:
      break;
  }
  // A change between empty and not: the whole box is drawn again, so that
  // the cue comes or goes whole.
  const bool mayChangeText = message == WM_CHAR || message == WM_KEYDOWN || message == WM_SETTEXT ||
                             message == WM_PASTE || message == WM_CUT || message == WM_CLEAR ||
                             message == WM_UNDO || message == EM_REPLACESEL || message == EM_UNDO;
  if (!m_drawsCue || !mayChangeText) return CWnd::WindowProc(message, wParam, lParam);
  const bool before = HoldsText();
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (HoldsText() != before) ::InvalidateRect(m_hWnd, nullptr, TRUE);
  return result;
}
