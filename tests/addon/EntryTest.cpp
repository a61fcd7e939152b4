// The module's life and its registration with the host, driven as the host
// drives it: LoadLibrary, the one export, the host's menus and macros.
#include "AddOnFixture.h"

namespace {

const char kRefusal[] =
    "Varnel requires Quorvix version 11.0-0-414 or greater.\n"
    "Please contact Quorvix, Inc. for an updated version of Quorvix.";

bool HasMenuOption(const char* text) {
  for (const qvx::MenuOption& option : qvx::MenuOptions(QvxStandardMenu_Tools)) {
    if (option.text == text) return true;
  }
  return false;
}

}  // namespace

using EntryTest = AddOnFixture;

TEST_F(EntryTest, ExportsTheEntryAndNothingElseOfOurs) {
  EXPECT_NE(::GetProcAddress(module, "InitQvxAddOn113"), nullptr);
  // The classes the module is made of stay inside it.
  EXPECT_EQ(::GetProcAddress(module, "StateChangeCallback"), nullptr);
  EXPECT_EQ(::GetProcAddress(module, "theApp"), nullptr);
}

TEST_F(EntryTest, LoadAndUnloadWithoutTheEntryMakeNoWindowAndTouchNoHost) {
  Pump();
  EXPECT_TRUE(DialogWindows().empty());
  EXPECT_EQ(qvx::TotalCalls(), 0) << "loading alone must not call the host";
  UnloadModule();
  Pump();
  EXPECT_TRUE(DialogWindows().empty());
  EXPECT_EQ(qvx::TotalCalls(), 0);
  ASSERT_TRUE(LoadModule());
}

// The dialog object lives exactly as long as the module: a reloaded module
// starts with a new one, which knows nothing of the last close.
TEST_F(EntryTest, UnloadFreesTheDialogObjectWithItsSavedState) {
  AddFrame("A");
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  const RECT first = WindowRect(Dialog());
  Click(1018);
  ::SetWindowPos(Dialog(), nullptr, first.left + 50, first.top + 40, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER);
  Click(IDCLOSE);
  ASSERT_TRUE(DialogWindows().empty());

  qvx::ResetHost();
  qvx::SetResponder(&responder);
  UnloadModule();
  // What outlives the module is in its settings (DialogSettingsTest); without
  // them nothing of the object's state comes back.
  ASSERT_EQ(::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvix"), ERROR_SUCCESS);
  ASSERT_TRUE(LoadModule());
  AddFrame("A");
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(WindowRect(Dialog()).left, first.left);
  EXPECT_EQ(WindowRect(Dialog()).top, first.top);
  EXPECT_TRUE(IsChecked(1019));
  EXPECT_FALSE(IsChecked(1018));
}

struct AcceptedHost {
  const char* name;
  int version;
  bool batch;
};

class AcceptedHostTest : public AddOnFixture, public ::testing::WithParamInterface<AcceptedHost> {};

TEST_P(AcceptedHostTest, RegistersEveryCallback) {
  qvx::SetHostVersion(GetParam().version);
  qvx::SetBatchMode(GetParam().batch);
  CallEntry();

  const std::vector<qvx::AddOnRegistration> addOns = qvx::RegisteredAddOns();
  ASSERT_EQ(addOns.size(), 1u);
  EXPECT_EQ(addOns[0].level, 100);
  EXPECT_EQ(addOns[0].name, "Varnel");
  EXPECT_EQ(addOns[0].versionText, "V" VARNEL_VERSION);
  EXPECT_EQ(addOns[0].author, "Quorvix, Inc.");

  EXPECT_EQ(qvx::StateChangeCallbackCount(), 1);
  EXPECT_EQ(qvx::PreDrawCallbackCount(), 1);
  EXPECT_EQ(qvx::TraceCount("MacroAddCommandCallback"), 1);
  EXPECT_EQ(qvx::TraceCount("DialogMessageBox"), 0);
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_EQ(qvx::TraceCount("LockOn"), 1);
  EXPECT_EQ(qvx::TraceCount("LockOff"), 1);

  const std::vector<qvx::MenuOption> options = qvx::MenuOptions(QvxStandardMenu_Tools);
  if (GetParam().batch) {
    EXPECT_FALSE(HasMenuOption("&Advanced Varnel")) << "batch mode offers no menu option";
  } else {
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(options.back().text, "&Advanced Varnel");
    EXPECT_EQ(options.back().clientData, 0);
  }
  // The state-change callback is registered in mode 2.
  bool modeTwo = false;
  for (const qvx::TraceEntry& entry : qvx::Trace()) {
    if (entry.op == "ArgListAppendInt") {
      modeTwo = entry.args.find("\"STATECHANGEMODE\", 2") != std::string::npos;
    }
  }
  EXPECT_TRUE(modeTwo);
}

INSTANTIATE_TEST_SUITE_P(Versions, AcceptedHostTest,
                         ::testing::Values(AcceptedHost{"Lowest", 1100099, false},
                                           AcceptedHost{"Newer", 1200000, false},
                                           AcceptedHost{"LowestInBatch", 1100099, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EntryTest, AnOlderHostGetsTheRefusalAndKeepsOnlyThePreDrawUpkeep) {
  qvx::SetHostVersion(1100098);
  CallEntry();

  ASSERT_EQ(responder.Requests().size(), 1u);
  EXPECT_EQ(responder.Requests()[0].kind, "message");
  EXPECT_EQ(responder.Requests()[0].text, kRefusal);
  bool kindTwo = false;
  for (const qvx::TraceEntry& entry : qvx::Trace()) {
    if (entry.op == "DialogMessageBox") {
      kindTwo = entry.args.size() > 3 && entry.args.compare(entry.args.size() - 3, 3, ", 2") == 0;
    }
  }
  EXPECT_TRUE(kindTwo) << "the refusal is shown with message-box kind 2";

  EXPECT_EQ(qvx::RegisteredAddOns().size(), 1u);
  EXPECT_EQ(qvx::PreDrawCallbackCount(), 1);
  EXPECT_EQ(qvx::StateChangeCallbackCount(), 0);
  EXPECT_FALSE(HasMenuOption("&Advanced Varnel"));
  EXPECT_FALSE(qvx::SendMacroCommand("Varnel", "anything"));
  EXPECT_EQ(qvx::TraceCount("LockOn"), 1);
  EXPECT_EQ(qvx::TraceCount("LockOff"), 1);
}

TEST_F(EntryTest, AMacroCommandIsAcceptedAndChangesNothing) {
  const QvxUniqueID a = AddFrame("A");
  AddFrame("B");
  qvx::ActivateFrame(a);
  CallEntry();
  const std::vector<qvx::Frame> before = qvx::Frames();
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();

  for (const char* command : {"", "SHOW", "anything at all"}) {
    qvx::ClearTrace();
    EXPECT_TRUE(qvx::SendMacroCommand("Varnel", command)) << command;
    EXPECT_EQ(qvx::TraceCount("LockStart"), 1);
    EXPECT_EQ(qvx::TraceCount("LockFinish"), 1);
    EXPECT_EQ(qvx::TotalCalls(), 2) << "a macro command does nothing but the lock pair";
  }
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_EQ(qvx::ActiveFrame(), a);
  EXPECT_EQ(qvx::Frames().size(), before.size());
  EXPECT_TRUE(DialogWindows().empty());
}

// A host call that fails inside the entry is reported through the host's log;
// the entry still gives back the lock it took, and registers the pre-draw
// callback whatever else failed, so maximized frames stay fitted.
TEST_F(EntryTest, AFailingHostCallInTheEntryIsReportedAndLeavesTheHostBalanced) {
  const struct {
    const char* op;
    int version;
  } cases[] = {
      {"LockOn", 1200000},         {"AddOnRegister", 1200000},
      {"GetQuorvixVersion", 1200000}, {"MacroAddCommandCallback", 1200000},
      {"ArgListAlloc", 1200000},   {"StateChangeAddCallbackX", 1200000},
      {"MenuGetStandard", 1200000}, {"MenuInsertOption", 1200000},
      {"DialogMessageBox", 1100098},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    qvx::ResetHost();
    qvx::SetResponder(&responder);
    qvx::SetHostVersion(c.version);
    qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, c.op);
    CallEntry();
    EXPECT_EQ(qvx::TraceCount(c.op), 1) << "the fault struck";
    EXPECT_EQ(qvx::PreDrawCallbackCount(), 1);
    const bool lockTaken = std::string(c.op) != "LockOn";
    EXPECT_EQ(qvx::TraceCount("LockOff"), lockTaken ? 1 : 0);
    EXPECT_EQ(qvx::GetAudit().locks, 0);
    bool reported = false;
    for (const std::string& line : qvx::LogLines()) {
      reported = reported || line.find("Varnel: InitQvxAddOn113 failed") != std::string::npos;
    }
    EXPECT_TRUE(reported);
    ExpectHostBalanced();
  }
  // The pre-draw registration comes last, inside the lock.
  const std::vector<qvx::TraceEntry> trace = qvx::Trace();
  ASSERT_GE(trace.size(), 2u);
  EXPECT_EQ(trace[trace.size() - 2].op, "EventAddPreDrawCallback");
  EXPECT_EQ(trace.back().op, "LockOff");
}

// A host that unloads the module with the dialog still open loses the window
// with the module, and nothing of it is left behind.
TEST_F(EntryTest, UnloadingWithTheDialogOpenDestroysTheWindow) {
  AddFrame("A");
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  ExpectHostBalanced();
  qvx::ResetHost();
  qvx::SetResponder(&responder);
  UnloadModule();
  Pump();
  EXPECT_TRUE(DialogWindows().empty());
  ASSERT_TRUE(LoadModule());
}
