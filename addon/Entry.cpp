// Entry.cpp: the module's one export, InitQvxAddOn113, which registers the
// add-on with the host, and the host's two other ways in: the menu option that
// opens the dialog and the macro command handler.
#include "History.h"
#include "HostGuards.h"
#include "Messages.h"
#include "VarnelAddOnApp.h"
#include "VarnelModule.h"
#include "resource.h"

#include <optional>

namespace {

const char kAddOnName[] = "Varnel";
const char kVersionText[] = "V" VARNEL_VERSION;  // the project's version, as its files show it
const char kAuthor[] = "Quorvix, Inc.";
constexpr int kRegistrationLevel = 100;
constexpr int kLowestHostVersion = 1100099;
const char kLowestHostVersionText[] = "11.0-0-414";
const char kMenuOptionText[] = "&Advanced Varnel";

// QvxUtilLockOn for a scope, QvxUtilLockOff on every way out.
class HostLockOn {
 public:
  HostLockOn() { QvxUtilLockOn(); }
  ~HostLockOn() {
    GiveBack(CountedRelease::LockOff);
  }
  HostLockOn(const HostLockOn&) = delete;
  HostLockOn& operator=(const HostLockOn&) = delete;
};

// An argument list from QvxUtilArgListAlloc, released on every way out.
class ArgList {
 public:
  ArgList() : m_list(QvxUtilArgListAlloc()) {}
  ~ArgList() {
    if (m_list != nullptr) {
      ReleaseNoThrow([this] { QvxUtilArgListDealloc(&m_list); });
    }
  }
  ArgList(const ArgList&) = delete;
  ArgList& operator=(const ArgList&) = delete;
  QvxArgList Get() const { return m_list; }

 private:
  QvxArgList m_list;
};

void RegisterWithCurrentHost() {
  {
    ArgList list;
    QvxUtilArgListAppendFunction(list.Get(), QVX_KEY_CALLBACKFUNCTION,
                                 reinterpret_cast<QvxFunction>(&StateChangeCallback));
    QvxUtilArgListAppendInt(list.Get(), QVX_KEY_STATECHANGEMODE, 2);
    // The history trusts a check of its entries until it is told of a
    // change, which only a registered callback does.
    commands::History& history = commands::History::Instance();
    history.FollowChanges(false);
    history.FollowChanges(QvxUtilStateChangeAddCallbackX(list.Get()));
  }
  if (!QvxUtilMacroIsBatchModeActive()) {
    QvxUtilMenuInsertOption(QvxUtilMenuGetStandard(QvxStandardMenu_Tools), -1, kMenuOptionText,
                            &ShowDialogCallback, 0);
  }
}

// What classlib catches in this module's windows (a handler of the tree or
// the dialog that let an exception out) goes to the host's log, as every
// failure caught at the add-on's entries does.
void ReportWindowFailure(const char* where, const char* what) noexcept { ReportFailure(where, what); }

}  // namespace

extern "C" __declspec(dllexport) void InitQvxAddOn113() {
  // Before any window of the module exists: they all report through it.
  AfxGetStaticModuleState()->m_pfnReportFailure = &ReportWindowFailure;
  SetReleaseOwedHandler(&OnReleaseOwed);
  std::optional<HostLockOn> lockOn;  // held to the end, over both parts
  AtHostEntry("InitQvxAddOn113", [&lockOn] {
    lockOn.emplace();
    AddOnID = QvxUtilAddOnRegister(kRegistrationLevel, kAddOnName, kVersionText, kAuthor);
    if (QvxUtilGetQuorvixVersion() >= kLowestHostVersion) {
      QvxUtilMacroAddCommandCallback(kAddOnName, &MacroCommandCallback);
      RegisterWithCurrentHost();
    } else {
      CString refusal;
      refusal.Format(Message::HostTooOldFormat, kAddOnName, kLowestHostVersionText);
      QvxUtilDialogMessageBox(refusal, QvxMessageBox_Error);
    }
  });
  // In either case, and also when a host call above failed: without it a
  // maximized frame would no longer be kept fitted to the work area.
  AtHostEntry("InitQvxAddOn113", [] { QvxUtilEventAddPreDrawCallback(&PreDrawCallback, 0); });
}

bool MacroCommandCallback(const char* /*command*/, char** /*errorMessage*/) {
  // No macro command has an effect; the lock pair is all it does.
  return AtHostEntry("MacroCommandCallback", [] { HostLock lock; });
}

void ShowDialogCallback(QvxArbParam /*clientData*/) {
  AtHostEntry("ShowDialogCallback", [] {
    CDlgVarnel* dialog = theApp.GetDialog();
    if (dialog == nullptr) {
      return;
    }
    // One window per dialog object: a second one would share the object's
    // tree, positioner and saved state with the first. An open window is
    // brought to the front instead.
    if (dialog->GetSafeHwnd() != nullptr && ::IsWindow(dialog->GetSafeHwnd())) {
      dialog->ShowWindow(SW_SHOW);
      dialog->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      dialog->SetActiveWindow();
      return;
    }
    if (!dialog->Create(IDD_VARNEL_DIALOG, nullptr)) {
      QvxUtilLogError("Varnel: the dialog window could not be created");
      return;
    }
    dialog->ShowWindow(SW_SHOW);
    dialog->SetActiveWindow();
  });
}
