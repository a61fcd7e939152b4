// wnd.cpp: binding windows to objects, the one window procedure, and the
// CWnd members (each one Win32 call).
#include "wnd.h"

#include "internal.h"
#include "modal.h"
#include "winapp.h"

#include <commctrl.h>

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace classlib_internal {

namespace {
// Innermost frame of this thread. Frames nest when handling one message sends another, so they
// form a stack linked through previous.
thread_local MsgFrame* t_frame = nullptr;
}

// Pushes a frame that lives inside the scope object itself. Scopes must therefore end in reverse
// order on the thread that made them, which a local variable ensures.
MsgScope::MsgScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  frame_.msg.hwnd = hwnd;
  frame_.msg.message = message;
  frame_.msg.wParam = wParam;
  frame_.msg.lParam = lParam;
  frame_.msg.time = static_cast<DWORD>(::GetMessageTime());
  const DWORD pos = ::GetMessagePos();
  // The position packs two signed 16-bit values. The short cast keeps coordinates left of or above
  // the primary monitor negative: 0xFFF6 becomes -10, not 65526.
  frame_.msg.pt.x = static_cast<short>(LOWORD(pos));
  frame_.msg.pt.y = static_cast<short>(HIWORD(pos));
  frame_.previous = t_frame;
  t_frame = &frame_;
}

MsgScope::~MsgScope() { t_frame = frame_.previous; }

MsgFrame* CurrentFrame() noexcept { return t_frame; }

// A hook in the current module state replaces both default outputs. Without one, building the line
// may run out of memory; the catch then writes a fixed literal that needs no allocation.
void Report(const char* where, const char* what) noexcept {
  if (AFX_REPORT_HOOK hook = AfxGetModuleState()->m_pfnReportFailure) {
    hook(where ? where : "", what ? what : "");
    return;
  }
  try {
    std::string line = std::string("classlib: ") + (where ? where : "") + ": " + (what ? what : "") + "\n";
    ::OutputDebugStringW(Utf8ToWide(line).c_str());
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
  } catch (...) {
    ::OutputDebugStringW(L"classlib: out of memory while reporting an error\n");
  }
}

// Rethrows the exception being handled to learn its type, so it may be called only from inside a
// catch block; with no active exception, throw ends the process.
void ReportCurrentException(const char* where) noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    Report(where, e.what());
  } catch (...) {
    Report(where, "an exception that is not a std::exception");
  }
}

void InitCommonControlsOnce() noexcept {
  // A local static is initialised once even when threads race, so later calls cost just a check.
  static const bool done = [] {
    INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    return ::InitCommonControlsEx(&icc) != FALSE;
  }();
  (void)done;
}

}  // namespace classlib_internal

using namespace classlib_internal;

// The handle maps. Never destroyed, so windows that outlive a module's static
// objects can still be looked up during unload. The UI thread uses them; the
// mutex only keeps the maps intact if another thread asks.
struct AfxWndInternals {
  // Not recursive: code that holds it must not call FromHandle, FromHandlePermanent, Bind or
  // Unbind.
  std::mutex lock;
  // Does not own its objects. Bind adds an entry and Unbind removes it.
  std::unordered_map<HWND, CWnd*> permanent;
  // Owns its objects. They sit on the heap, so a pointer handed out survives a rehash of the map.
  std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;

  static AfxWndInternals& Get() {
    static AfxWndInternals* maps = new AfxWndInternals;
    return *maps;
  }

  // Sets the handle and nothing else: no permanent entry, no change of window procedure.
  // Destroying such an object therefore leaves the window alone.
  static CWnd* MakeTemporary(HWND hwnd) { return new CWnd(hwnd); }
  static BOOL Bind(CWnd* wnd, HWND hwnd) { return wnd->Bind(hwnd); }
};

namespace {

// The object a CreateEx call on this thread is creating, bound by the CBT
// hook before the window's first message.
thread_local CWnd* t_creating = nullptr;

// For HCBT_CREATEWND, wParam is the handle of the new window, which has not yet received any
// message.
LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam) noexcept {
  if (code == HCBT_CREATEWND && t_creating) {
    CWnd* wnd = t_creating;
    t_creating = nullptr;  // only the first window: its children are not ours
    try {
      AfxWndInternals::Bind(wnd, reinterpret_cast<HWND>(wParam));
    } catch (...) {
      // Left unbound: CreateEx binds it after the creation messages.
      ReportCurrentException("binding a new window");
    }
  }
  // A nonzero answer to HCBT_CREATEWND would cancel the creation, so that decision is left to the
  // rest of the hook chain.
  return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// The application's name, or else the module's file name without folder and extension:
// "C:\tools\varnel.dll" gives "varnel".
std::string DefaultCaption() {
  if (CWinApp* app = AfxGetApp()) return app->m_pszAppName;
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(AfxGetInstanceHandle(), path, MAX_PATH);
  std::wstring name(path);
  const size_t slash = name.find_last_of(L"\\/");
  if (slash != std::wstring::npos) name = name.substr(slash + 1);
  const size_t dot = name.find_last_of(L'.');
  // A dot in first place is kept, so a name like ".tool" does not become empty.
  if (dot != std::wstring::npos && dot > 0) name.resize(dot);
  return WideToUtf8(name);
}

}  // namespace

// Markers for SetWindowPos, not windows. They are in no handle map, so their destructors destroy
// nothing. HWND_TOP is 0, so wndTop looks like an object without a window.
const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// The map check singles out bound objects; temporary ones and the wndTop family also carry a
// handle but must not destroy a window.
CWnd::~CWnd() {
  if (m_hWnd && FromHandlePermanent(m_hWnd) == this) {
    // The object is going: its window goes with it, handled by CWnd's map
    // only (the derived parts are already destroyed).
    ::DestroyWindow(m_hWnd);
    // WM_NCDESTROY normally has unbound the object by now. If the window could not be destroyed,
    // this keeps the map from pointing at a dead object.
    if (m_hWnd) Unbind();
  }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!hwnd) return nullptr;
  // This look-up takes and releases the mutex itself, so it has to come before the guard below.
  if (CWnd* wnd = FromHandlePermanent(hwnd)) return wnd;
  AfxWndInternals& maps = AfxWndInternals::Get();
  std::lock_guard<std::mutex> guard(maps.lock);
  // Indexing creates an empty slot for a new handle, filled next; a later request for that handle
  // gets the same object.
  auto& slot = maps.temporary[hwnd];
  if (!slot) slot.reset(AfxWndInternals::MakeTemporary(hwnd));
  return slot.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) noexcept {
  if (!hwnd) return nullptr;
  AfxWndInternals& maps = AfxWndInternals::Get();
  std::lock_guard<std::mutex> guard(maps.lock);
  auto it = maps.permanent.find(hwnd);
  return it == maps.permanent.end() ? nullptr : it->second;
}

// Ties one object to one window. A null or dead handle, an object that already has a window, or a
// window that already has an object gives FALSE.
BOOL CWnd::Bind(HWND hwnd) {
  if (!hwnd || m_hWnd || !::IsWindow(hwnd)) return FALSE;
  AfxWndInternals& maps = AfxWndInternals::Get();
  {
    std::lock_guard<std::mutex> guard(maps.lock);
    // emplace leaves an existing entry alone, and no member has been set yet, so a refused bind
    // changes nothing. The entry must exist before the procedure is replaced, or AfxWndProc would
    // not find the object.
    if (!maps.permanent.emplace(hwnd, this).second) return FALSE;  // bound to another object
  }
  m_hWnd = hwnd;
  // Remembered so that AfxWndProc can make this state current for the window's messages, whoever
  // sends them.
  m_pModuleState = AfxGetModuleState();
  auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
  // Saving AfxWndProc as the original would make DefWindowProc call back into it endlessly. Null
  // selects DefWindowProcW instead.
  m_pfnSuper = old == AfxWndProc ? nullptr : old;
  ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
  return TRUE;
}

void CWnd::Unbind() noexcept {
  if (!m_hWnd) return;
  // Restores the original only while AfxWndProc is still the installed procedure. If someone
  // subclassed the window later, writing here would cut their procedure out.
  if (m_pfnSuper && reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC)) == AfxWndProc)
    ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
  AfxWndInternals& maps = AfxWndInternals::Get();
  {
    std::lock_guard<std::mutex> guard(maps.lock);
    auto it = maps.permanent.find(m_hWnd);
    if (it != maps.permanent.end() && it->second == this) maps.permanent.erase(it);
  }
  // Clearing the handle makes a second Unbind do nothing and lets the object be bound again.
  m_hWnd = nullptr;
  m_pfnSuper = nullptr;
  m_pModuleState = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hwnd) { return Bind(hwnd); }

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  if (!parent || !parent->m_hWnd) return FALSE;
  // An unknown id gives a null handle, which Bind refuses.
  return Bind(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() {
  HWND hwnd = m_hWnd;
  // Only the bound object may let go of the window. A temporary object, or one without a window,
  // gets null.
  if (FromHandlePermanent(hwnd) != this) return nullptr;
  Unbind();
  return hwnd;
}

// An override that returns FALSE makes CreateEx fail before any window exists.
BOOL CWnd::PreCreateWindow(CREATESTRUCTW&) { return TRUE; }

// Creation messages arrive before CreateWindowExW returns the handle. A CBT hook on this thread
// therefore binds the object during the call, so its handlers see those messages too.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT id, LPVOID param) {
  if (m_hWnd || !className) return FALSE;
  // Both strings must live until the window is created, because cs points into their buffers.
  const std::wstring wideClass = Utf8ToWide(className);
  const std::wstring wideName = Utf8ToWide(windowName ? windowName : "");
  CREATESTRUCTW cs{};
  cs.dwExStyle = exStyle;
  cs.lpszClass = wideClass.c_str();
  cs.lpszName = wideName.c_str();
  cs.style = style;
  cs.x = rect.left;
  cs.y = rect.top;
  // The rectangle gives edges, the structure wants sizes: left 10 and right 110 make a width of
  // 100.
  cs.cx = rect.right - rect.left;
  cs.cy = rect.bottom - rect.top;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  // For a child window the menu field carries the control id; otherwise id is ignored. The style
  // argument decides, so a PreCreateWindow that changes WS_CHILD must also set hMenu.
  cs.hMenu = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr;
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) return FALSE;

  HHOOK hook = ::SetWindowsHookExW(WH_CBT, CreationHook, nullptr, ::GetCurrentThreadId());
  // Put back after the call, so a nested CreateEx leaves the outer one's pending object as it was.
  // It also drops this object if creation failed before the hook ran.
  CWnd* outer = t_creating;
  t_creating = this;
  HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx,
                                cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  t_creating = outer;
  if (hook) ::UnhookWindowsHookEx(hook);
  if (!hwnd) return FALSE;  // a window bound by the hook was unbound at WM_NCDESTROY
  if (!m_hWnd) Bind(hwnd);  // no hook: bind now, after the creation messages
  return m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow() {
  if (!m_hWnd) return FALSE;
  // For a bound window WM_NCDESTROY is handled within this call, and PostNcDestroy may delete the
  // object, so no member may be touched afterwards.
  return ::DestroyWindow(m_hWnd);
}

void CWnd::PostNcDestroy() {}

// --- dispatch ---

namespace {

// The object bound to hwnd, or null; the look-up lets nothing out of the
// window procedure.
CWnd* BoundObject(HWND hwnd) noexcept {
  try {
    return CWnd::FromHandlePermanent(hwnd);
  } catch (...) {
    ReportCurrentException("window procedure");
    return nullptr;
  }
}

}  // namespace

// Finds the object, records the message for Default, switches to the state saved by Bind, then
// lets WindowProc handle it. Exceptions stop here because they must not pass through the system's
// callback.
LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
  CWnd* wnd = BoundObject(hwnd);
  if (!wnd) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  MsgScope scope(hwnd, message, wParam, lParam);
  AFX_MAINTAIN_STATE state(wnd->m_pModuleState ? wnd->m_pModuleState : AfxGetModuleState());
  LRESULT result = 0;
  try {
    result = wnd->WindowProc(message, wParam, lParam);
  } catch (...) {
    ReportCurrentException("window procedure");
    // The message still gets its default processing, once.
    if (!scope.Frame().defaultDone && BoundObject(hwnd) == wnd) {
      // Reached only if the handler threw without having called Default and wnd is still bound.
      // That test compares pointers without touching wnd, which the handler may have deleted.
      try {
        result = wnd->DefWindowProc(message, wParam, lParam);
      } catch (...) {
        ReportCurrentException("default window procedure");
        result = 0;
      }
    }
  }
  // The window's last message. Unbinding comes first, so an object that deletes itself in
  // PostNcDestroy has no handle left to destroy.
  if (message == WM_NCDESTROY && BoundObject(hwnd) == wnd) {
    wnd->Unbind();
    try {
      wnd->PostNcDestroy();  // may delete wnd
    } catch (...) {
      ReportCurrentException("PostNcDestroy");
    }
  }
  return result;
}

// An override sees each message before the map does; what OnWndMsg does not handle goes to the
// original procedure.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  LRESULT r = 0;
  bool handled = false;
  if (message == WM_COMMAND) {
    // OnCommand has no result parameter, so a handled WM_COMMAND returns 0.
    handled = OnCommand(wParam, lParam) != FALSE;
  } else if (message == WM_NOTIFY) {
    handled = OnNotify(wParam, lParam, &r) != FALSE;
  } else {
    AFX_MSGCALL call{message, wParam, lParam, 0};
    handled = DispatchToMap(call);
    r = call.result;
  }
  // The caller's result is written only for a handled message.
  if (handled && result) *result = r;
  return handled ? TRUE : FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  AFX_MSGCALL call{WM_COMMAND, wParam, lParam, 0};
  return DispatchToMap(call) ? TRUE : FALSE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
  if (!hdr) return FALSE;
  CWnd* child = FromHandlePermanent(hdr->hwndFrom);
  // The control gets the first chance. Excluding this window keeps a notification it sent to
  // itself from being reflected.
  if (child && child != this && child->OnChildNotify(WM_NOTIFY, wParam, lParam, result)) return TRUE;
  AFX_MSGCALL call{WM_NOTIFY, wParam, lParam, 0};
  if (!DispatchToMap(call)) return FALSE;
  if (result) *result = call.result;
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // The control's handler runs with the control's module state current.
  AFX_MAINTAIN_STATE state(m_pModuleState ? m_pModuleState : AfxGetModuleState());
  // The shifted message number keeps a control's reflected notifications apart from the plain
  // WM_NOTIFY its own children send it.
  AFX_MSGCALL call{AFX_WM_REFLECT_BASE + message, wParam, lParam, 0};
  if (!DispatchToMap(call)) return FALSE;
  if (result) *result = call.result;
  return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A handler may have unbound or destroyed the window before asking for default processing.
  if (!m_hWnd) return 0;
  // The saved value may be a handle standing for a procedure of the other character set, which
  // CallWindowProcW understands; it must not be called directly.
  if (m_pfnSuper) return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

// Works from this thread's innermost frame, so it belongs in a handler of the object whose message
// is being handled now. Outside a message it returns 0.
LRESULT CWnd::Default() {
  MsgFrame* frame = CurrentFrame();
  if (!frame) return 0;
  // Set before the call, so that if the default processing throws, AfxWndProc does not run it
  // again.
  frame->defaultDone = true;
  return DefWindowProc(frame->msg.message, frame->msg.wParam, frame->msg.lParam);
}

// The pointer leads into a frame on the stack and is valid only until that message has been
// handled.
const MSG* CWnd::GetCurrentMessage() noexcept {
  MsgFrame* frame = CurrentFrame();
  return frame ? &frame->msg : nullptr;
}

// --- base handlers ---

void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
// Arguments are ignored because Default passes on the original wParam and lParam; a derived
// handler cannot alter the default processing by passing other values.
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnCancelMode() { Default(); }
void CWnd::OnDestroy() { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

// --- thin members ---

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
  // The window takes no input while its box waits, whichever service answers.
  const CModalOwnerScope modal(m_hWnd);
  // Only a null caption is replaced; an empty one stays empty.
  return AfxGetModalService()->MessageBox(m_hWnd, text ? text : "",
                                          caption ? std::string(caption) : DefaultCaption(), type);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, TIMERPROC proc) {
  return ::SetTimer(m_hWnd, id, elapse, proc);
}
BOOL CWnd::KillTimer(UINT_PTR id) { return ::KillTimer(m_hWnd, id); }

CWnd* CWnd::SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
BOOL CWnd::ReleaseCapture() { return ::ReleaseCapture(); }
// The system reports the calling thread's capture only, so null may also mean that another
// thread's window holds it.
CWnd* CWnd::GetCapture() { return FromHandle(::GetCapture()); }

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
// A RECT is laid out as two points. Given exactly two, MapWindowPoints also keeps left and right
// in order for mirrored windows.
void CWnd::ClientToScreen(LPRECT rect) const {
  ::MapWindowPoints(m_hWnd, HWND_DESKTOP, reinterpret_cast<LPPOINT>(rect), 2);
}
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const {
  ::MapWindowPoints(HWND_DESKTOP, m_hWnd, reinterpret_cast<LPPOINT>(rect), 2);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  // Null equals HWND_TOP, so a null insertAfter raises the window unless flags contain
  // SWP_NOZORDER.
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
// The result tells whether the window was visible before, not whether the call succeeded.
BOOL CWnd::ShowWindow(int cmdShow) { return ::ShowWindow(m_hWnd, cmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL enable) { return ::EnableWindow(m_hWnd, enable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
CWnd* CWnd::SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
// For a popup window the system returns the owner instead of a parent.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
// Returns once the message is queued, so data a parameter points to must live until it is handled;
// SendMessage waits for the answer.
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
void CWnd::SetRedraw(BOOL redraw) { ::SendMessageW(m_hWnd, WM_SETREDRAW, redraw, 0); }
// Only marks the client area. Painting follows with the next WM_PAINT, which UpdateWindow brings
// forward.
void CWnd::Invalidate(BOOL erase) { ::InvalidateRect(m_hWnd, nullptr, erase); }
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }
BOOL CWnd::RedrawWindow(LPCRECT rect, HRGN region, UINT flags) {
  return ::RedrawWindow(m_hWnd, rect, region, flags);
}

CString CWnd::GetWindowText() const {
  CString text;
  GetWindowText(text);
  return text;
}

void CWnd::GetWindowText(CString& text) const {
  const int n = ::GetWindowTextLengthW(m_hWnd);
  // One extra character for the terminator: "Tree" has length 4, needs 5, and is cut back to the 4
  // actually copied. The reported length may exceed the real one, so the copied count decides.
  std::wstring buffer(static_cast<size_t>(n > 0 ? n : 0) + 1, L'\0');
  const int got = ::GetWindowTextW(m_hWnd, buffer.data(), static_cast<int>(buffer.size()));
  buffer.resize(static_cast<size_t>(got > 0 ? got : 0));
  text = CString(WideToUtf8(buffer));
}

void CWnd::SetWindowText(const char* text) { ::SetWindowTextW(m_hWnd, Utf8ToWide(text ? text : "").c_str()); }

ULONG_PTR CWnd::GetClassLongPtr(int index) const { return ::GetClassLongPtrW(m_hWnd, index); }

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  // One name per set of attributes and module; kept for the process.
  static std::mutex lock;
  // Entries are never erased and map nodes do not move, so the returned name stays valid as more
  // classes are added.
  static auto* names = new std::unordered_map<std::string, std::string>;
  HINSTANCE module = AfxGetInstanceHandle();
  char key[128];
  // The name spells out module and attributes, so equal requests share a class. With 16-digit
  // pointers it takes at most 85 characters plus the terminator.
  std::snprintf(key, sizeof key, "ClassLib:%p:%x:%p:%p:%p", static_cast<void*>(module), classStyle,
                static_cast<void*>(cursor), static_cast<void*>(background), static_cast<void*>(icon));
  // Held through the registration, so two threads with the same request do not both register it.
  std::lock_guard<std::mutex> guard(lock);
  auto it = names->find(key);
  if (it != names->end()) return it->second.c_str();
  const std::wstring wide = Utf8ToWide(key);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = classStyle;
  // Bind later saves this procedure as the original one of a window of this class.
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = module;
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = wide.c_str();
  // An existing class of this name was registered with the same attributes, so it counts as
  // success. A real failure returns null and is not remembered, so a later call tries again;
  // CreateEx refuses a null name.
  if (!::RegisterClassExW(&wc) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return nullptr;
  return names->emplace(key, key).first->second.c_str();
}
