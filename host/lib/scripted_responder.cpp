// scripted_responder.cpp: answers host dialogs from a queue armed by a test
// or script, so that no dialog ever waits for a person.
#include "qvx_control.h"

namespace qvx {

void ScriptedResponder::AnswerYes() { answers_.push_back("yes"); }
void ScriptedResponder::AnswerNo() { answers_.push_back("no"); }
void ScriptedResponder::AnswerOk() { answers_.push_back("ok"); }
void ScriptedResponder::AnswerText(const std::string& text) { answers_.push_back("text:" + text); }
void ScriptedResponder::AnswerCancel() { answers_.push_back("cancel"); }

bool ScriptedResponder::HadUnexpected() const {
  for (const Request& request : requests_)
    if (request.unexpected) return true;
  return false;
}

bool ScriptedResponder::MessageBox(const std::string& text, int kind) {
  Request request{"message", text, {}, {}, false};
  std::string next = answers_.empty() ? std::string() : answers_.front();
  if (kind != QvxMessageBox_YesNo) {
    // A message to acknowledge: an armed "ok" is used up, anything else waits
    // for the question it was meant for.
    if (next == "ok") answers_.erase(answers_.begin());
    request.answer = "ok";
    requests_.push_back(request);
    return true;
  }
  if (next == "yes" || next == "no") {
    answers_.erase(answers_.begin());
    request.answer = next;
  } else {
    request.answer = "no";
    request.unexpected = true;
  }
  requests_.push_back(request);
  return request.answer == "yes";
}

bool ScriptedResponder::GetSimpleText(const std::string& prompt, const std::string& defaultText,
                                      std::string* answer) {
  Request request{"prompt", prompt, defaultText, {}, false};
  std::string next = answers_.empty() ? std::string() : answers_.front();
  bool confirmed = false;
  if (next.rfind("text:", 0) == 0) {
    answers_.erase(answers_.begin());
    request.answer = next.substr(5);
    if (answer) *answer = request.answer;
    confirmed = true;
  } else if (next == "cancel") {
    answers_.erase(answers_.begin());
    request.answer = "cancel";
  } else {
    request.answer = "cancel";
    request.unexpected = true;
  }
  requests_.push_back(request);
  return confirmed;
}

}  // namespace qvx
