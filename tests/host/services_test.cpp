// Host strings, registration, menus, macros, the responder and the trace.
#include "host_test_support.h"

#include <cstring>

namespace {

using host_test::HostTest;

TEST_F(HostTest, HostStringsAreCountedUntilReleased) {
  char* text = QvxUtilStringAlloc(5, "Test");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], '\0');
  // Copying "abcde" writes six bytes, so the test relies on a size of 5 leaving room for the
  // terminator as well.
  std::strcpy(text, "abcde");
  EXPECT_EQ(qvx::GetAudit().strings, 1);
  // The release takes the pointer's address and sets it to null, which makes the repeated call
  // below harmless.
  QvxUtilStringDealloc(&text);
  EXPECT_EQ(text, nullptr);
  EXPECT_EQ(qvx::GetAudit().strings, 0);
  QvxUtilStringDealloc(&text);  // null: nothing to do
  EXPECT_TRUE(qvx::GetAudit().errors.empty());
  EXPECT_EQ(QvxUtilStringAlloc(-1, "Bad"), nullptr);
}

TEST_F(HostTest, ReleasingAStringTheHostNeverHandedOutIsAnAuditErrorNotACrash) {
  char own[] = "mine";
  char* foreign = own;
  QvxUtilStringDealloc(&foreign);
  // A refused release leaves the caller's pointer as it was, unlike a successful one, which clears
  // it.
  EXPECT_EQ(foreign, own);
  char* twice = QvxUtilStringAlloc(1, "x");
  // Only the variable passed to the release is set to null. The copy keeps the old address and so
  // can stand for a second release.
  char* copy = twice;
  QvxUtilStringDealloc(&twice);
  QvxUtilStringDealloc(&copy);  // already released
  QvxUtilStringDealloc(nullptr);
  auto errors = qvx::GetAudit().errors;
  // One error each for the foreign string, the second release and the null argument. A null
  // address counts as an error, whereas the address of a null pointer does not.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "StringDealloc of a string the host never handed out");
  EXPECT_EQ(errors[1], "StringDealloc of a string the host never handed out");
  // The refused releases do not lower the count, which would otherwise fall below zero.
  EXPECT_EQ(qvx::GetAudit().strings, 0);
}

TEST_F(HostTest, ArgumentListsAreCountedAndUnknownOnesAreAuditErrors) {
  QvxArgList list = QvxUtilArgListAlloc();
  EXPECT_EQ(qvx::GetAudit().argLists, 1);
  QvxArgList copy = list;
  QvxUtilArgListDealloc(&list);
  EXPECT_EQ(list, nullptr);
  // Appending to a released list just returns false. It adds no audit error, since the single one
  // expected below belongs to the second release.
  EXPECT_FALSE(QvxUtilArgListAppendInt(copy, "X", 1));
  QvxUtilArgListDealloc(&copy);
  EXPECT_EQ(qvx::GetAudit().argLists, 0);
  EXPECT_EQ(qvx::GetAudit().errors, (std::vector<std::string>{"ArgListDealloc of a list the host never handed out"}));
}

TEST_F(HostTest, RegistrationVersionAndBatchMode) {
  QvxUtilAddOnRegister(100, "Varnel", "V1.0", "Quorvix, Inc.");
  auto registered = qvx::RegisteredAddOns();
  ASSERT_EQ(registered.size(), 2u);  // the fixture's and this one
  EXPECT_EQ(registered[1].name, "Varnel");
  EXPECT_EQ(registered[1].level, 100);
  EXPECT_EQ(registered[1].author, "Quorvix, Inc.");
  EXPECT_EQ(QvxUtilGetQuorvixVersion(), 1200000);
  EXPECT_FALSE(QvxUtilMacroIsBatchModeActive());
  qvx::SetHostVersion(1100098);
  qvx::SetBatchMode(true);
  EXPECT_EQ(QvxUtilGetQuorvixVersion(), 1100098);
  EXPECT_TRUE(QvxUtilMacroIsBatchModeActive());
  // The reset restores the default version and drops the add-ons, including the one the fixture
  // registered.
  qvx::ResetHost();
  EXPECT_EQ(QvxUtilGetQuorvixVersion(), 1200000);
  EXPECT_TRUE(qvx::RegisteredAddOns().empty());
}

// The menu callback is a plain function that cannot capture anything, so it leaves its data here.
// The list outlives a single test, hence the clear() at the start of the test that uses it.
std::vector<QvxArbParam>& Chosen() {
  static std::vector<QvxArbParam> chosen;
  return chosen;
}
void OnMenu(QvxArbParam data) { Chosen().push_back(data); }

TEST_F(HostTest, MenuEightIsToolsAndOptionsRunTheirCallbacks) {
  Chosen().clear();
  QvxMenuHandle tools = QvxUtilMenuGetStandard(QvxStandardMenu_Tools);
  ASSERT_NE(tools, nullptr);
  EXPECT_NE(QvxUtilMenuInsertOption(tools, -1, "&Advanced Varnel", &OnMenu, 5), nullptr);
  // Position 1 is the front and -1 the end: "First" is inserted second, yet is listed ahead of the
  // option already there.
  EXPECT_NE(QvxUtilMenuInsertOption(tools, 1, "First", &OnMenu, 6), nullptr);
  EXPECT_EQ(QvxUtilMenuGetStandard(42), nullptr);
  EXPECT_EQ(QvxUtilMenuInsertOption(nullptr, -1, "Lost", &OnMenu, 0), nullptr);
  auto options = qvx::MenuOptions(QvxStandardMenu_Tools);
  ASSERT_EQ(options.size(), 2u);
  EXPECT_EQ(options[0].text, "First");
  EXPECT_EQ(options[1].text, "&Advanced Varnel");
  EXPECT_TRUE(qvx::ChooseMenuOption(QvxStandardMenu_Tools, "&Advanced Varnel"));
  // The text has to match exactly, ampersand included. This call runs no callback, so only the 5
  // from the line above is recorded.
  EXPECT_FALSE(qvx::ChooseMenuOption(QvxStandardMenu_Tools, "Advanced Varnel"));
  EXPECT_EQ(Chosen(), (std::vector<QvxArbParam>{5}));
  qvx::ResetHost();
  EXPECT_TRUE(qvx::MenuOptions(QvxStandardMenu_Tools).empty());
  // A handle from before the reset is not a menu any more, and nothing breaks.
  EXPECT_EQ(QvxUtilMenuInsertOption(tools, -1, "Stale", &OnMenu, 0), nullptr);
}

std::string g_lastCommand;
bool AcceptMacro(const char* command, char**) {
  g_lastCommand = command;
  return true;
}
// The message is allocated with the host's own function because the host releases it after the
// call. Its size of 4 is the length of "nope" without the terminator.
bool RefuseMacro(const char*, char** error) {
  *error = QvxUtilStringAlloc(4, "err");
  std::strcpy(*error, "nope");
  return false;
}

TEST_F(HostTest, MacroCommandsGoToTheAddOnOfThatName) {
  ASSERT_TRUE(QvxUtilMacroAddCommandCallback("Varnel", &AcceptMacro));
  ASSERT_TRUE(QvxUtilMacroAddCommandCallback("Other", &RefuseMacro));
  EXPECT_TRUE(qvx::SendMacroCommand("Varnel", "anything at all"));
  EXPECT_EQ(g_lastCommand, "anything at all");
  EXPECT_FALSE(qvx::SendMacroCommand("Other", "x"));
  EXPECT_FALSE(qvx::SendMacroCommand("Nobody", "x"));
  EXPECT_EQ(qvx::GetAudit().strings, 0) << "the error message is released by the host";
  // The refusal is still the last log line although the command to "Nobody" came after it, so an
  // unknown name logs nothing.
  EXPECT_NE(qvx::LogLines().back().find("nope"), std::string::npos);
}

TEST_F(HostTest, TheDefaultResponderAnswersNoAndCancelAndLogs) {
  EXPECT_FALSE(QvxUtilDialogMessageBox("Are you sure?", QvxMessageBox_YesNo));
  // An error box has nothing to decide, so it returns true even with the default responder.
  EXPECT_TRUE(QvxUtilDialogMessageBox("Something failed.", QvxMessageBox_Error));
  char* answer = nullptr;
  EXPECT_FALSE(QvxUtilDialogGetSimpleText("Name?", "Uncategorized", &answer));
  EXPECT_EQ(answer, nullptr);
  auto lines = qvx::LogLines();
  // Each of the three requests logs one line, which puts the text prompt at index 2.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("Are you sure?"), std::string::npos);
  EXPECT_NE(lines[2].find("Uncategorized"), std::string::npos);
}

TEST_F(HostTest, AScriptedResponderAnswersInOrderAndRecordsEveryRequest) {
  qvx::ScriptedResponder responder;
  responder.AnswerYes();
  // C3 BC is the UTF-8 form of one accented letter, so the comparison below also shows that
  // non-ASCII bytes come back unchanged.
  responder.AnswerText("Fl\xC3\xBC" "id");
  responder.AnswerNo();
  responder.AnswerCancel();
  ASSERT_EQ(qvx::SetResponder(&responder), nullptr);
  EXPECT_TRUE(QvxUtilDialogMessageBox("Delete?", QvxMessageBox_YesNo));
  // An information box takes no armed answer. The text armed second is still there for the prompt
  // that follows.
  EXPECT_TRUE(QvxUtilDialogMessageBox("Note", QvxMessageBox_Information));  // acknowledged
  char* answer = nullptr;
  ASSERT_TRUE(QvxUtilDialogGetSimpleText("Category?", "Uncategorized", &answer));
  EXPECT_STREQ(answer, "Fl\xC3\xBC" "id");
  QvxUtilStringDealloc(&answer);
  EXPECT_FALSE(QvxUtilDialogMessageBox("Delete?", QvxMessageBox_YesNo));
  EXPECT_FALSE(QvxUtilDialogGetSimpleText("Category?", "A", &answer));
  EXPECT_EQ(answer, nullptr);
  EXPECT_FALSE(responder.HadUnexpected());
  EXPECT_EQ(responder.PendingAnswers(), 0u);
  // Nothing armed: answered no, recorded as unexpected.
  EXPECT_FALSE(QvxUtilDialogMessageBox("Again?", QvxMessageBox_YesNo));
  EXPECT_TRUE(responder.HadUnexpected());
  const auto& requests = responder.Requests();
  // Four requests used the armed answers, one was the information box and one found nothing armed;
  // all six are recorded in call order.
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[2].kind, "prompt");
  EXPECT_EQ(requests[2].defaultText, "Uncategorized");
  EXPECT_EQ(requests[1].answer, "ok");
  EXPECT_EQ(requests[5].answer, "no");
  EXPECT_EQ(qvx::SetResponder(nullptr), &responder);
}

// The armed text does not fit a yes/no box, so the box gets no, the request counts as unexpected
// and the text stays in the queue.
TEST_F(HostTest, AnAnswerOfTheWrongKindStaysArmed) {
  qvx::ScriptedResponder responder;
  responder.AnswerText("x");
  qvx::SetResponder(&responder);
  EXPECT_FALSE(QvxUtilDialogMessageBox("Delete?", QvxMessageBox_YesNo));
  EXPECT_TRUE(responder.HadUnexpected());
  EXPECT_EQ(responder.PendingAnswers(), 1u);
  qvx::SetResponder(nullptr);
}

TEST_F(HostTest, TheTraceNamesEachCallWithItsArguments) {
  MakeFrames({"A"});
  // Cleared after the frame is made, so that the setup's own calls do not appear among the seven.
  qvx::ClearTrace();
  QvxUtilFrameSetPosAndSize(0.25, 0.25, 8.25, 5.75);
  QvxUtilFramePop(1);
  QvxUtilAuxDataSetStrItem(nullptr, "Category", "say \"hi\"", true);
  QvxUtilDrawGraphics(false);
  QvxUtilDrawGraphics(true);
  // The sum is 4294967302, beyond 32 bits. Cut to 32 bits it would be traced as 6.
  QvxUtilFrameActivateByUniqueID(4294967297ULL + 5);
  QvxUtilLinkingGetValue("BETWEENFRAMES", nullptr);
  auto trace = qvx::Trace();
  ASSERT_EQ(trace.size(), 7u);
  // Text is quoted with its inner quotes escaped, while a null pointer is written as a bare null,
  // so the two cannot be confused.
  struct Expected {
    const char* op;
    const char* args;
  } expected[] = {{"FrameSetPosAndSize", "0.25, 0.25, 8.25, 5.75"},
                  {"FramePop", "1"},
                  {"AuxDataSetStrItem", "null, \"Category\", \"say \\\"hi\\\"\", true"},
                  {"DrawGraphics", "false"},
                  {"DrawGraphics", "true"},
                  {"FrameActivateByUniqueID", "4294967302"},
                  {"LinkingGetValue", "\"BETWEENFRAMES\", null"}};
  for (size_t i = 0; i < trace.size(); ++i) {
    EXPECT_EQ(trace[i].op, expected[i].op);
    EXPECT_EQ(trace[i].args, expected[i].args);
  }
  EXPECT_EQ(qvx::TraceCount("DrawGraphics"), 2);
  EXPECT_EQ(qvx::TraceCount("FramePush"), 0);
  EXPECT_EQ(qvx::TraceCount("NoSuchOperation"), 0);
  // The queries through qvx:: are not counted themselves; only the seven QvxUtil calls are.
  EXPECT_EQ(qvx::TotalCalls(), 7);
}

TEST_F(HostTest, TheTraceKeepsTheLatestEntriesAndExactCounts) {
  MakeFrames({"A"});
  qvx::ClearTrace();
  const int calls = 20000;
  for (int i = 0; i < calls; ++i) QvxUtilFramePop(i % 3);
  auto trace = qvx::Trace();
  // The trace holds at most 16384 entries, so the oldest 3616 of the 20000 are gone, while the
  // counters below still include them.
  EXPECT_EQ(trace.size(), 16384u);
  // The last i is 19999, and 19999 % 3 is 1. An argument that changes from call to call shows that
  // the newest entries are the ones kept.
  EXPECT_EQ(trace.back().args, std::to_string((calls - 1) % 3));
  EXPECT_EQ(qvx::TraceCount("FramePop"), calls);
  EXPECT_EQ(qvx::TotalCalls(), calls);
  qvx::ClearTrace();
  EXPECT_TRUE(qvx::Trace().empty());
  EXPECT_EQ(qvx::TotalCalls(), 0);
}

TEST_F(HostTest, CallCountsListEachOperationCalledByNameWithItsKind) {
  MakeFrames({"A", "B"});
  qvx::ClearTrace();
  QvxUtilFrameGetCount();
  QvxUtilFrameGetCount();
  QvxUtilFramePushTop();
  QvxUtilFrameSetPosAndSize(1, 1, 2, 2);
  QvxUtilFrameActivateTop();
  QvxUtilLockStart(addOn_);
  QvxUtilLockFinish(addOn_);
  struct Seen {
    std::string op;
    long long count;
    qvx::CallKind kind;
    // The defaulted comparison lets the whole vector be checked at once, so an extra, absent or
    // misplaced row fails the test.
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  for (const qvx::CallCount& c : qvx::CallCounts()) seen.push_back({c.op, c.count, c.kind});
  using K = qvx::CallKind;
  // Rows come sorted by name, not in call order, and repeated calls share a row: the two
  // FrameGetCount calls give one row with a count of 2.
  EXPECT_EQ(seen, (std::vector<Seen>{{"FrameActivateTop", 1, K::Other},
                                     {"FrameGetCount", 2, K::Read},
                                     {"FramePushTop", 1, K::Write},
                                     {"FrameSetPosAndSize", 1, K::Write},
                                     {"LockFinish", 1, K::Other},
                                     {"LockStart", 1, K::Other}}));
  qvx::ClearTrace();
  EXPECT_TRUE(qvx::CallCounts().empty());
}

TEST_F(HostTest, LongTextArgumentsAreCutInTheTrace) {
  qvx::ClearTrace();
  std::string text(200, 'x');
  QvxUtilLogError(text.c_str());
  auto trace = qvx::Trace();
  ASSERT_EQ(trace.size(), 1u);
  // Only the first 80 of the 200 characters are kept, and the dots stand inside the closing quote.
  // The log line checked below keeps the full text.
  EXPECT_EQ(trace[0].args, "\"" + std::string(80, 'x') + "...\"");
  EXPECT_EQ(qvx::LogLines().back(), text);
}

}  // namespace
