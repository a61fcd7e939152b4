// script_runner.h: runs a scenario script against the sandbox host.
//
// One command per line (see docs/scripting.md for the whole language). Each step
// acts on the real windows, prints what it was asked to print and what modal
// interactions happened, and fails with "FILE:LINE: error: REASON" on
// standard error; the run stops at the first failure.
#pragma once

#include "main_window.h"
#include "script_lexer.h"
#include "script_lines.h"
#include "script_ui.h"
#include "settings_store.h"
#include "tree_driver.h"

#include <classlib/modal.h>

#include <map>
#include <span>
#include <string>
#include <vector>

namespace qvxhost {

class ScriptRunner {
 public:
  // settings: the store of the add-ons' settings that `settings clear` empties.
  ScriptRunner(MainWindow& window, ScriptUi& ui, CScriptedModalService& modal, ModalPrinter& printer,
               std::vector<std::string>& failures, std::string scriptName, SettingsStore* settings);

  // 0 when every step succeeded, 1 when one failed. A failed step skips the
  // lines up to the next line `finally`; the lines after it run in any case.
  int Run(ScriptLines& script);

 private:
  void Report(int line, const std::string& reason) const;
  // The checks at the end of a part that ran to its end: a press still held
  // is completed, and no armed answer may be left. 1 when one fails.
  int EndPart();
  using Args = std::vector<Token>;

 public:
  // One form of a command: the verb, the words that may follow it
  // ("activate|delete"; empty when the verb takes none of its own), the usage
  // an error names when the line does not fit, and the step that runs it.
  // flushFirst: a pending press is completed before the step.
  struct Command {
    const char* verb;
    const char* words;
    const char* usage;
    void (ScriptRunner::*run)(const Args&, const Command&);
    bool flushFirst;
  };
  // Every command of the language, in the order the usages name them.
  static std::span<const Command> Commands();

 private:
  // "usage: " and the usages of every form of the verb, the last one after `last`.
  static std::string Usages(const std::string& verb, const char* last);
  static std::string FaultUsage();

  void Step(const Args& a, ScriptLines& lines, size_t* next);
  void Load(const Args& a, const Command& c);
  void Save(const Args& a, const Command& c);
  void Menu(const Args& a, const Command& c);
  void Macro(const Args& a, const Command& c);
  void IdleCommand(const Args& a, const Command& c);
  void Wait(const Args& a, const Command& c);
  void Paper(const Args& a, const Command& c);
  void WorkArea(const Args& a, const Command& c);
  void Answer(const Args& a, const Command& c);
  void Echo(const Args& a, const Command& c);
  void Screenshot(const Args& a, const Command& c);
  void Unsaved(const Args& a, const Command& c);
  void SettingsClear(const Args& a, const Command& c);
  void FrameActivateOrDelete(const Args& a, const Command& c);
  void FrameMoveOrResize(const Args& a, const Command& c);
  void FrameSet(const Args& a, const Command& c);
  void FrameNew(const Args& a, const Command& c);
  void AuxSet(const Args& a, const Command& c);
  void AuxRemove(const Args& a, const Command& c);
  void FaultSet(const Args& a, const Command& c);
  void FaultClear(const Args& a, const Command& c);
  void DialogClick(const Args& a, const Command& c);
  void DialogClose(const Args& a, const Command& c);
  void DialogResize(const Args& a, const Command& c);
  void TreeClick(const Args& a, const Command& c);  // click and dblclick
  void TreeRightClick(const Args& a, const Command& c);  // rclick and contextkey
  void KeyCommand(const Args& a, const Command& c);
  // The answer to a menu the step opens, armed from a[i] on: `choose "TEXT"
  // ["TEXT"]` or `cancel`; false when a[i] is neither.
  bool ArmMenuAnswer(const Args& a, size_t i);
  void ForgetMenuAnswer();
  // Fails the step, forgetting the armed answer, when no menu was shown since.
  void ExpectMenuShown(int shownBefore);
  void TreeKey(const Args& a, const Command& c);
  void TreeType(const Args& a, const Command& c);
  void TreeFilter(const Args& a, const Command& c);
  void TreeDrag(const Args& a, const Command& c);
  void TreeMouse(const Args& a, const Command& c);
  void Print(const Args& a, const Command& c);
  void Expect(const Args& a, const Command& c);
  // The lines print would print; usage names the listings.
  std::vector<std::string> Listing(const Args& a, const char* usage);
  void CheckFailures();
  void Idle();
  // The host calls, and the host's log lines, since the previous listing of each.
  std::vector<std::string> CallLines();
  std::vector<std::string> NewLogLines();

  MainWindow& window_;
  ScriptUi& ui_;
  CScriptedModalService& modal_;
  ModalPrinter& printer_;
  std::vector<std::string>& failures_;
  std::string name_;
  SettingsStore* settings_;
  int line_ = 0;
  TreeDriver tree_;
  std::map<std::string, long long> callsListed_;  // per operation, at the last listing
  size_t logListed_ = 0;                          // log lines already listed
  // The script and the index of its next line, while a step runs (expect reads on).
  ScriptLines* script_ = nullptr;
  size_t* next_ = nullptr;
};

}  // namespace qvxhost
