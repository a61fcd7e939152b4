// main_window.h: the sandbox host's main window.
//
// Title "Quorvix - NAME" ("*" after it while the layout has unsaved changes),
// a menu bar (File, Frame, View, Tools, Help; the options add-ons insert into
// the host's standard menus are appended to the matching popup) with keyboard
// accelerators, the work area and a status bar with the active frame, the
// frame count and the paper size. Menu commands act on the host library as the
// user of Quorvix would; questions go through the HostUi. New, Open and Exit
// ask whether to save unsaved changes first.
#pragma once

#include "host_ui.h"
#include "work_area.h"

#include <windows.h>

#include <string>
#include <vector>

namespace qvxhost {

class MainWindow {
 public:
  static constexpr const wchar_t* kClassName = L"QuorvixMainWindow";
  static bool RegisterClass(HINSTANCE instance);

  explicit MainWindow(HostUi& ui) : ui_(ui) {}
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window with a work area of that many pixels, at (x, y) or at
  // the system's default place when useDefaultPlace.
  bool Create(int workWidth, int workHeight, bool useDefaultPlace, int x, int y);
  HWND hwnd() const { return hwnd_; }
  WorkArea& workArea() { return workArea_; }

  // Resizes the window so that its work area gets exactly that size.
  void SetWorkAreaPixels(int width, int height);

  // Brings the menu bar's add-on options up to date with the host's menus.
  void RefreshAddOnMenus();

  // The command of the menu-bar item with that text (exact, or as read
  // without '&' markers); 0 when there is none. Grayed items count as absent.
  UINT FindMenuCommand(const std::string& text, bool* grayed) const;

  void UpdateTitleAndStatus();

  // Brings every popup's gray and check marks up to date, as opening it would.
  void PrepareMenus();

  // Called by the host library's redraw.
  void Redraw();

  // Whether New, Open and Exit ask "Save changes to NAME?" while the layout
  // has unsaved changes (they discard them silently otherwise). On unless
  // switched off.
  void SetAskBeforeDiscarding(bool ask) { askBeforeDiscarding_ = ask; }
  // The window's title as shown.
  std::string Title() const;

  // A keyboard message for this window or one of its children that is one of
  // the menus' accelerators becomes their command (true). Messages of other
  // windows, an add-on's dialog among them, are left alone.
  bool TranslateAccelerators(MSG& msg);

 private:
  struct AddOnItem {
    int standardMenu;
    std::string text;
  };

  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept;
  LRESULT Handle(UINT msg, WPARAM wp, LPARAM lp);
  void BuildMenuBar();
  void Layout();
  void OnCommand(UINT id);
  void OnInitMenuPopup(HMENU popup);

  // True when the layout may be replaced: nothing unsaved, or the user chose
  // not to save it, or saved it. False when the user cancelled, or the save
  // failed (and said why).
  bool MayDiscardLayout();
  void NewLayout();
  void OpenLayout();
  bool SaveLayout(bool askName);  // true when saved
  void NewFrame();
  void DeleteFrame();
  void RenameFrame();
  void SetPlotType(int type);
  void SetLinkGroup();
  void AttachDataset();
  void Zoom(double factor);
  void About();
  void ReportError(const std::string& text);

  HostUi& ui_;
  HWND hwnd_ = nullptr;
  HWND status_ = nullptr;
  WorkArea workArea_;
  HMENU menuBar_ = nullptr;
  HACCEL accelerators_ = nullptr;
  bool askBeforeDiscarding_ = true;
  HMENU popups_[10] = {};  // by standard-menu number
  std::vector<AddOnItem> addOnItems_;
  int newFrameCount_ = 0;
};

}  // namespace qvxhost
