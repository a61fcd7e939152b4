/*
 * Answers the host's modal questions from two queues that a script fills beforehand, and prints
 * each exchange as it happens. Message boxes draw on one queue and text prompts on the other; only
 * the save question looks at the front of both. An answer is taken off its queue when used, so the
 * order of arming decides which question gets it. Questions without a fitting answer add a text to
 * the shared failure list, which the caller owns, and the popup printer reports into a list passed
 * the same way.
 */
#include "script_ui.h"

#include "text.h"

#include <cstdio>

namespace qvxhost {

void PrintLine(const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The line number is kept for reporting leftovers and for ordering this queue against the prompts.
void ScriptUi::ArmBox(const std::string& answer, int line) { boxes_.push_back({answer, false, line}); }
void ScriptUi::ArmText(const std::string& text, int line) { prompts_.push_back({text, false, line}); }
void ScriptUi::ArmCancel(int line) { prompts_.push_back({"cancel", true, line}); }

// Box answers come first, then prompt answers, so the numbers are not sorted across the two
// queues.
std::vector<int> ScriptUi::UnusedAnswerLines() const {
  std::vector<int> lines;
  for (const auto& a : boxes_) lines.push_back(a.line);
  for (const auto& a : prompts_) lines.push_back(a.line);
  return lines;
}

void ScriptUi::ForgetAnswers() {
  boxes_.clear();
  prompts_.clear();
}

bool ScriptUi::MessageBox(const std::string& text, int kind) {
  const bool question = kind == QvxMessageBox_YesNo;
  // An armed yes or no is left in place here, ready for the next real question.
  if (!question) {
    // A message with only OK takes an armed "ok", and is acknowledged without one.
    if (!boxes_.empty() && boxes_.front().answer == "ok") boxes_.pop_front();
    PrintLine("host message: " + Quote(text) + " -> ok");
    return true;
  }
  if (boxes_.empty() || boxes_.front().answer == "ok") {
    PrintLine("host message: " + Quote(text) + " -> no");
    failures_.push_back(boxes_.empty() ? "the host asked " + Quote(text) + " and no answer was armed"
                                       : "the host asked " + Quote(text) + " and the armed answer is ok, not yes or no");
    // The unsuitable ok is used up, so it cannot also meet the following question.
    if (!boxes_.empty()) boxes_.pop_front();
    return false;
  }
  const bool yes = boxes_.front().answer == "yes";
  boxes_.pop_front();
  PrintLine("host message: " + Quote(text) + (yes ? " -> yes" : " -> no"));
  return yes;
}

// Only the front of each queue counts: an ok box or a text prompt there is no answer to this
// question and stays queued.
SaveAnswer ScriptUi::AskSaveChanges(const std::string& question) {
  const bool box = !boxes_.empty() && boxes_.front().answer != "ok";
  const bool cancel = !prompts_.empty() && prompts_.front().cancel;
  if (!box && !cancel) {
    PrintLine("host message: " + Quote(question) + " -> cancel");
    failures_.push_back("the host asked " + Quote(question) + " and no answer (yes, no or cancel) was armed");
    return SaveAnswer::Cancel;
  }
  // Armed in the order of the script's lines: the earlier one answers.
  if (cancel && (!box || prompts_.front().line < boxes_.front().line)) {
    prompts_.pop_front();
    PrintLine("host message: " + Quote(question) + " -> cancel");
    return SaveAnswer::Cancel;
  }
  const bool yes = boxes_.front().answer == "yes";
  boxes_.pop_front();
  PrintLine("host message: " + Quote(question) + (yes ? " -> yes" : " -> no"));
  return yes ? SaveAnswer::Yes : SaveAnswer::No;
}

bool ScriptUi::GetSimpleText(const std::string& prompt, const std::string& defaultText, std::string* answer) {
  const std::string head = "host prompt: " + Quote(prompt) + " default " + Quote(defaultText) + " -> ";
  if (prompts_.empty()) {
    PrintLine(head + "cancel");
    failures_.push_back("the host prompted " + Quote(prompt) + " and no answer was armed");
    return false;
  }
  // Copied before the pop, which destroys the queued element. On cancel, *answer is left
  // untouched.
  const Armed a = prompts_.front();
  prompts_.pop_front();
  if (a.cancel) {
    PrintLine(head + "cancel");
    return false;
  }
  PrintLine(head + Quote(a.answer));
  *answer = a.answer;
  return true;
}

bool ScriptUi::ChooseFile(bool forSaving, const std::string& current, std::string* path) {
  // A script names the file through the host's prompt instead of a file dialog.
  return GetSimpleText(forSaving ? "Save the layout as" : "Open the layout", current, path);
}

ModalPrinter::ModalPrinter(CScriptedModalService& service, std::vector<std::string>& failures)
    : failures_(failures) {
  // The callback captures this, so the printer must stay at its address for as long as the service
  // can raise events.
  service.SetObserver([this](const CScriptedModalService::Event& e) { OnEvent(e); });
}

void ModalPrinter::OnEvent(const CScriptedModalService::Event& e) {
  if (e.kind == CScriptedModalService::Event::MessageBoxShown) {
    PrintLine("message: " + Quote(e.text));
  } else {
    ++menusShown_;
    // Copied so the menu can be listed after the popup has ended; the next popup overwrites it,
    // also for holders of the LastMenu pointer.
    lastMenu_ = e.menu;
    hasMenu_ = true;
    if (showNext_) {
      // The request is good for one popup only.
      showNext_ = false;
      for (const std::string& l : MenuLines(e.menu)) PrintLine(l);
    }
    if (e.chosen.empty()) {
      PrintLine("menu: cancelled");
    } else {
      std::string line = "menu:";
      for (const std::string& t : e.chosen) line += " " + Quote(t);
      PrintLine(line);
    }
  }
  // Applies to both kinds of event, after their lines are printed.
  if (!e.failure.empty()) failures_.push_back(e.failure);
}

// Lists depth first, with a submenu's items directly under its heading and two spaces further in.
// A grayed item 7 named Cut at depth 1 gives two spaces, then 7 "Cut" (grayed).
std::vector<std::string> MenuLines(const std::vector<CMenuItemInfo>& menu, int depth) {
  std::vector<std::string> lines;
  const std::string indent(static_cast<size_t>(depth) * 2, ' ');
  for (const CMenuItemInfo& item : menu) {
    if (item.separator) {
      lines.push_back(indent + "---");
      continue;
    }
    if (item.isSubmenu) {
      lines.push_back(indent + "sub " + Quote(item.text));
      for (std::string& l : MenuLines(item.submenu, depth + 1)) lines.push_back(std::move(l));
      continue;
    }
    std::string line = indent + std::to_string(item.id) + " " + Quote(item.text);
    if (item.grayed) line += " (grayed)";
    if (item.checked) line += " (checked)";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qvxhost
