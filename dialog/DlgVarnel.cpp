// DlgVarnel.cpp: the dialog's fields, data exchange, message map,
// initialisation and closing.
#include "DlgVarnel.h"

#include "resource.h"

#include "CallbackBoundary.h"
#include "Messages.h"
#include "TreeFilter.h"

#include <algorithm>
#include <concepts>
#include <cstdint>

namespace {

// The profile section of the dialog's settings.
constexpr char kSettingsSection[] = "Dialog";

// The profile of this module's application (null in a module without one).
CWinApp* Profile() { return AfxGetStaticModuleState()->m_pCurrentWinApp; }

// rect moved, and shrunk where it does not fit (down to minSize), into the
// work area of the monitor nearest to it, so that a window saved on a screen
// that is gone, or at a resolution since lowered, comes back in sight.
CRect OnScreen(const CRect& rect, CSize minSize) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  RECT probe = rect;
  if (!::GetMonitorInfoW(::MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &monitor)) return rect;
  const CRect work(monitor.rcWork);
  const int width = std::max<int>(minSize.cx, std::min<int>(rect.Width(), work.Width()));
  const int height = std::max<int>(minSize.cy, std::min<int>(rect.Height(), work.Height()));
  const int left = std::max<int>(work.left, std::min<int>(rect.left, work.right - width));
  const int top = std::max<int>(work.top, std::min<int>(rect.top, work.bottom - height));
  return CRect(left, top, left + width, top + height);
}

// The two visitors of CDlgVarnel::VisitSettings: one writes each setting to
// the profile, one reads it back into its member (keeping the member's value
// where the profile has none).
struct ProfileWriter {
  CWinApp& profile;
  void operator()(const char* entry, std::integral auto value) const {
    profile.WriteProfileInt(kSettingsSection, entry, static_cast<int>(value));
  }
  void operator()(const char* entry, const CString& value) const {
    profile.WriteProfileString(kSettingsSection, entry, value);
  }
};

struct ProfileReader {
  const CWinApp& profile;
  template <std::integral Integer>
  void operator()(const char* entry, Integer& value) const {
    const UINT read = profile.GetProfileInt(kSettingsSection, entry, static_cast<int>(value));
    value = static_cast<Integer>(static_cast<int>(read));
  }
  void operator()(const char* entry, CString& value) const {
    value = profile.GetProfileString(kSettingsSection, entry, value);
  }
};

}  // namespace

template <class Visit>
void CDlgVarnel::VisitSettings(Visit&& visit) {
  visit("WindowLeft", m_savedWindowRect.left);
  visit("WindowTop", m_savedWindowRect.top);
  visit("WindowRight", m_savedWindowRect.right);
  visit("WindowBottom", m_savedWindowRect.bottom);
  visit("SortOrder", m_sortMode);
  visit("Grouping", m_groupingMode);
}

CDlgVarnel::CDlgVarnel() : CDialog(IDD_VARNEL_DIALOG, nullptr) { m_tree.SetOwner(this); }

CDlgVarnel::~CDlgVarnel() {
  // A window still open at unload keeps its settings for the next start of
  // the host, then goes first, while the whole object can still handle its
  // last messages.
  if (GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd())) {
    try {
      RecordWindowState();
    } catch (...) {
      // Settings that could not be written are lost; the unload goes on.
    }
    m_controlPos.reset();
    DestroyWindow();
  }
}

void CDlgVarnel::RecordWindowState() {
  UpdateData(TRUE);
  GetWindowRect(&m_savedWindowRect);
  m_hasSavedWindowRect = true;
  m_restoredPlacement = false;
  m_groupingMode = static_cast<int>(m_tree.GetGroupingMode());
  CWinApp* profile = Profile();
  if (profile == nullptr) return;
  VisitSettings(ProfileWriter{*profile});
}

void CDlgVarnel::RestoreSettings() {
  CWinApp* profile = Profile();
  if (profile == nullptr) return;
  VisitSettings(ProfileReader{*profile});
  // What is not valid keeps the value of a first start.
  const int64_t width = int64_t{m_savedWindowRect.right} - m_savedWindowRect.left;
  const int64_t height = int64_t{m_savedWindowRect.bottom} - m_savedWindowRect.top;
  m_hasSavedWindowRect = width > 0 && height > 0 && width <= 100000 && height <= 100000;
  m_restoredPlacement = m_hasSavedWindowRect;
  if (m_sortMode != SortByName) m_sortMode = SortByFrameOrder;
  if (m_groupingMode < static_cast<int>(GroupingMode::None) ||
      m_groupingMode > static_cast<int>(GroupingMode::Category)) {
    m_groupingMode = static_cast<int>(GroupingMode::None);
  }
}

void CDlgVarnel::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_SORT_BY_NAME, m_sortByNameButton);
  DDX_Control(pDX, IDC_SORT_BY_FRAME_ORDER, m_sortByFrameOrderButton);
  DDX_Control(pDX, IDC_FRAME_TREE, m_tree);
  DDX_Control(pDX, IDC_FILTER, m_filterBox);
  DDX_Control(pDX, IDCLOSE, m_closeButton);
  DDX_Control(pDX, IDHELP, m_helpButton);
  DDX_Radio(pDX, IDC_SORT_BY_NAME, m_sortMode);
}

BEGIN_MESSAGE_MAP(CDlgVarnel, CDialog)
  // void fn()
  ON_BN_CLICKED(IDC_SORT_BY_NAME, &CDlgVarnel::OnSortButtonClicked)
  ON_BN_CLICKED(IDC_SORT_BY_FRAME_ORDER, &CDlgVarnel::OnSortButtonClicked)
  ON_BN_CLICKED(IDCLOSE, &CDlgVarnel::OnCloseButton)
  ON_BN_CLICKED(IDHELP, &CDlgVarnel::OnHelpButton)
  ON_EN_CHANGE(IDC_FILTER, &CDlgVarnel::OnFilterChanged)
  // void OnClose()
  ON_WM_CLOSE()
  // void OnSize(UINT type, int cx, int cy)
  ON_WM_SIZE()
  // void OnGetMinMaxInfo(MINMAXINFO* info)
  ON_WM_GETMINMAXINFO()
  // void OnPaint()
  ON_WM_PAINT()
  // LRESULT OnNcHitTest(CPoint screenPos)
  ON_WM_NCHITTEST()
END_MESSAGE_MAP()

BOOL CDlgVarnel::OnInitDialog() {
  // The tree's own window takes the place of the template's tree, before
  // anything finds the tree by its identifier; back from the last window it
  // holds its items and its view.
  const bool treeKept = m_tree.TakePlaceOf(::GetDlgItem(m_hWnd, IDC_FRAME_TREE));

  // The positioner takes the template's client size as its base, so it must
  // exist before the saved rectangle below resizes the window.
  m_controlPos = std::make_unique<CControlPos>();
  m_controlPos->SetParent(this);
  m_controlPos->AddControl(IDCLOSE, CControlPos::AnchorMoveX);
  m_controlPos->AddControl(IDHELP, CControlPos::AnchorMoveX);
  m_controlPos->AddControl(IDC_FRAME_TREE, CControlPos::AnchorSizeX);
  m_controlPos->AddControl(IDC_FRAME_TREE, CControlPos::AnchorSizeY);
  m_controlPos->AddControl(IDC_FILTER, CControlPos::AnchorSizeX | CControlPos::AnchorMoveY);
  m_controlPos->AddControl(IDC_FILTER_COUNT, CControlPos::AnchorMoveX | CControlPos::AnchorMoveY);

  // Once per object, before the radio buttons show the sort order.
  const bool firstOpening = !m_hasInitialWindowRect;
  if (firstOpening) {
    RestoreSettings();
  }

  CDialog::OnInitDialog();
  // The filter of the last window; its change notification finds the text
  // the tree already filters by and does nothing.
  m_filterBox.ShowCue();
  m_filterBox.SetWindowText(m_filterText.c_str());
  m_filterBox.OnDown([this] { FocusTree(); });
  // Ctrl+F wherever the focus is: the tree and the box take it themselves.
  for (CFilterKeyButton* button : {&m_sortByNameButton, &m_sortByFrameOrderButton, &m_closeButton, &m_helpButton}) {
    button->OnCtrlF([this] { FocusFilter(); });
  }

  // Once per object: the minimum stays the template size even when the
  // window is later reopened at another size.
  if (firstOpening) {
    GetWindowRect(&m_initialWindowRect);
    m_hasInitialWindowRect = true;
  }
  if (m_hasSavedWindowRect) {
    // A place from the last run may lie on a screen that is gone.
    if (m_restoredPlacement) {
      m_savedWindowRect = OnScreen(m_savedWindowRect, m_initialWindowRect.Size());
    }
    // The size change lays the controls out through OnSize.
    SetWindowPos(&CWnd::wndTop, m_savedWindowRect.left, m_savedWindowRect.top,
                 m_savedWindowRect.Width(), m_savedWindowRect.Height(), 0);
  }

  // The check tree's initialisation brings a kept tree up to date, or builds
  // a new one, to which the view saved at the last close is applied: opening
  // builds at most once. A failure of the host is reported and the window
  // stays usable.
  AtCallbackBoundary("the dialog's initialisation", [this, firstOpening, treeKept] {
    // A grouping from the last run: the tree shows it from its first build on.
    if (firstOpening && m_groupingMode != static_cast<int>(GroupingMode::None)) {
      m_tree.PresetGroupingMode(static_cast<GroupingMode>(m_groupingMode));
    }
    m_tree.InitCheckTree();
    if (!treeKept) m_tree.ApplySavedView();
  });
  SyncSortButtons();
  return TRUE;
}

void CDlgVarnel::CloseDialog() {
  if (GetSafeHwnd() == nullptr || !::IsWindow(GetSafeHwnd())) {
    return;
  }
  m_controlPos.reset();
  // The tree leaves with its items and its view; a tree whose window goes with
  // the dialog's records its view instead.
  if (!m_tree.LeaveDialog()) {
    m_expansionState =
        m_tree.GetSafeHwnd() != nullptr ? m_tree.SaveExpansionState() : ExpansionList();
  }
  RecordWindowState();
  DestroyWindow();
}

void CDlgVarnel::ShowHelp() { MessageBox(Message::NoHelp, nullptr, MB_OK); }

bool CDlgVarnel::IsShown() const {
  return GetSafeHwnd() != nullptr && ::IsWindow(GetSafeHwnd()) && IsWindowVisible();
}

bool CDlgVarnel::RefreshTree(bool keepSaved) {
  if (m_tree.GetSafeHwnd() != nullptr) {
    m_tree.RefreshTree(keepSaved);
  }
  return true;
}

SortMode CDlgVarnel::GetSortMode() const {
  // The radio group reads -1 when neither button is checked: frame order then.
  return m_sortMode == SortByName ? SortByName : SortByFrameOrder;
}

void CDlgVarnel::SyncSortButtons() {
  if (m_sortByNameButton.GetSafeHwnd() == nullptr ||
      m_sortByFrameOrderButton.GetSafeHwnd() == nullptr) {
    return;
  }
  m_sortByNameButton.EnableWindow(TRUE);
  m_sortByFrameOrderButton.EnableWindow(TRUE);
  const bool byName = m_sortMode == SortByName;
  m_sortByNameButton.SetCheck(byName ? BST_CHECKED : BST_UNCHECKED);
  m_sortByFrameOrderButton.SetCheck(byName ? BST_UNCHECKED : BST_CHECKED);
}

void CDlgVarnel::OnFilterChanged() {
  if (m_filterBox.GetSafeHwnd() == nullptr) return;
  std::string text = m_filterBox.GetWindowText().Str();
  if (text == m_filterText) return;
  m_filterText = std::move(text);
  AtCallbackBoundary("the filter change", [this] { RefreshTree(false); });
}

void CDlgVarnel::ShowFilterCounts(int listed, int total) {
  CWnd* count = GetSafeHwnd() != nullptr ? GetDlgItem(IDC_FILTER_COUNT) : nullptr;
  if (count == nullptr) return;
  // Without a filter the row holds the box alone, as the dialog always looked.
  const std::string text = m_filterText.empty() ? std::string() : FilterCountText(listed, total);
  if (count->GetWindowText().Str() != text) count->SetWindowText(text.c_str());
  const bool shown = (count->GetStyle() & WS_VISIBLE) != 0;
  if (shown == m_filterText.empty()) count->ShowWindow(m_filterText.empty() ? SW_HIDE : SW_SHOWNA);
}

void CDlgVarnel::FocusFilter() {
  if (m_filterBox.GetSafeHwnd() == nullptr) return;
  // As the dialog's Tab would: the box takes the focus with its text selected.
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_filterBox.GetSafeHwnd()), TRUE);
}

void CDlgVarnel::FocusTree() {
  if (m_tree.GetSafeHwnd() == nullptr) return;
  // With nothing selected the first listed frame is, so that the keys that
  // follow have an item to act on.
  if (m_tree.GetSelectedItem() == nullptr) {
    const HTREEITEM root = m_tree.GetRootItem();
    const HTREEITEM first = m_tree.ReachLeaf(m_tree.Items().FirstFrameBelow(root));
    if (first != nullptr || root != nullptr) m_tree.SelectItem(first != nullptr ? first : root);
  }
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_tree.GetSafeHwnd()), TRUE);
}

void CDlgVarnel::OnOK() {}

void CDlgVarnel::OnCancel() { CloseDialog(); }

void CDlgVarnel::OnSortButtonClicked() {
  UpdateData(TRUE);
  AtCallbackBoundary("the sort order change", [this] { RefreshTree(false); });
}

void CDlgVarnel::OnCloseButton() { CloseDialog(); }

void CDlgVarnel::OnClose() { CloseDialog(); }

void CDlgVarnel::OnHelpButton() { ShowHelp(); }

void CDlgVarnel::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  if (m_controlPos) {
    m_controlPos->Relayout();
  }
  // The grip moved with the corner and the controls moved over what the
  // dialog drew before: everything is drawn afresh, the dialog first, then
  // its controls over it, so the window looks as one opened at this size.
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CDlgVarnel::OnGetMinMaxInfo(MINMAXINFO* info) {
  CDialog::OnGetMinMaxInfo(info);
  if (m_hasInitialWindowRect && info != nullptr) {
    info->ptMinTrackSize.x = m_initialWindowRect.Width();
    info->ptMinTrackSize.y = m_initialWindowRect.Height();
  }
}

namespace {
// The size grip's square in the bottom-right corner of the client area, as
// wide and high as a scroll-bar arrow.
CRect GripRect(const CWnd& wnd) {
  CRect grip;
  wnd.GetClientRect(&grip);
  grip.left = grip.right - ::GetSystemMetrics(SM_CXHSCROLL);
  grip.top = grip.bottom - ::GetSystemMetrics(SM_CYVSCROLL);
  return grip;
}
}  // namespace

void CDlgVarnel::OnPaint() {
  // The dialog draws nothing but its background, which BeginPaint erases; the
  // grip goes through the same paint DC, so it is drawn only where the window
  // is being repainted and the repaint is complete when the paint ends.
  CPaintDC dc(this);
  CRect grip = GripRect(*this);
  dc.DrawFrameControl(&grip, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
}

LRESULT CDlgVarnel::OnNcHitTest(CPoint screenPos) {
  // The drawn grip sizes the window as a sizing border's corner does.
  CPoint client = screenPos;
  ScreenToClient(&client);
  if (GripRect(*this).PtInRect(client)) {
    return HTBOTTOMRIGHT;
  }
  return CDialog::OnNcHitTest(screenPos);
}
