// script_ui.h: the modal answers of a script.
//
// ScriptUi is the host's responder while a script runs: every host message box
// and prompt is printed the moment it happens and answered from the answers
// the script armed with `answer`. A yes/no question or a prompt with no armed
// answer is answered no/cancel and fails the step. The question before
// unsaved changes are discarded takes the earliest armed of a box's yes or no
// and a prompt's cancel; without one it is cancelled (nothing is lost) and
// fails the step. The class library's modal
// service (popup menus, the add-on's own message boxes) is observed by
// ModalPrinter, which prints each request the same way.
#pragma once

#include "host_ui.h"

#include <classlib/modal.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace qvxhost {

// One printed line: written at once and flushed, so that standard output and
// standard error keep their order.
void PrintLine(const std::string& line);

class ScriptUi : public HostUi {
 public:
  explicit ScriptUi(std::vector<std::string>& failures) : failures_(failures) {}

  void ArmBox(const std::string& answer, int line);  // "yes", "no" or "ok"
  void ArmText(const std::string& text, int line);
  void ArmCancel(int line);
  // The script lines of answers nobody asked for.
  std::vector<int> UnusedAnswerLines() const;
  void ForgetAnswers();

  bool MessageBox(const std::string& text, int kind) override;
  bool GetSimpleText(const std::string& prompt, const std::string& defaultText,
                     std::string* answer) override;
  bool ChooseFile(bool forSaving, const std::string& current, std::string* path) override;
  SaveAnswer AskSaveChanges(const std::string& question) override;

 private:
  struct Armed {
    std::string answer;  // "yes", "no", "ok", "cancel" or the text
    bool cancel = false;
    int line = 0;
  };
  std::deque<Armed> boxes_, prompts_;
  std::vector<std::string>& failures_;
};

// Prints what the class library's scripted modal service did.
class ModalPrinter {
 public:
  ModalPrinter(CScriptedModalService& service, std::vector<std::string>& failures);
  // The next popup is printed item by item, then "menu: cancelled".
  void ShowNextMenu() { showNext_ = true; }
  void ForgetShow() { showNext_ = false; }
  const std::vector<CMenuItemInfo>* LastMenu() const { return hasMenu_ ? &lastMenu_ : nullptr; }
  int MenusShown() const { return menusShown_; }

 private:
  void OnEvent(const CScriptedModalService::Event& e);
  std::vector<std::string>& failures_;
  std::vector<CMenuItemInfo> lastMenu_;
  bool hasMenu_ = false;
  bool showNext_ = false;
  int menusShown_ = 0;
};

// The listing of a menu as `print menu` shows it.
std::vector<std::string> MenuLines(const std::vector<CMenuItemInfo>& menu, int depth = 0);

}  // namespace qvxhost
