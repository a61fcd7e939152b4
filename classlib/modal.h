// modal.h: the class library's one service for modal interactions.
//
// Message boxes of add-on windows (CWnd::MessageBox) and popup-menu tracking
// (CMenu::TrackPopupMenu) go through the installed service. The default one
// calls the real Win32 functions. Tests and the sandbox's scripts install a
// CScriptedModalService, which never enters a modal loop: it inspects the real
// HMENU with the Win32 menu calls and answers as the script says.
#pragma once

#include "classlib_api.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class CLASSLIB_API CModalService {
 public:
  virtual ~CModalService() = default;
  // As ::MessageBoxW, with UTF-8 texts; returns IDOK, IDYES, ...
  virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                         UINT type) = 0;
  // As ::TrackPopupMenu with TPM_RETURNCMD semantics decided by the caller's
  // flags: returns the chosen command id, or 0 when the menu was dismissed.
  // Without TPM_RETURNCMD in flags the chosen command is also posted to owner
  // as WM_COMMAND, as Win32 does.
  virtual UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) = 0;
};

// The service in use (never null) and the switch; null restores the default.
// Returns the previous service.
CLASSLIB_API CModalService* AfxGetModalService();
CLASSLIB_API CModalService* AfxSetModalService(CModalService* service);

// While it lives, the top-level window of `owner` takes no input, as the
// owner of a modal box takes none, so that a question asked for a window is
// answered before the window takes another command: the window is disabled
// and the keyboard focus leaves it. At the end the window is enabled again
// and, when it was the active window, made active again with the focus where
// it was. A scope inside another for the same window (or inside a modal box
// that disabled it) changes nothing. Message boxes of CWnd take one; so does
// an add-on around a host's question that one of its windows asks.
class CLASSLIB_API CModalOwnerScope {
 public:
  explicit CModalOwnerScope(HWND owner) noexcept;
  ~CModalOwnerScope();
  CModalOwnerScope(const CModalOwnerScope&) = delete;
  CModalOwnerScope& operator=(const CModalOwnerScope&) = delete;

 private:
  HWND m_window = nullptr;  // the window disabled here; null when none was
  HWND m_focus = nullptr;   // its child or itself that had the focus
  bool m_wasActive = false;
};

// One item of a menu as shown: its command id (0 for a separator or submenu),
// text as UTF-8, states, and the items of a submenu.
struct CLASSLIB_API CMenuItemInfo {
  UINT id = 0;
  std::string text;
  bool separator = false;
  bool grayed = false;
  bool checked = false;
  std::vector<CMenuItemInfo> submenu;
  bool isSubmenu = false;
};

// Reads a menu with GetMenuItemCount/GetMenuItemInfo, recursively.
CLASSLIB_API std::vector<CMenuItemInfo> ReadMenu(HMENU menu);

// The scripted service. Each popup request takes the next armed answer:
//   ChooseMenuItem({"Group By", "Plot Type"})  the item found by its text path
//                                             (an item that is missing, grayed
//                                             or a submenu fails the request)
//   CancelMenu()                               dismissed
// Each message box takes the next armed AnswerMessageBox() value, or, when none
// is armed and the box has only an OK button, is acknowledged with IDOK.
// Every request is recorded and passed to the observer before it returns. A
// popup with no armed answer, a question box with no armed answer, or a failed
// choice is recorded as a failure: the request returns 0 / IDCANCEL at once.
class CLASSLIB_API CScriptedModalService : public CModalService {
 public:
  struct Event {
    enum Kind { MessageBoxShown, MenuShown } kind = MessageBoxShown;
    std::string text;                  // message box text
    UINT type = 0;                     // message box type
    std::vector<CMenuItemInfo> menu;   // the menu as it was shown
    std::vector<std::string> chosen;   // the text path chosen; empty: cancelled
    UINT result = 0;                   // what the request returned
    std::string failure;               // non-empty when the request failed
  };

  void ChooseMenuItem(std::vector<std::string> textPath);
  void CancelMenu();
  void AnswerMessageBox(int result);  // IDOK, IDYES, IDNO, ...

  int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                 UINT type) override;
  UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override;

  const std::vector<Event>& Events() const { return events_; }
  std::vector<std::string> Failures() const;
  void SetObserver(std::function<void(const Event&)> observer) { observer_ = std::move(observer); }
  size_t PendingAnswers() const { return menuAnswers_.size() + boxAnswers_.size(); }
  void Clear();

 private:
  struct MenuAnswer {
    bool cancel = false;
    std::vector<std::string> path;
  };
  std::vector<MenuAnswer> menuAnswers_;
  std::vector<int> boxAnswers_;
  std::vector<Event> events_;
  std::function<void(const Event&)> observer_;
};
