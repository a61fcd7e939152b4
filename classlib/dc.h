// dc.h: device contexts. CDC wraps an HDC; CClientDC and CPaintDC own theirs
// for a scope and give it back in their destructors.
#pragma once

#include "classlib_api.h"
#include "geometry.h"

#include <windows.h>

class CWnd;

class CLASSLIB_API CDC {
 public:
  CDC() noexcept = default;
  virtual ~CDC() = default;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC m_hDC = nullptr;
  HDC GetSafeHdc() const noexcept { return m_hDC; }
  operator HDC() const noexcept { return m_hDC; }

  // DFC_SCROLL with DFCS_SCROLLSIZEGRIP draws the size grip.
  BOOL DrawFrameControl(LPRECT rect, UINT type, UINT state);
  void FillSolidRect(LPCRECT rect, COLORREF color);
};

// GetDC of the window's client area; ReleaseDC in the destructor.
class CLASSLIB_API CClientDC : public CDC {
 public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

 private:
  HWND hwnd_;
};

// BeginPaint / EndPaint, for an OnPaint handler that paints everything itself.
class CLASSLIB_API CPaintDC : public CDC {
 public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;

  PAINTSTRUCT m_ps{};

 private:
  HWND hwnd_;
};
