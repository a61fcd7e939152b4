// qvxhost.exe: the sandbox Quorvix host.
//
// A console program that opens windows: its standard output and error reach
// the terminal, Wine's caller and CTest directly, which a script's printed
// lines and error messages need, while its windows are ordinary Win32 ones.
// Without --script it runs its message loop for a person; with --script it
// runs the scenario and exits with its status (0 done, 1 a step failed,
// 2 a usage error, or a script or layout that cannot be read or loaded).
#include "addon_loader.h"
#include "demo_layout.h"
#include "host_ui.h"
#include "layout_ops.h"
#include "main_window.h"
#include "options.h"
#include "pump.h"
#include "screenshot.h"
#include "script_lines.h"
#include "script_runner.h"
#include "script_ui.h"
#include "settings_store.h"
#include "tree_driver.h"

#include <qvx_control.h>
#include <classlib/cstring.h>
#include <classlib/modal.h>

#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace qvxhost;

namespace {

std::vector<std::string> Arguments() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.push_back(WideToUtf8(argv[i]));
  LocalFree(argv);
  return args;
}

bool ReadFile(const std::string& path, std::string* text) {
  FILE* f = _wfopen(Utf8ToWide(path).c_str(), L"rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text->append(buf, n);
  const bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

bool CanOpen(const std::string& path) {
  FILE* f = _wfopen(Utf8ToWide(path).c_str(), L"rb");
  if (f) std::fclose(f);
  return f != nullptr;
}

void Error(const std::string& text) {
  std::fflush(stdout);
  std::fprintf(stderr, "qvxhost: %s\n", text.c_str());
  std::fflush(stderr);
}

void InteractiveLoop(MainWindow& window) {
  MSG msg;
  for (;;) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      if (TranslateDialogMessage(msg)) continue;
      if (window.TranslateAccelerators(msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The host is idle: redraw if needed (pre-draw callbacks first), run the
    // idle queue, and wait for the next message only when nothing is left.
    if (qvx::IdleWorkPending() || (qvx::RedrawPending() && !qvx::DrawingSuspended())) {
      qvx::RunIdle();
      continue;
    }
    WaitMessage();
  }
}

}  // namespace

int main() {
  std::string error;
  const std::vector<std::string> args = Arguments();
  if (WantsHelp(args)) {
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
  }
  const auto options = ParseOptions(args, &error);
  if (!options) {
    Error("error: " + error);
    std::fputs(kUsage, stderr);
    std::fputs("Try 'qvxhost.exe --help' for the options.\n", stderr);
    return 2;
  }
  // A script file is read whole; standard input line by line as the script
  // runs, so that a program can feed the host and read what it printed.
  ScriptLines scriptLines = ScriptLines::FromText("");
  std::string scriptName;
  if (options->script) {
    std::string text;
    scriptName = *options->script == "-" ? "(stdin)" : *options->script;
    if (*options->script == "-") {
      scriptLines = ScriptLines::FromStream(stdin);
    } else if (ReadFile(*options->script, &text)) {
      scriptLines = ScriptLines::FromText(text);
    } else {
      Error("error: cannot read the script " + scriptName);
      return 2;
    }
  }
  // A layout that cannot be read stops the run before any window is made;
  // one that is read but refused stops it after (the load fits the view to
  // the work area). Either way with the reason the load gives, as `load` in a
  // script, and status 2: the run could not start as asked.
  if (options->start == Options::Start::Layout && !CanOpen(options->layoutPath)) {
    Error("error: cannot load the layout: " + OpenDocument(options->layoutPath).value_or(options->layoutPath));
    return 2;
  }

  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_BAR_CLASSES | ICC_TREEVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  SetProcessDPIAware();

  qvx::ResetHost();
  qvx::SetHostVersion(options->hostVersion);
  qvx::SetBatchMode(options->batch);

  const bool scripted = options->script.has_value();
  std::vector<std::string> failures;
  WindowsUi windowsUi;
  ScriptUi scriptUi(failures);
  HostUi& ui = scripted ? static_cast<HostUi&>(scriptUi) : static_cast<HostUi&>(windowsUi);
  qvx::SetResponder(&ui);
  // A script answers the add-on's popups and message boxes itself: nothing
  // may wait for a person. Without a script the real service stays.
  CScriptedModalService modal;
  std::unique_ptr<ModalPrinter> printer;
  if (scripted) {
    AfxSetModalService(&modal);
    printer = std::make_unique<ModalPrinter>(modal, failures);
  }

  HINSTANCE instance = GetModuleHandleW(nullptr);
  MainWindow window(ui);
  if (!MainWindow::RegisterClass(instance) ||
      // Scripts place the window right of where the system puts a new dialog
      // (the top-left corner), so that a screenshot shows both side by side.
      !window.Create(options->workWidth, options->workHeight, !scripted && !options->screenshot, 380, 0)) {
    Error("error: cannot create the host window");
    return 1;
  }
  windowsUi.SetOwner(window.hwnd());
  // Without a usable display (under Wine, no X server to reach) Wine's null
  // driver still makes the window, but with no size; every later step would
  // fail with a misleading message.
  RECT frame{};
  GetWindowRect(window.hwnd(), &frame);
  if (IsRectEmpty(&frame)) {
    Error("error: there is no usable display: the host window could not be given a size"
          " (under Wine, DISPLAY must name a running X server)");
    DestroyWindow(window.hwnd());
    return 1;
  }
  // The work area is as large as asked or the run stops, as the script's
  // `workarea` does: the display may not hold a window of that size.
  int areaW = 0, areaH = 0;
  qvx::WorkAreaSize(&areaW, &areaH);
  if (areaW != options->workWidth || areaH != options->workHeight) {
    Error("error: --workarea " + std::to_string(options->workWidth) + "x" + std::to_string(options->workHeight) +
          ": the work area could only be made " + std::to_string(areaW) + "x" + std::to_string(areaH));
    DestroyWindow(window.hwnd());
    return 1;
  }

  // The view fits the paper in the work area as sized: a new layout fits it
  // (a loaded one is fitted by the load).
  switch (options->start) {
    case Options::Start::Demo:
      qvx::NewLayout();
      BuildDemoLayout();
      break;
    case Options::Start::Empty: qvx::NewLayout(); break;
    case Options::Start::Layout:
      if (auto e = OpenDocument(options->layoutPath)) {
        Error("error: cannot load the layout: " + *e);
        DestroyWindow(window.hwnd());
        return 2;
      }
      break;
  }
  qvx::SetRedrawHandler([&window] { window.Redraw(); });
  qvx::SetBusyHandler([&window](bool on) {
    SetCursor(LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
    (void)window;
  });
  MarkDocumentUnchanged();
  qvx::SetStateChangeObserver([&window](int code) {
    NoteStateChange(code);
    window.UpdateTitleAndStatus();
  });
  // A script meets the question before unsaved changes are discarded only
  // when it asks for it (`unsaved ask`).
  window.SetAskBeforeDiscarding(!scripted);
  window.Redraw();
  ShowWindow(window.hwnd(), SW_SHOW);
  UpdateWindow(window.hwnd());

  // A person's run keeps the add-ons' settings with the user's own; any other
  // starts from none and leaves none, unless it names a store to share.
  std::unique_ptr<SettingsStore> settings;
  if (options->settings || scripted || options->screenshot) {
    settings = SettingsStore::Open(options->settings, &error);
    if (!settings) {
      Error("error: " + error);
      DestroyWindow(window.hwnd());
      return 1;
    }
  }
  // The add-ons write their settings until they are unloaded, so they go
  // before the store.
  struct ShutDown {
    std::unique_ptr<SettingsStore>& settings;
    ~ShutDown() {
      UnloadAddOns();
      settings.reset();
    }
  } shutDown{settings};

  if (!options->noAddons) {
    std::vector<std::string> modules = options->addons;
    if (modules.empty()) modules.push_back(ProgramFolder() + "varnel.dll");
    for (const std::string& m : modules) {
      const AddOnLoadResult r = LoadAddOn(m);
      if (r.loaded) continue;
      // An add-on named with --addon is what the run is for: without it a
      // script would test nothing. The default one may be absent.
      const bool named = !options->addons.empty();
      Error(std::string(named ? "error: " : "") + "the add-on " + m + " was not loaded: " + r.error);
      if (!scripted && !options->screenshot)
        ui.MessageBox("The add-on " + m + " was not loaded: " + r.error + ".", QvxMessageBox_Warning);
      if (named) {
        DestroyWindow(window.hwnd());
        return 1;
      }
    }
  }
  window.RefreshAddOnMenus();
  RunUntilIdle();
  for (const std::string& text : options->menus) {
    window.PrepareMenus();
    bool grayed = false;
    const UINT id = window.FindMenuCommand(text, &grayed);
    if (!id || grayed) {
      Error("error: the host's menus have no " + std::string(grayed ? "available " : "") + "option \"" + text + "\"");
      DestroyWindow(window.hwnd());
      return 1;
    }
    SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    RunUntilIdle();
  }

  int status = 0;
  if (scripted) {
    if (!failures.empty()) {
      // A modal request during start-up (an add-on's refusal message is only
      // acknowledged; a question without an answer fails the run).
      Error("error: " + failures.front());
      status = 1;
    } else {
      ScriptRunner runner(window, scriptUi, modal, *printer, failures, scriptName, settings.get());
      status = runner.Run(scriptLines);
    }
  }
  if (options->screenshot && status == 0 && !QuitSeen()) {
    RunUntilIdle();
    if (auto e = WriteScreenshot(*options->screenshot, {window.hwnd(), TreeDriver::FindDialog()})) {
      Error("error: cannot write the screenshot: " + *e);
      status = 1;
    }
  }
  if (!scripted && !options->screenshot) InteractiveLoop(window);
  if (IsWindow(window.hwnd())) DestroyWindow(window.hwnd());
  if (scripted) AfxSetModalService(nullptr);
  qvx::SetResponder(nullptr);
  std::fflush(stdout);
  return status;
}
