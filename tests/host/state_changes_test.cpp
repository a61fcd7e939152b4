// Locks and the delivery of state changes.
#include "host_test_support.h"

namespace {

using host_test::Delivered;
using host_test::HostTest;
using Codes = std::vector<int>;

// Both lock kinds and all add-ons feed one total: two starts by addOn_, one by other and one
// LockOn make 4. Three releases leave 1, held by addOn_'s first start, and the last brings 0. The
// releases are not in reverse order of the starts, so pairing is by owner and count, not by
// nesting position.
TEST_F(HostTest, LocksNestAsCounters) {
  QvxAddOnID other = QvxUtilAddOnRegister(100, "Other", "1", "x");
  QvxUtilLockStart(addOn_);
  QvxUtilLockStart(addOn_);
  QvxUtilLockStart(other);
  QvxUtilLockOn();
  EXPECT_EQ(qvx::GetAudit().locks, 4);
  QvxUtilLockOff();
  QvxUtilLockFinish(other);
  QvxUtilLockFinish(addOn_);
  EXPECT_EQ(qvx::GetAudit().locks, 1);
  QvxUtilLockFinish(addOn_);
  EXPECT_EQ(qvx::GetAudit().locks, 0);
  EXPECT_TRUE(qvx::GetAudit().errors.empty());
}

// Each unmatched close leaves its counter alone and appends a message. The one real lock,
// addOn_'s, therefore still reads 1 after two wrong releases, and the drawing and busy counts stay
// at 0 instead of going to -1.
TEST_F(HostTest, AFinishWithoutAStartIsAnAuditErrorNotANegativeCount) {
  QvxAddOnID other = QvxUtilAddOnRegister(100, "Other", "1", "x");
  QvxUtilLockStart(addOn_);
  QvxUtilLockFinish(other);  // another add-on's lock is not this one's to finish
  QvxUtilLockOff();
  QvxUtilDrawGraphics(true);
  QvxUtilPleaseWait(nullptr, false);
  qvx::Audit audit = qvx::GetAudit();
  EXPECT_EQ(audit.locks, 1);
  EXPECT_EQ(audit.drawingSuspended, 0);
  EXPECT_EQ(audit.busy, 0);
  // The whole vector is compared, so both the wording and the order of the calls above matter; a
  // new unmatched call needs its message at the same place in this list.
  EXPECT_EQ(audit.errors,
            (std::vector<std::string>{"LockFinish without LockStart", "LockOff without LockOn",
                                      "DrawGraphics(true) without DrawGraphics(false)",
                                      "PleaseWait(hide) without PleaseWait(show)"}));
  QvxUtilLockFinish(addOn_);
  QvxUtilLockStart(addOn_);  // and the count still works afterwards
  EXPECT_EQ(qvx::GetAudit().locks, 1);
  QvxUtilLockFinish(addOn_);
  EXPECT_EQ(qvx::GetAudit().locks, 0);
  qvx::ClearAuditErrors();
  EXPECT_TRUE(qvx::GetAudit().errors.empty());
}

// Drawing and busy keep separate depth counters, which the interleaved calls take to 2 each. The
// busy handler runs only when its depth leaves 0 and when it returns there, so two shows and two
// hides give just {true, false}.
TEST_F(HostTest, DrawingAndBusyNestAndTheBusyIndicatorShowsOnce) {
  std::vector<bool> shown;
  qvx::SetBusyHandler([&](bool on) { shown.push_back(on); });
  QvxUtilPleaseWait(nullptr, true);
  QvxUtilDrawGraphics(false);
  QvxUtilPleaseWait("Working", true);
  QvxUtilDrawGraphics(false);
  EXPECT_TRUE(qvx::DrawingSuspended());
  EXPECT_TRUE(qvx::BusyShown());
  EXPECT_EQ(qvx::GetAudit().drawingSuspended, 2);
  EXPECT_EQ(qvx::GetAudit().busy, 2);
  // This takes the drawing depth from 2 to 1, so drawing is still suspended; only the second
  // matching call resumes it.
  QvxUtilDrawGraphics(true);
  QvxUtilPleaseWait(nullptr, false);
  EXPECT_TRUE(qvx::DrawingSuspended());
  QvxUtilDrawGraphics(true);
  QvxUtilPleaseWait(nullptr, false);
  EXPECT_FALSE(qvx::DrawingSuspended());
  EXPECT_FALSE(qvx::BusyShown());
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

// Without a lock the codes arrive in the order the change raises them, not sorted: popping A to
// the front reports 7 (order) before 6 (active frame). Delivered() accumulates, so the second
// check still holds the earlier 41.
TEST_F(HostTest, OutsideALockChangesAreDeliveredAtOnce) {
  MakeFrames({"A", "B"});
  // Recording starts after the frames are made, since adding frames reports codes of its own.
  RecordStateChanges();
  ASSERT_TRUE(QvxUtilFrameSetPosAndSize(1, 1, 3, 3));
  EXPECT_EQ(Delivered(), (Codes{41}));
  ASSERT_TRUE(QvxUtilFramePop(1));
  EXPECT_EQ(Delivered(), (Codes{41, 7, 6}));
}

// LockStart and LockOn count towards the same nesting, so LockOff ends just the inner level and
// delivers nothing. The last finish then sends the collected set, sorted and without repeats,
// whatever order the changes were made in.
TEST_F(HostTest, InsideALockCodesComeOnceEachInAscendingOrderAtTheOutermostFinish) {
  MakeFrames({"A", "B", "C"});
  RecordStateChanges();
  QvxUtilLockStart(addOn_);
  QvxUtilLockOn();
  QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
  ASSERT_TRUE(QvxUtilAuxDataSetStrItem(ref, "Category", "Flow", true));
  ASSERT_TRUE(QvxUtilFrameSetPosAndSize(1, 1, 3, 3));
  // A second real geometry change, to another position; it raises 41 again, and the expected list
  // still has a single 41.
  ASSERT_TRUE(QvxUtilFrameSetPosAndSize(2, 1, 3, 3));
  ASSERT_TRUE(QvxUtilFrameSetPlotType(QvxPlotType_Polar));
  // Popping A makes it both front and active, which accounts for 7 and 6. Both survive the lock
  // because neither the order nor the active frame is put back before it ends.
  ASSERT_TRUE(QvxUtilFramePop(1));
  ASSERT_TRUE(QvxUtilWorkViewFitPaper());
  QvxUtilLockOff();
  EXPECT_TRUE(Delivered().empty()) << "delivered before the outermost lock ended";
  QvxUtilLockFinish(addOn_);
  EXPECT_EQ(Delivered(), (Codes{6, 7, 8, 41, 42, 43}));
}

// Codes 6 and 7 depend on comparing the state at the lock's end with that at its start, not on
// whether something moved in between. B is active at both ends and the order comes full circle, so
// neither is sent.
TEST_F(HostTest, ActiveFrameAndOrderCodesAreDroppedWhenTheyEndAsTheyBegan) {
  auto ids = MakeFrames({"A", "B", "C"});
  ASSERT_TRUE(qvx::ActivateFrame(ids[1]));
  RecordStateChanges();
  // Clears the redraw that adding the frames left pending; otherwise the last check could not tell
  // it from one caused by the pass.
  qvx::RunIdle();  // draws the new frames
  // The add-on's whole-layout pass: a counted walk and the re-activation,
  // all inside its lock.
  QvxUtilLockStart(addOn_);
  QvxUtilDrawGraphics(false);
  QvxUniqueID remembered = QvxUtilFrameGetUniqueID();
  QvxUtilFrameActivateTop();
  // The count is read once, and one push per frame rotates the stack fully: ABC, CAB, BCA, ABC.
  // One push fewer would leave another order and 7 would be delivered.
  for (int i = QvxUtilFrameGetCount(); i > 0; --i) QvxUtilFramePushTop();
  QvxUtilDrawGraphics(true);
  QvxUtilFrameActivateByUniqueID(remembered);
  QvxUtilLockFinish(addOn_);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(qvx::RedrawPending());
}

// A lightweight walk moves only the active frame, so there is no order to restore. It ends on C,
// and without the re-activation of A before the finish, code 6 would be delivered.
TEST_F(HostTest, ALightweightWalkInsideALockReportsNothing) {
  auto ids = MakeFrames({"A", "B", "C", "D"});
  ASSERT_TRUE(qvx::ActivateFrame(ids[0]));
  RecordStateChanges();
  QvxUtilLockStart(addOn_);
  QvxUniqueID remembered = QvxUtilFrameGetUniqueID();
  QvxUtilFrameActivateTop();
  QvxUtilFrameLightweightPopStart();
  while (QvxUtilFrameLightweightPopNext()) {
  }
  QvxUtilFrameLightweightPopEnd();
  QvxUtilFrameActivateByUniqueID(remembered);
  QvxUtilLockFinish(addOn_);
  EXPECT_TRUE(Delivered().empty());
}

// The two codes are judged independently. In the first lock the pop turns ABC into BCA and the
// push of position 3 turns it back, while the active frame goes from C to A.
TEST_F(HostTest, OnlyTheCodeThatDiffersSurvivesTheLock) {
  auto ids = MakeFrames({"A", "B", "C"});
  RecordStateChanges();
  // Order restored, active frame not: only 6.
  QvxUtilLockStart(addOn_);
  QvxUtilFramePop(1);
  QvxUtilFramePush(3);
  // The push leaves the front frame C active, as it was at the start; this call makes the
  // difference that yields 6.
  QvxUtilFrameActivateByUniqueID(ids[0]);
  QvxUtilLockFinish(addOn_);
  EXPECT_EQ(Delivered(), (Codes{6}));
  // Delivered() gives access to the record itself, so clearing it lets the next check see the
  // second lock's codes alone.
  Delivered().clear();
  // Order changed, active frame back to what it was: only 7.
  QvxUtilLockStart(addOn_);
  QvxUtilFramePop(1);
  QvxUtilFrameActivateByUniqueID(ids[0]);
  QvxUtilLockFinish(addOn_);
  EXPECT_EQ(Delivered(), (Codes{7}));
}

// One row of the table: what is the test's name and also decides whether the active frame is
// checked, change runs inside the test body, and codes lists the expected deliveries in order.
struct UserChange {
  const char* what;
  std::function<bool()> change;
  Codes codes;
};

class UserChangeTest : public HostTest, public ::testing::WithParamInterface<UserChange> {};

// The fixture's layout: A (back), B (active, not front), C (front); a dataset.
TEST_P(UserChangeTest, ReportsItsCodesAndKeepsTheActiveFrame) {
  MakeFrames({"A", "B", "C"});
  qvx::AddDataset("Run 1");
  ASSERT_TRUE(qvx::ActivateFrame(qvx::FindFrameByName("B")->id));
  // Recording begins after the frames, the dataset and the activation are set up, so a row sees
  // only the codes of its own change.
  RecordStateChanges();
  const UserChange& c = GetParam();
  // True is expected even from rows with no codes: setting a value that is already there succeeds
  // silently, unlike the refused changes further down, which return false.
  EXPECT_TRUE(c.change());
  EXPECT_EQ(Delivered(), c.codes);
  // These three rows move the active frame away from B. A new row that does the same has to be
  // named here too, or the check on B fails.
  if (std::string(c.what) != "activate" && std::string(c.what) != "add" &&
      std::string(c.what) != "deleteActive") {
    EXPECT_EQ(ActiveName(), "B");
  }
}

// The name must belong to an existing frame, as the result is dereferenced directly. The rows call
// this inside their lambdas, so the look-up happens when the test runs and the frames exist, not
// when the table is built.
QvxUniqueID Id(const char* name) { return qvx::FindFrameByName(name)->id; }

// Neighbouring rows differ in one point: deleting the active frame adds 6 to 5, and resizing to
// the present 2 by 1.5 reports nothing. The text in what becomes part of the test name, so it must
// be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, UserChangeTest,
    ::testing::Values(
        UserChange{"add", [] { qvx::Frame f; f.name = "D"; return qvx::AddFrame(f) != 0; }, {5, 6}},
        UserChange{"deleteActive", [] { return qvx::DeleteFrame(Id("B")); }, {5, 6}},
        UserChange{"deleteOther", [] { return qvx::DeleteFrame(Id("A")); }, {5}},
        UserChange{"activate", [] { return qvx::ActivateFrame(Id("A")); }, {6}},
        UserChange{"activateSame", [] { return qvx::ActivateFrame(Id("B")); }, {}},
        UserChange{"move", [] { return qvx::MoveFrame(Id("A"), 3, 4); }, {41}},
        UserChange{"resize", [] { return qvx::ResizeFrame(Id("A"), 3, 4); }, {41}},
        UserChange{"resizeSame", [] { return qvx::ResizeFrame(Id("A"), 2, 1.5); }, {}},
        UserChange{"rename", [] { return qvx::RenameFrame(Id("A"), "Z"); }, {42}},
        UserChange{"plotType", [] { return qvx::SetFramePlotType(Id("A"), QvxPlotType_3D); }, {42}},
        UserChange{"linkGroup", [] { return qvx::SetFrameLinkGroup(Id("A"), 4); }, {42}},
        UserChange{"dataset", [] { return qvx::SetFrameDataset(Id("A"), qvx::Datasets()[0].id); }, {42}},
        UserChange{"detachNone", [] { return qvx::SetFrameDataset(Id("A"), 0); }, {}},
        UserChange{"aux", [] { return qvx::SetFrameAux(Id("A"), {"Category", "X", 0, true}); }, {43}},
        UserChange{"paper", [] { return qvx::SetPaperSize(17, 11); }, {41}},
        UserChange{"workArea", [] { return qvx::SetWorkAreaSize(1024, 700); }, {9}},
        UserChange{"fitPaper", [] { return QvxUtilWorkViewFitPaper(); }, {8}},
        UserChange{"fitPicked", [] { return QvxUtilWorkViewFitSelectFrames(); }, {8}},
        UserChange{"zoomIn", [] { return qvx::ZoomView(1.25); }, {8}},
        UserChange{"zoomByOne", [] { return qvx::ZoomView(1); }, {}},
        UserChange{"setView", [] { return qvx::SetView({3, 10, 10}); }, {8}},
        UserChange{"setSameView", [] { return qvx::SetView(qvx::CurrentView()); }, {}}),
    [](const auto& info) { return std::string(info.param.what); });

struct BadChange {
  const char* what;
  std::function<bool()> change;
};

class RefusedUserChangeTest : public HostTest, public ::testing::WithParamInterface<BadChange> {};

// A refusal has to be complete: false is returned, no code is sent, and the frames match a copy
// taken beforehand.
TEST_P(RefusedUserChangeTest, ChangesNothingAndReportsNothing) {
  MakeFrames({"A", "B"});
  auto before = qvx::Frames();
  RecordStateChanges();
  EXPECT_FALSE(GetParam().change());
  EXPECT_TRUE(Delivered().empty());
  auto after = qvx::Frames();
  // The loop indexes both lists by the size of after, so a mismatch must stop the test here.
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    EXPECT_EQ(after[i].width, before[i].width);
    EXPECT_EQ(after[i].plotType, before[i].plotType);
    EXPECT_EQ(after[i].linkGroup, before[i].linkGroup);
    EXPECT_EQ(after[i].aux.size(), before[i].aux.size());
  }
}

// Identifiers start above two to the thirty-second, so 77 and 5 cannot match a real frame or
// dataset. In addBadFrame, AddFrame signals refusal by returning 0 instead of an identifier.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedUserChangeTest,
    ::testing::Values(
        BadChange{"unknownFrame", [] { return qvx::MoveFrame(77, 1, 1); }},
        BadChange{"zeroWidth", [] { return qvx::ResizeFrame(Id("A"), 0, 1); }},
        BadChange{"negativeHeight", [] { return qvx::ResizeFrame(Id("A"), 1, -1); }},
        BadChange{"plotTypeSix", [] { return qvx::SetFramePlotType(Id("A"), 6); }},
        BadChange{"linkGroupZero", [] { return qvx::SetFrameLinkGroup(Id("A"), 0); }},
        BadChange{"noSuchDataset", [] { return qvx::SetFrameDataset(Id("A"), 5); }},
        BadChange{"emptyAuxName", [] { return qvx::SetFrameAux(Id("A"), {"", "x", 0, true}); }},
        BadChange{"numberItemNotNumber", [] { return qvx::SetFrameAux(Id("A"), {"N", "abc", 1, true}); }},
        BadChange{"removeAbsentAux", [] { return qvx::RemoveFrameAux(Id("A"), "Nope"); }},
        BadChange{"paperZero", [] { return qvx::SetPaperSize(0, 8.5); }},
        BadChange{"workAreaNegative", [] { return qvx::SetWorkAreaSize(-1, 600); }},
        BadChange{"addBadFrame", [] { qvx::Frame f; f.width = -1; return qvx::AddFrame(f) != 0; }}),
    [](const auto& info) { return std::string(info.param.what); });

// A callback that changes the layout while it is told of a change: the
// nested change is delivered too, once, and nothing recurses without end.
int g_reentries = 0;
// Records the code first, so the outer change is listed before the one it causes. The
// post-increment lets only the first geometry code through to the nested change; later ones are
// just recorded.
void ReenteringCallback(int code) {
  host_test::RecordCode(code);
  if (code == QvxStateChange_FrameGeometry && g_reentries++ == 0) {
    // The nested change has its own balanced lock, opened while the host is still delivering the
    // outer lock's codes.
    QvxUtilLockOn();
    QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), "Seen", "yes", true);
    QvxUtilLockOff();
  }
}

TEST_F(HostTest, ACallbackMayChangeTheLayoutWhileItIsTold) {
  MakeFrames({"A"});
  // The counter is a global that outlives a test, so it must be reset or a repeated run in the
  // same process would skip the nested change.
  g_reentries = 0;
  QvxArgList list = QvxUtilArgListAlloc();
  QvxUtilArgListAppendFunction(list, QVX_KEY_CALLBACKFUNCTION, reinterpret_cast<QvxFunction>(&ReenteringCallback));
  QvxUtilArgListAppendInt(list, QVX_KEY_STATECHANGEMODE, 2);
  ASSERT_TRUE(QvxUtilStateChangeAddCallbackX(list));
  // The list is released straight after registering, yet the callback still runs below: the
  // registration does not need the list to stay alive.
  QvxUtilArgListDealloc(&list);
  QvxUtilLockStart(addOn_);
  QvxUtilFrameSetPosAndSize(3, 3, 1, 1);
  QvxUtilLockFinish(addOn_);
  // 41 comes from the finished lock, and 43 from the item the callback set while handling it.
  EXPECT_EQ(Delivered(), (Codes{41, 43}));
  EXPECT_EQ(qvx::GetAudit().locks, 0);
}

// The observer is installed before the frame is made, so it also sees 5 and 6 from the adding. The
// 41 follows at LockOff, which delivers as the outermost end just as LockFinish does.
TEST_F(HostTest, TheObserverSeesEveryDeliveredCode) {
  std::vector<int> seen;
  qvx::SetStateChangeObserver([&](int code) { seen.push_back(code); });
  MakeFrames({"A"});
  QvxUtilLockOn();
  QvxUtilFrameSetPosAndSize(3, 3, 1, 1);
  QvxUtilLockOff();
  EXPECT_EQ(seen, (Codes{5, 6, 41}));
}

// Each half meets one condition and misses the other: a function with mode 1, then mode 2 without
// a function. Both are refused and leave no callback registered.
TEST_F(HostTest, StateChangeRegistrationNeedsModeTwoAndAFunction) {
  QvxArgList list = QvxUtilArgListAlloc();
  QvxUtilArgListAppendFunction(list, QVX_KEY_CALLBACKFUNCTION, reinterpret_cast<QvxFunction>(&host_test::RecordCode));
  QvxUtilArgListAppendInt(list, QVX_KEY_STATECHANGEMODE, 1);
  EXPECT_FALSE(QvxUtilStateChangeAddCallbackX(list));
  // Takes the address of the handle so that it can set it to null; the same variable is then free
  // for the second list.
  QvxUtilArgListDealloc(&list);
  EXPECT_EQ(list, nullptr);
  list = QvxUtilArgListAlloc();
  QvxUtilArgListAppendInt(list, QVX_KEY_STATECHANGEMODE, 2);
  EXPECT_FALSE(QvxUtilStateChangeAddCallbackX(list));
  QvxUtilArgListDealloc(&list);
  EXPECT_EQ(qvx::StateChangeCallbackCount(), 0);
  EXPECT_EQ(qvx::GetAudit().argLists, 0);
}

}  // namespace
