// wnd.h: CWnd, the wrapper of one window handle.
//
// A CWnd holds m_hWnd and nothing the window itself knows. Binding:
//   - windows classlib creates (CreateEx, CTreeCtrl::Create, CDialog::Create)
//     are bound to their object as they are created;
//   - existing windows are bound by SubclassWindow / SubclassDlgItem (and
//     DDX_Control), and unbound by UnsubclassWindow.
// A bound window's messages go through one window procedure: it makes the
// module state that was current at binding time current, dispatches through
// the object's message map (WindowProc -> OnWndMsg), and runs the window's
// original procedure (Default) for what no entry handles. No exception leaves
// it: one is reported through the window's module state (its report hook, or
// OutputDebugString and stderr without one), and the message gets its default
// processing if it had not had it yet.
//
// At WM_NCDESTROY the object is unbound (m_hWnd = null) and PostNcDestroy is
// called. Destroying a bound object destroys its window.
//
// FromHandle of a window with no object returns a temporary CWnd kept by
// classlib until it unloads (one per handle), so the pointer stays valid.
//
// WM_NOTIFY arriving at a bound window is first offered to the bound object of
// the sending control (hdr->hwndFrom) through its ON_NOTIFY_REFLECT entries;
// when one handles it, its result is returned. Otherwise the window's own
// ON_NOTIFY entries, then the default.
#pragma once

#include "classlib_api.h"
#include "cstring.h"
#include "geometry.h"
#include "modulestate.h"
#include "msgmap.h"

#include <windows.h>

class CLASSLIB_API CWnd : public CCmdTarget {
 public:
  CWnd() noexcept = default;
  ~CWnd() override;

  HWND m_hWnd = nullptr;

  // Handle map. FromHandle: the bound object, else a temporary one (null for
  // a null handle). FromHandlePermanent: the bound object or null.
  static CWnd* FromHandle(HWND hwnd);
  static CWnd* FromHandlePermanent(HWND hwnd) noexcept;

  HWND GetSafeHwnd() const noexcept { return m_hWnd; }
  operator HWND() const noexcept { return GetSafeHwnd(); }

  // Creates a window of a registered class (UTF-8 names) bound to this object
  // from its first message on. PreCreateWindow may adjust cs first.
  BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                const RECT& rect, CWnd* parent, UINT id, LPVOID param = nullptr);
  virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
  virtual BOOL DestroyWindow();

  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(UINT id, CWnd* parent);
  HWND UnsubclassWindow();

  // Dispatch. WindowProc is called for every message of a bound window.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Offered a notification this control sent to its parent (reflection).
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  // The original window procedure (or DefWindowProc).
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The original window procedure with the message being handled now.
  LRESULT Default();
  // The message being handled now on this thread (null outside any).
  static const MSG* GetCurrentMessage() noexcept;

  // Through the modal service; the window's top-level window takes no input
  // until it is answered (CModalOwnerScope). caption null: the application's
  // name.
  int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);

  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc = nullptr);
  BOOL KillTimer(UINT_PTR id);

  CWnd* SetCapture();                // returns the previous capture window or null
  static BOOL ReleaseCapture();
  static CWnd* GetCapture();

  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;

  // insertAfter: &wndTop, &wndBottom, &wndTopMost, &wndNoTopMost or a window.
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL ShowWindow(int cmdShow);
  BOOL IsWindowVisible() const;
  BOOL IsWindow() const;  // the handle names an existing window
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL SetForegroundWindow();
  CWnd* SetActiveWindow();
  CWnd* GetDlgItem(int id) const;
  int GetDlgCtrlID() const;
  CWnd* GetParent() const;
  DWORD GetStyle() const;

  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void SetRedraw(BOOL redraw = TRUE);
  void Invalidate(BOOL erase = TRUE);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, HRGN region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);

  CString GetWindowText() const;
  void GetWindowText(CString& text) const;
  void SetWindowText(const char* text);

  // GetClassLongPtrW; GCLP_HCURSOR (GCL_HCURSOR) gives the class cursor.
  ULONG_PTR GetClassLongPtr(int index) const;

  // Base handlers: each runs the default processing, so a derived handler may
  // call them explicitly. Mapped only where a map lists them.
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg void OnMouseMove(UINT flags, CPoint point);
  afx_msg void OnRButtonDown(UINT flags, CPoint point);
  afx_msg void OnKeyDown(UINT ch, UINT repCnt, UINT flags);
  afx_msg void OnSysKeyDown(UINT ch, UINT repCnt, UINT flags);
  afx_msg void OnChar(UINT ch, UINT repCnt, UINT flags);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnContextMenu(CWnd* wnd, CPoint screenPos);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
  afx_msg void OnPaint();
  afx_msg void OnClose();
  afx_msg void OnCaptureChanged(CWnd* wnd);
  afx_msg void OnCancelMode();
  afx_msg void OnDestroy();
  afx_msg LRESULT OnNcHitTest(CPoint screenPos);
  afx_msg UINT OnGetDlgCode();

  static const CWnd wndTop;
  static const CWnd wndBottom;
  static const CWnd wndTopMost;
  static const CWnd wndNoTopMost;

  // The module state the window was bound under (null: a temporary object).
  AFX_MODULE_STATE* GetBoundModuleState() const noexcept { return m_pModuleState; }

 protected:
  // Called after the window's last message; the object may delete itself here.
  virtual void PostNcDestroy();

  // Binds this object to hwnd under the current module state and replaces the
  // window procedure; used by creation and subclassing.
  BOOL Bind(HWND hwnd);
  // Undoes Bind: restores the window procedure and forgets the handle.
  void Unbind() noexcept;

  WNDPROC m_pfnSuper = nullptr;              // the original window procedure
  AFX_MODULE_STATE* m_pModuleState = nullptr;

 private:
  explicit CWnd(HWND special) noexcept : m_hWnd(special) {}
  friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM) noexcept;
  friend struct AfxWndInternals;

  DECLARE_MESSAGE_MAP()
};

// The window procedure of every bound window.
CLASSLIB_API LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Registers (once) a window class with AfxWndProc-compatible defaults and
// returns its UTF-8 name, for CreateEx. Bound windows replace the procedure.
CLASSLIB_API const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr,
                                             HBRUSH background = nullptr, HICON icon = nullptr);
