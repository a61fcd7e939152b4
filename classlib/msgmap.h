// msgmap.h: message maps, tables of handlers chained to the base class's map.
//
// In the class:           DECLARE_MESSAGE_MAP()
// In its source file:     BEGIN_MESSAGE_MAP(CMyTree, CTreeCtrl)
//                           ON_WM_LBUTTONDOWN()
//                           ON_NOTIFY_REFLECT(NM_RCLICK, &CMyTree::OnRclick)
//                           ON_COMMAND(32783, &CMyTree::OnHideFrame)
//                         END_MESSAGE_MAP()
//
// Each entry holds a small non-capturing function (made by the macro) that
// decodes wParam/lParam and calls the handler with its typed arguments, so a
// handler with the wrong signature does not compile. The derived map is
// searched first, then each base map in turn; the first matching entry handles
// the message. A derived class that handles the same message as its base calls
// the base handler itself (CCheckTree::OnLButtonDown(flags, point)).
#pragma once

#include "classlib_api.h"

#include <windows.h>

class CCmdTarget;

// What a handler sees of the message being dispatched.
struct AFX_MSGCALL {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  LRESULT result;  // returned to Windows when the entry handles the message
};

// Returns true when the message was handled.
using AFX_MSGTHUNK = bool (*)(CCmdTarget* target, AFX_MSGCALL& call);

// Reflected notifications (ON_NOTIFY_REFLECT) are looked up under this
// private offset plus the original message, so they never match a real one.
constexpr UINT AFX_WM_REFLECT_BASE = 0xBC00;

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_xxx; WM_COMMAND, WM_NOTIFY or reflected; 0 ends a map
  UINT nCode;     // notification code for WM_COMMAND / WM_NOTIFY entries
  UINT nID;       // first control or command id
  UINT nLastID;   // last id (ranges); equal to nID otherwise
  AFX_MSGTHUNK pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();  // null at the root
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// The root of every class with a message map.
class CLASSLIB_API CCmdTarget {
 public:
  CCmdTarget() = default;
  virtual ~CCmdTarget() = default;
  CCmdTarget(const CCmdTarget&) = delete;
  CCmdTarget& operator=(const CCmdTarget&) = delete;

  // Searches this object's map chain for an entry matching the message and,
  // for WM_COMMAND/WM_NOTIFY (and reflected ones), its code and id; calls it.
  bool DispatchToMap(AFX_MSGCALL& call);

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                    \
 public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                              \
    using ThisClass [[maybe_unused]] = theClass;                                 \
    using TheBaseClass = baseClass;                                              \
    static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                             \
      {0, 0, 0, 0, nullptr}};                                         \
    static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                      \
  }

// Entry helpers: the thunk casts the target to the map's class and calls.
#define AFX_MSG_ENTRY_(msg, code, id, lastId, body)                           \
  {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id),   \
   static_cast<UINT>(lastId),                                                \
   [](CCmdTarget* afxTarget_, AFX_MSGCALL& afxCall_) -> bool {               \
     ThisClass* self = static_cast<ThisClass*>(afxTarget_);                  \
     (void)afxCall_;                                                         \
     body;                                                                   \
     return true;                                                            \
   }},

#define AFX_PT_(lp) CPoint(static_cast<LPARAM>(lp))

// void OnLButtonDown(UINT flags, CPoint point)
#define ON_WM_LBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_LBUTTONDOWN, 0, 0, 0, self->OnLButtonDown(UINT(afxCall_.wParam), AFX_PT_(afxCall_.lParam)))
// void OnLButtonUp(UINT flags, CPoint point)
#define ON_WM_LBUTTONUP() \
  AFX_MSG_ENTRY_(WM_LBUTTONUP, 0, 0, 0, self->OnLButtonUp(UINT(afxCall_.wParam), AFX_PT_(afxCall_.lParam)))
// void OnLButtonDblClk(UINT flags, CPoint point)
#define ON_WM_LBUTTONDBLCLK() \
  AFX_MSG_ENTRY_(WM_LBUTTONDBLCLK, 0, 0, 0, self->OnLButtonDblClk(UINT(afxCall_.wParam), AFX_PT_(afxCall_.lParam)))
// void OnMouseMove(UINT flags, CPoint point)
#define ON_WM_MOUSEMOVE() \
  AFX_MSG_ENTRY_(WM_MOUSEMOVE, 0, 0, 0, self->OnMouseMove(UINT(afxCall_.wParam), AFX_PT_(afxCall_.lParam)))
// void OnRButtonDown(UINT flags, CPoint point)
#define ON_WM_RBUTTONDOWN() \
  AFX_MSG_ENTRY_(WM_RBUTTONDOWN, 0, 0, 0, self->OnRButtonDown(UINT(afxCall_.wParam), AFX_PT_(afxCall_.lParam)))
// void OnKeyDown(UINT ch, UINT repCnt, UINT flags)
#define ON_WM_KEYDOWN()                                                                       \
  AFX_MSG_ENTRY_(WM_KEYDOWN, 0, 0, 0,                                                         \
                 self->OnKeyDown(UINT(afxCall_.wParam), UINT(LOWORD(afxCall_.lParam)),        \
                                 UINT(HIWORD(afxCall_.lParam))))
// void OnSysKeyDown(UINT ch, UINT repCnt, UINT flags)   (F10, and keys with Alt held)
#define ON_WM_SYSKEYDOWN()                                                                    \
  AFX_MSG_ENTRY_(WM_SYSKEYDOWN, 0, 0, 0,                                                      \
                 self->OnSysKeyDown(UINT(afxCall_.wParam), UINT(LOWORD(afxCall_.lParam)),     \
                                    UINT(HIWORD(afxCall_.lParam))))
// void OnChar(UINT ch, UINT repCnt, UINT flags)
#define ON_WM_CHAR()                                                                          \
  AFX_MSG_ENTRY_(WM_CHAR, 0, 0, 0,                                                            \
                 self->OnChar(UINT(afxCall_.wParam), UINT(LOWORD(afxCall_.lParam)),           \
                              UINT(HIWORD(afxCall_.lParam))))
// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER() \
  AFX_MSG_ENTRY_(WM_TIMER, 0, 0, 0, self->OnTimer(UINT_PTR(afxCall_.wParam)))
// void OnContextMenu(CWnd* wnd, CPoint screenPos)   ((-1, -1) from the keyboard)
#define ON_WM_CONTEXTMENU()                                                        \
  AFX_MSG_ENTRY_(WM_CONTEXTMENU, 0, 0, 0,                                          \
                 self->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(afxCall_.wParam)), \
                                     AFX_PT_(afxCall_.lParam)))
// void OnSize(UINT type, int cx, int cy)
#define ON_WM_SIZE()                                                                   \
  AFX_MSG_ENTRY_(WM_SIZE, 0, 0, 0,                                                     \
                 self->OnSize(UINT(afxCall_.wParam), int(short(LOWORD(afxCall_.lParam))), \
                              int(short(HIWORD(afxCall_.lParam)))))
// void OnGetMinMaxInfo(MINMAXINFO* info)
#define ON_WM_GETMINMAXINFO() \
  AFX_MSG_ENTRY_(WM_GETMINMAXINFO, 0, 0, 0, self->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(afxCall_.lParam)))
// void OnPaint()
#define ON_WM_PAINT() AFX_MSG_ENTRY_(WM_PAINT, 0, 0, 0, self->OnPaint())
// void OnClose()
#define ON_WM_CLOSE() AFX_MSG_ENTRY_(WM_CLOSE, 0, 0, 0, self->OnClose())
// void OnCaptureChanged(CWnd* wndGainingCapture)
#define ON_WM_CAPTURECHANGED() \
  AFX_MSG_ENTRY_(WM_CAPTURECHANGED, 0, 0, 0, self->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(afxCall_.lParam))))
// void OnCancelMode()
#define ON_WM_CANCELMODE() AFX_MSG_ENTRY_(WM_CANCELMODE, 0, 0, 0, self->OnCancelMode())
// LRESULT OnNcHitTest(CPoint screenPos)   (the HT* code is the message's result)
#define ON_WM_NCHITTEST() \
  AFX_MSG_ENTRY_(WM_NCHITTEST, 0, 0, 0, afxCall_.result = self->OnNcHitTest(AFX_PT_(afxCall_.lParam)))
// UINT OnGetDlgCode()   (the DLGC_* flags are the message's result)
#define ON_WM_GETDLGCODE() \
  AFX_MSG_ENTRY_(WM_GETDLGCODE, 0, 0, 0, afxCall_.result = self->OnGetDlgCode())
// void OnDestroy()
#define ON_WM_DESTROY() AFX_MSG_ENTRY_(WM_DESTROY, 0, 0, 0, self->OnDestroy())

// Commands: menu items, accelerators and BN_CLICKED (code 0) with this id.
// void fn()
#define ON_COMMAND(id, fn) AFX_MSG_ENTRY_(WM_COMMAND, 0, id, id, (self->*(fn))())
// void fn(UINT id), for every command id in [first, last]
#define ON_COMMAND_RANGE(first, last, fn) \
  AFX_MSG_ENTRY_(WM_COMMAND, 0, first, last, (self->*(fn))(UINT(LOWORD(afxCall_.wParam))))
// void fn()
#define ON_BN_CLICKED(id, fn) AFX_MSG_ENTRY_(WM_COMMAND, BN_CLICKED, id, id, (self->*(fn))())
// void fn(): an edit control's text changed
#define ON_EN_CHANGE(id, fn) AFX_MSG_ENTRY_(WM_COMMAND, EN_CHANGE, id, id, (self->*(fn))())

// Notifications. void fn(NMHDR* header, LRESULT* result)
// ON_NOTIFY: in the parent, for the child with this id.
#define ON_NOTIFY(code, id, fn)                                                            \
  AFX_MSG_ENTRY_(WM_NOTIFY, code, id, id,                                                  \
                 (self->*(fn))(reinterpret_cast<NMHDR*>(afxCall_.lParam), &afxCall_.result))
// ON_NOTIFY_REFLECT: in the control itself, for its own notifications sent to
// its parent; the parent returns the handler's result. Always handles.
#define ON_NOTIFY_REFLECT(code, fn)                                                        \
  AFX_MSG_ENTRY_(AFX_WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0,                              \
                 (self->*(fn))(reinterpret_cast<NMHDR*>(afxCall_.lParam), &afxCall_.result))
