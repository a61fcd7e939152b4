// dc.cpp: device contexts.
#include "dc.h"

#include "wnd.h"

BOOL CDC::DrawFrameControl(LPRECT rect, UINT type, UINT state) {
  return ::DrawFrameControl(m_hDC, rect, type, state);
}

// Each call makes its own brush and must delete it, or GDI handles leak.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  HBRUSH brush = ::CreateSolidBrush(color);
  if (!brush) return;
  ::FillRect(m_hDC, rect, brush);
  ::DeleteObject(brush);
}

// A null wnd yields the whole screen's DC.
CClientDC::CClientDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::GetDC(hwnd_); }
CClientDC::~CClientDC() {
  if (m_hDC) ::ReleaseDC(hwnd_, m_hDC);
}

// BeginPaint also validates the update region; without that, WM_PAINT would keep coming.
CPaintDC::CPaintDC(CWnd* wnd) : hwnd_(wnd ? wnd->m_hWnd : nullptr) { m_hDC = ::BeginPaint(hwnd_, &m_ps); }
CPaintDC::~CPaintDC() {
  if (m_hDC) ::EndPaint(hwnd_, &m_ps);
}
