// QXTreeCtrl.cpp: construction, the message map and window creation of the
// frame tree. The handlers live in the files named in QXTreeCtrl.h.
#include "QXTreeCtrl.h"

#include <cstddef>
#include <cstring>
#include <cwchar>

namespace {

// Two fonts made from these look alike: every field the same, the face names
// the same up to their ends.
bool SameLook(const LOGFONTW& a, const LOGFONTW& b) {
  return std::memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

}  // namespace

CQXTreeCtrl::CQXTreeCtrl(FrameDrag::Timing dragTiming, int32_t deferLeavesAbove)
    : m_items(*this),
      m_drag(*this, dragTiming),
      m_selection(*this, m_items),
      m_tips(*this, m_items, m_drag),
      m_deferLeavesAbove(deferLeavesAbove) {}

// A retry still waiting must not fire into a tree that is gone; the tree's
// window goes before the window it reports to.
CQXTreeCtrl::~CQXTreeCtrl() {
  StopRetrying();
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

BEGIN_MESSAGE_MAP(CQXTreeCtrl, CCheckTree)
  // Mouse and keyboard: void (UINT flags, CPoint point) / (UINT ch, UINT rep, UINT flags)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_MOUSEMOVE()
  ON_WM_KEYDOWN()
  ON_WM_SYSKEYDOWN()
  ON_WM_CHAR()
  // void OnTimer(UINT_PTR id)
  ON_WM_TIMER()
  // void OnContextMenu(CWnd* wnd, CPoint screenPos)
  ON_WM_CONTEXTMENU()
  // void OnCaptureChanged(CWnd* wndGainingCapture)
  ON_WM_CAPTURECHANGED()
  // UINT OnGetDlgCode()
  ON_WM_GETDLGCODE()
  // void OnDestroy()
  ON_WM_DESTROY()
  // The tree's own notifications, reflected back by its parent:
  // void fn(NMHDR* header, LRESULT* result)
  ON_NOTIFY_REFLECT(TVN_BEGINDRAG, &CQXTreeCtrl::OnBeginDrag)
  ON_NOTIFY_REFLECT(NM_RCLICK, &CQXTreeCtrl::OnRclick)
  ON_NOTIFY_REFLECT(NM_DBLCLK, &CQXTreeCtrl::OnDblclk)
  ON_NOTIFY_REFLECT(TVN_GETINFOTIPW, &CQXTreeCtrl::OnGetInfoTip)
  ON_NOTIFY_REFLECT(TVN_ITEMEXPANDINGW, &CQXTreeCtrl::OnItemExpanding)
  ON_NOTIFY_REFLECT(TVN_SELCHANGEDW, &CQXTreeCtrl::OnSelChanged)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CQXTreeCtrl::OnCustomDraw)
  // From the tree's own tool in its tooltip (DetailTips.h).
  ON_NOTIFY(TTN_GETDISPINFOW, DetailTips::kTool, &CQXTreeCtrl::OnDetailTipText)
  ON_NOTIFY(TTN_GETDISPINFOA, DetailTips::kTool, &CQXTreeCtrl::OnDetailTipText)
  ON_NOTIFY(TTN_POP, DetailTips::kTool, &CQXTreeCtrl::OnDetailTipPop)

  // The menus' commands arrive through OnCommand (TreeCommands.cpp).
END_MESSAGE_MAP()

BOOL CQXTreeCtrl::PreCreateWindow(CREATESTRUCTW& cs) {
  // The drop rules need TVN_BEGINDRAG whatever style the creator asked for.
  cs.style &= ~static_cast<LONG>(TVS_DISABLEDRAGDROP);
  return CCheckTree::PreCreateWindow(cs);
}

bool CQXTreeCtrl::Populate() {
  // The window back from a closed dialog holds its items: it is brought up
  // to date.
  if (m_items.Shown()) return RefreshTree(false);
  // Each new tree window asks for its items' details (DetailTips.h).
  m_tips.Enable();
  return BuildTree();
}

bool CQXTreeCtrl::TakePlaceOf(HWND control) {
  const HWND dialog = control != nullptr ? ::GetParent(control) : nullptr;
  if (dialog == nullptr) return false;
  if (m_home.GetSafeHwnd() == nullptr &&
      !m_home.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, RECT{0, 0, 0, 0}, nullptr, 0)) {
    return false;
  }
  CRect place;
  ::GetWindowRect(control, &place);
  ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
  const bool kept = GetSafeHwnd() != nullptr && m_hWnd == m_ownWindow;
  if (!kept) {
    if (GetSafeHwnd() != nullptr) return false;  // bound to another dialog's control
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_EXSTYLE));
    wchar_t text[256] = {};
    ::GetWindowTextW(control, text, 256);
    if (!CreateEx(exStyle, "SysTreeView32", WideToUtf8(text).c_str(), style & ~WS_VISIBLE, place,
                  &m_home, static_cast<UINT>(::GetDlgCtrlID(control)))) {
      return false;
    }
    m_ownWindow = m_hWnd;
  }
  ::SetParent(m_hWnd, dialog);
  // Where the control stands in the tab order, at its place and size.
  ::SetWindowPos(m_hWnd, control, place.left, place.top, place.Width(), place.Height(),
                 SWP_NOACTIVATE);
  TakeFontOf(control);
  // The tree's tooltip belongs to the window the tree stands in, as the
  // template's tree's did: it shows while that window is active and hides with it.
  if (const HWND tips = reinterpret_cast<HWND>(SendMessage(TVM_GETTOOLTIPS))) {
    ::SetWindowLongPtrW(tips, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(dialog));
  }
  ::DestroyWindow(control);
  if ((style & WS_VISIBLE) != 0) ShowWindow(SW_SHOWNA);
  return kept;
}

void CQXTreeCtrl::TakeFontOf(HWND control) {
  // Wine's tree-view measures every item again when its font is set, which
  // costs much in a large layout, and each dialog window makes a font of its
  // own (and deletes it with the window). So the tree draws with its own copy
  // of the control's font and is given a new one only when the dialog's font
  // is another font.
  const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  LOGFONTW wanted{};
  const bool described = font != nullptr && ::GetObjectW(font, sizeof wanted, &wanted) == sizeof wanted;
  if (described && m_font != nullptr && SameLook(m_fontLook, wanted)) return;
  FontHandle copy(described ? ::CreateFontIndirectW(&wanted) : nullptr);
  // Without a copy, the control's own font (or none), as the template's tree had it.
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(copy != nullptr ? copy.get() : font), FALSE);
  m_font = std::move(copy);
  m_fontLook = wanted;
}

bool CQXTreeCtrl::LeaveDialog() {
  // Only the tree's own window can wait: one the dialog made reports to it.
  if (GetSafeHwnd() == nullptr || m_hWnd != m_ownWindow) return false;
  m_drag.Cancel();
  // A selection of several ends with the dialog window, as with a window of
  // the dialog's own: the next opening shows its one selected item.
  m_selection.Clear();
  m_selection.ResetAnchor();
  // The tooltip comes back with the tree: an owned window goes with its owner.
  if (const HWND tips = reinterpret_cast<HWND>(SendMessage(TVM_GETTOOLTIPS))) {
    ::SendMessageW(tips, TTM_POP, 0, 0);
    ::SetWindowLongPtrW(tips, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_home.GetSafeHwnd()));
  }
  ShowWindow(SW_HIDE);
  ::SetParent(m_hWnd, m_home.GetSafeHwnd());
  return true;
}

bool CQXTreeCtrl::IsWaiting() const {
  return GetSafeHwnd() != nullptr && m_hWnd == m_ownWindow &&
         ::GetParent(m_hWnd) == m_home.GetSafeHwnd();
}
