// host_ui.h: how the host asks its user something.
//
// The host's message box and one-line prompt (the responder of the host
// library, which add-ons reach through QvxUtilDialogMessageBox and
// QvxUtilDialogGetSimpleText), plus the file choice of File > Open and
// File > Save As. The window's own menus use the same object, so a script
// answers them the same way.
#pragma once

#include <windows.h>
// The responder's member is named MessageBox; <windows.h> would rename it.
#undef MessageBox

#include <qvx_control.h>

#include <string>

namespace qvxhost {

class HostUi : public qvx::Responder {
 public:
  // Asks for a file name; false when the user cancelled.
  virtual bool ChooseFile(bool forSaving, const std::string& current, std::string* path) = 0;
};

// Real dialogs, owned by the main window (set with SetOwner once it exists).
class WindowsUi : public HostUi {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  bool MessageBox(const std::string& text, int kind) override;
  bool GetSimpleText(const std::string& prompt, const std::string& defaultText,
                     std::string* answer) override;
  bool ChooseFile(bool forSaving, const std::string& current, std::string* path) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace qvxhost
