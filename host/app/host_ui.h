// host_ui.h: how the host asks its user something.
//
// The host's message box and one-line prompt (the responder of the host
// library, which add-ons reach through QvxUtilDialogMessageBox and
// QvxUtilDialogGetSimpleText), plus the file choice of File > Open and
// File > Save As, and the question before unsaved changes are discarded. The
// window's own menus use the same object, so a script answers them the same
// way.
#pragma once

#include <windows.h>
// The responder's member is named MessageBox; <windows.h> would rename it.
#undef MessageBox

#include <qvx_control.h>

#include <string>

namespace qvxhost {

enum class SaveAnswer { Yes, No, Cancel };

class HostUi : public qvx::Responder {
 public:
  // Asks for a file name; false when the user cancelled.
  virtual bool ChooseFile(bool forSaving, const std::string& current, std::string* path) = 0;
  // "Save changes to NAME?" with Yes, No and Cancel.
  virtual SaveAnswer AskSaveChanges(const std::string& question) = 0;
};

// Real dialogs, owned by the main window (set with SetOwner once it exists).
class WindowsUi : public HostUi {
 public:
  void SetOwner(HWND owner) { owner_ = owner; }
  bool MessageBox(const std::string& text, int kind) override;
  bool GetSimpleText(const std::string& prompt, const std::string& defaultText,
                     std::string* answer) override;
  bool ChooseFile(bool forSaving, const std::string& current, std::string* path) override;
  SaveAnswer AskSaveChanges(const std::string& question) override;

 private:
  HWND owner_ = nullptr;
};

}  // namespace qvxhost
