// main_window.h: the sandbox host's main window.
//
// Title "Quorvix - NAME", a menu bar (File, Frame, View, Tools, Help; the
// options add-ons insert into the host's standard menus are appended to the
// matching popup), the work area and a status bar with the active frame, the
// frame count and the paper size. Menu commands act on the host library as the
// user of Quorvix would; questions go through the HostUi.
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

  void NewLayout();
  void OpenLayout();
  void SaveLayout(bool askName);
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
  HMENU popups_[10] = {};  // by standard-menu number
  std::vector<AddOnItem> addOnItems_;
  int newFrameCount_ = 0;
};

}  // namespace qvxhost
