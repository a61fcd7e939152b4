// modal.cpp: the default modal service (real Win32), the scripted one, and
// ReadMenu.
#include "modal.h"

#include "cstring.h"

#include <utility>

namespace {

// Answers message boxes and popup menus through one replaceable service, either with real Win32
// calls or from queues of prepared answers. The scripted service reads the real menu into a tree,
// walks it by item text, and records each request as an event before telling the observer. Both
// services return a menu's command id and post WM_COMMAND only when the caller did not ask for the
// id, so callers see the same behaviour. The owner scope separately disables a window while a
// question is open and then restores its activation and focus.
class CWin32ModalService : public CModalService {
 public:
  int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
    return ::MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(caption).c_str(), type);
  }

  UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override {
    // Always ask for the command, so both services answer alike; post it as
    // Win32 would when the caller did not ask.
    const UINT id = static_cast<UINT>(::TrackPopupMenu(menu, flags | TPM_RETURNCMD, x, y, 0, owner, nullptr));
    // Id 0 means nothing was chosen, so nothing is posted. A posted command is handled only after
    // this call has returned, when the owner's thread next fetches messages.
    if (!(flags & TPM_RETURNCMD) && id != 0) ::PostMessageW(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return id;
  }
};

CWin32ModalService g_win32Service;
// Null stands for the Win32 service. The pointer is not owned: whoever installs a service keeps it
// alive until another replaces it.
CModalService* g_service = nullptr;

// The answers a box of this type can give.
bool AnswerFits(UINT type, int answer) {
  // The mask strips icon and default-button bits, so MB_YESNO | MB_ICONQUESTION is judged as
  // MB_YESNO: IDYES fits, IDOK does not.
  switch (type & MB_TYPEMASK) {
    case MB_OK: return answer == IDOK;
    case MB_OKCANCEL: return answer == IDOK || answer == IDCANCEL;
    case MB_ABORTRETRYIGNORE: return answer == IDABORT || answer == IDRETRY || answer == IDIGNORE;
    case MB_YESNOCANCEL: return answer == IDYES || answer == IDNO || answer == IDCANCEL;
    case MB_YESNO: return answer == IDYES || answer == IDNO;
    case MB_RETRYCANCEL: return answer == IDRETRY || answer == IDCANCEL;
    case MB_CANCELTRYCONTINUE: return answer == IDCANCEL || answer == IDTRYAGAIN || answer == IDCONTINUE;
    default: return true;
  }
}

std::string JoinPath(const std::vector<std::string>& path) {
  std::string joined;
  for (const auto& part : path) {
    if (!joined.empty()) joined += " / ";
    joined += '"' + part + '"';
  }
  return joined;
}

}  // namespace

CModalService* AfxGetModalService() { return g_service ? g_service : &g_win32Service; }

CModalService* AfxSetModalService(CModalService* service) {
  // Reads the effective service, so the caller gets the default object rather than null and can
  // hand it back later to restore it.
  CModalService* previous = AfxGetModalService();
  g_service = service;
  return previous;
}

CModalOwnerScope::CModalOwnerScope(HWND owner) noexcept {
  // Climbs from a child control to its top-level window, since disabling the control alone would
  // leave the rest of the window usable.
  HWND window = owner != nullptr ? ::GetAncestor(owner, GA_ROOT) : nullptr;
  // When the window is already disabled, m_window stays null and the destructor does nothing;
  // otherwise an inner scope would enable the window while the outer one still needs it disabled.
  if (window == nullptr || !::IsWindowEnabled(window)) return;
  m_window = window;
  // Activation and focus are noted before the window is disabled, because disabling it can change
  // them.
  m_wasActive = ::GetActiveWindow() == window;
  HWND focus = ::GetFocus();
  if (focus != nullptr && (focus == window || ::IsChild(window, focus))) m_focus = focus;
  ::EnableWindow(window, FALSE);
  // A disabled window's child may keep the focus, and keys would still reach
  // it: a modal box takes the focus as it opens, and so does this scope.
  if (m_focus != nullptr && ::GetFocus() == m_focus) ::SetFocus(nullptr);
}

CModalOwnerScope::~CModalOwnerScope() {
  // The window may have been destroyed while the question was open.
  if (m_window == nullptr || !::IsWindow(m_window)) return;
  ::EnableWindow(m_window, TRUE);
  // A window that was not active before must not take the activation from another one now.
  // Enabling comes first because a disabled window cannot receive the focus.
  if (!m_wasActive) return;
  // A closing box hands the activation to its own owner, which may be another
  // window (the host's, for the host's questions).
  if (::GetActiveWindow() != m_window) ::SetActiveWindow(m_window);
  // The remembered control may be gone or have moved to another window by now, so both are checked
  // again.
  if (m_focus != nullptr && ::IsWindow(m_focus) && ::GetFocus() != m_focus &&
      (m_focus == m_window || ::IsChild(m_window, m_focus))) {
    ::SetFocus(m_focus);
  }
}

std::vector<CMenuItemInfo> ReadMenu(HMENU menu) {
  std::vector<CMenuItemInfo> items;
  // An invalid menu gives -1, so the loop does not run and the result is empty.
  const int count = ::GetMenuItemCount(menu);
  for (int pos = 0; pos < count; ++pos) {
    MENUITEMINFOW mii{};
    mii.cbSize = sizeof mii;
    mii.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    // This first call has no buffer and yields only the text length; the second one below fetches
    // the text.
    if (!::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &mii)) continue;
    // One extra character holds the terminator: "Cut" reports 3 and gets a buffer of 4.
    std::wstring text(mii.cch + 1, L'\0');
    if (mii.cch > 0) {
      mii.dwTypeData = text.data();
      mii.cch = static_cast<UINT>(text.size());
      ::GetMenuItemInfoW(menu, static_cast<UINT>(pos), TRUE, &mii);
    }
    // Drops the terminator and any unused tail, so that later comparisons see only the text.
    text.resize(wcsnlen(text.c_str(), text.size()));
    CMenuItemInfo item;
    item.text = WideToUtf8(text);
    item.separator = (mii.fType & MFT_SEPARATOR) != 0;
    item.grayed = (mii.fState & (MF_GRAYED | MF_DISABLED)) != 0;
    item.checked = (mii.fState & MFS_CHECKED) != 0;
    if (mii.hSubMenu) {
      item.isSubmenu = true;
      // The submenu is copied by value, so the tree stays readable after the menu itself is
      // destroyed.
      item.submenu = ReadMenu(mii.hSubMenu);
    } else if (!item.separator) {
      item.id = mii.wID;
    }
    items.push_back(std::move(item));
  }
  return items;
}

void CScriptedModalService::ChooseMenuItem(std::vector<std::string> textPath) {
  menuAnswers_.push_back(MenuAnswer{false, std::move(textPath)});
}

void CScriptedModalService::CancelMenu() { menuAnswers_.push_back(MenuAnswer{true, {}}); }

void CScriptedModalService::AnswerMessageBox(int result) { boxAnswers_.push_back(result); }

int CScriptedModalService::MessageBox(HWND, const std::string& text, const std::string&, UINT type) {
  Event event;
  event.kind = Event::MessageBoxShown;
  event.text = text;
  event.type = type;
  if (!boxAnswers_.empty()) {
    const int answer = boxAnswers_.front();
    // The answer is used up even when it does not fit, so the next box gets the next one.
    boxAnswers_.erase(boxAnswers_.begin());
    if (AnswerFits(type, answer)) {
      event.result = static_cast<UINT>(answer);
    } else {
      event.failure = "answer " + std::to_string(answer) + " does not fit the message box \"" + text + "\"";
      event.result = IDCANCEL;
    }
  } else if ((type & MB_TYPEMASK) == MB_OK) {
    event.result = IDOK;  // a notice: acknowledged
  } else {
    event.failure = "unexpected message box \"" + text + "\" (no answer armed)";
    event.result = IDCANCEL;
  }
  events_.push_back(event);
  if (observer_) observer_(events_.back());
  return static_cast<int>(event.result);
}

UINT CScriptedModalService::TrackPopupMenu(HMENU menu, UINT flags, int, int, HWND owner) {
  Event event;
  event.kind = Event::MenuShown;
  // Read before any answer is considered, so failed and cancelled requests also show what the menu
  // held.
  event.menu = ReadMenu(menu);
  if (menuAnswers_.empty()) {
    event.failure = "unexpected popup menu (no choice armed)";
  } else {
    MenuAnswer answer = std::move(menuAnswers_.front());
    menuAnswers_.erase(menuAnswers_.begin());
    if (answer.cancel) {
      // dismissed: result 0, nothing chosen
    } else if (answer.path.empty()) {
      event.failure = "empty menu item path";
    } else {
      // Walk the menu as shown, by the exact item texts.
      const std::vector<CMenuItemInfo>* level = &event.menu;
      const CMenuItemInfo* found = nullptr;
      // Each step but the last must find a submenu, and the last a command. For {"Group By", "Plot
      // Type"}, step 0 finds "Group By" and moves level to its items; step 1 finds "Plot Type"
      // there, and its id becomes the result. Texts must match as stored in the menu, including
      // any ampersand or tab.
      for (size_t i = 0; i < answer.path.size(); ++i) {
        found = nullptr;
        for (const auto& item : *level)
          if (!item.separator && item.text == answer.path[i]) { found = &item; break; }
        const std::string where = JoinPath(std::vector<std::string>(answer.path.begin(), answer.path.begin() + i + 1));
        if (!found) { event.failure = "no menu item " + where; break; }
        // Clearing found along with setting the failure keeps the block after the loop from
        // choosing this item.
        if (found->grayed) { event.failure = "menu item " + where + " is grayed"; found = nullptr; break; }
        const bool last = i + 1 == answer.path.size();
        if (last && found->isSubmenu) { event.failure = "menu item " + where + " is a submenu"; found = nullptr; break; }
        if (!last && !found->isSubmenu) { event.failure = "menu item " + where + " has no submenu"; found = nullptr; break; }
        if (!last) level = &found->submenu;
      }
      if (found && event.failure.empty()) {
        event.chosen = answer.path;
        event.result = found->id;
        if (!(flags & TPM_RETURNCMD)) ::PostMessageW(owner, WM_COMMAND, MAKEWPARAM(found->id, 0), 0);
      }
    }
  }
  events_.push_back(event);
  if (observer_) observer_(events_.back());
  return event.result;
}

// Collected from the recorded events on each call, in request order, so Clear also forgets the
// failures.
std::vector<std::string> CScriptedModalService::Failures() const {
  std::vector<std::string> failures;
  for (const auto& event : events_)
    if (!event.failure.empty()) failures.push_back(event.failure);
  return failures;
}

// The observer stays installed; only answers and events are dropped.
void CScriptedModalService::Clear() {
  menuAnswers_.clear();
  boxAnswers_.clear();
  events_.clear();
}
