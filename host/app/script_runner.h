// script_runner.h: runs a scenario script against the sandbox host.
//
// One command per line (see docs/sandbox.md for the whole language). Each step
// acts on the real windows, prints what it was asked to print and what modal
// interactions happened, and fails with "FILE:LINE: error: REASON" on
// standard error; the run stops at the first failure.
#pragma once

#include "main_window.h"
#include "script_lexer.h"
#include "script_ui.h"
#include "tree_driver.h"

#include <classlib/modal.h>

#include <map>
#include <string>
#include <vector>

namespace qvxhost {

class ScriptRunner {
 public:
  ScriptRunner(MainWindow& window, ScriptUi& ui, CScriptedModalService& modal, ModalPrinter& printer,
               std::vector<std::string>& failures, std::string scriptName);

  // 0 when every step succeeded, 1 when one failed.
  int Run(const std::vector<std::string>& lines);

 private:
  using Args = std::vector<Token>;

  void Step(const Args& a, const std::vector<std::string>& lines, size_t* next);
  void HostCommand(const Args& a);
  void FrameCommand(const Args& a);
  void AuxCommand(const Args& a);
  void FaultCommand(const Args& a);
  void DialogCommand(const Args& a);
  void TreeCommand(const Args& a);
  void TreeRightClick(const Args& a, size_t pathStart, bool keyboard);
  std::vector<std::string> Listing(const Args& a, size_t at, const char* verb);
  void Expect(const Args& a, const std::vector<std::string>& lines, size_t* next);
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
  int line_ = 0;
  TreeDriver tree_;
  std::map<std::string, long long> callsListed_;  // per operation, at the last listing
  size_t logListed_ = 0;                          // log lines already listed
};

}  // namespace qvxhost
