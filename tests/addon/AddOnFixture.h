// AddOnFixture.h: varnel.dll loaded into the test as the host loads it.
//
// Each test gets a fresh sandbox host and a freshly loaded module: SetUp
// resets the host, installs a scripted host responder and a scripted
// class-library modal service (no modal loop can ever block), gives the
// process an empty store of settings in place of HKEY_CURRENT_USER (so no
// test sees what another left), and loads varnel.dll from the test's own
// folder with LoadLibrary. The entry is called
// only when a test asks (CallEntry), as the host would. TearDown closes a
// dialog left open, checks that the host is balanced, resets the host (so no
// callback into the module outlives it) and unloads the module.
//
// The dialog and its controls are found as a user sees them: the window with
// the caption "Varnel Dialog" among this thread's windows, its controls by id.
#pragma once

#include <gtest/gtest.h>
#include <qvx.h>
#include <qvx_control.h>

#include <classlib/modal.h>
#include <settings_store.h>

#include <windows.h>
#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class AddOnFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

 public:
  // The module as the host handles it.
  bool LoadModule();
  void UnloadModule();
  void CallEntry();
  bool OpenDialog();  // chooses the host menu option "&Advanced Varnel"
  // The layout the dialog's tests start from: Alpha (XY), Beta (2D) and
  // Gamma (XY), Gamma in front; the entry called and the host idle.
  void StartWithThreeFrames();

  // This thread's top-level windows captioned "Varnel Dialog".
  static std::vector<HWND> DialogWindows();
  static HWND Dialog();  // the one dialog window, or null
  static HWND Control(int id);
  static RECT WindowRect(HWND window);
  // A control's rectangle in its dialog's client coordinates.
  static RECT ControlRect(int id);
  static void Click(int id);  // BM_CLICK, as a mouse click on the button
  static bool IsChecked(int id);
  static void Pump();         // dispatches this thread's pending messages
  static void RunIdle();      // the host goes idle, then messages are pumped

  // The tree (control 1000) read through its messages.
  static std::string ItemText(HTREEITEM item);
  static HTREEITEM Item(std::initializer_list<std::string> path);
  static int CountItems();
  static bool IsExpanded(HTREEITEM item);
  // A point on the item's text, in the tree's client coordinates.
  static POINT TextPoint(HWND tree, HTREEITEM item);
  // A press on the item's text with the pointer already past the drag
  // distance: the tree-view's own drag detection begins the drag.
  static void BeginDrag(HWND tree, HTREEITEM item);
  // A right click on the item's text; the menu it opens is answered as the
  // modal service is armed. The tree asks where the click was from the
  // pointer: it is put there first.
  static void RightClick(HWND tree, HTREEITEM item);
  // The same, choosing `path` in the menu.
  void ChooseFromMenu(HWND tree, HTREEITEM item, std::vector<std::string> path);

  static QvxUniqueID AddFrame(const std::string& name, int plotType = QvxPlotType_XY,
                              std::vector<qvx::AuxItem> aux = {});

  // No open lock, drawing on, no busy indicator, no host string or argument
  // list outstanding, no audit error, and no exception let out to the host.
  static void ExpectHostBalanced();

  qvx::ScriptedResponder responder;
  CScriptedModalService modal;
  HMODULE module = nullptr;

 private:
  CModalService* m_previousModal = nullptr;
  std::unique_ptr<qvxhost::SettingsStore> m_settings;
};

// Counts the refreshes of the tree window: every refresh switches its
// redrawing off once (WM_SETREDRAW with false) before it rebuilds.
class RefreshCounter {
 public:
  explicit RefreshCounter(HWND tree);
  ~RefreshCounter();
  RefreshCounter(const RefreshCounter&) = delete;
  RefreshCounter& operator=(const RefreshCounter&) = delete;
  int count = 0;

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  HWND m_tree;
};
