// The shown test, deletion, the active-frame guard, BusyScope and the guards'
// balance when a host call throws.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <functional>
#include <string>
#include <vector>

#include "ActiveFrameState.h"
#include "BusyScope.h"
#include "HostFixture.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"

namespace {

// The tests treat this as an identifier that no frame has, so it must not match one the host hands
// out to a frame added here.
constexpr QvxUniqueID kUnknown = 0x7777777777ull;

// ---- Shown test --------------------------------------------------------------

struct ShownCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and made of
  // letters, digits or underscores.
  const char* name;
  double x, y, width, height;
  bool shown;
};

class ShownTest : public HostFixture, public ::testing::WithParamInterface<ShownCase> {};

// Paper 11 x 8.5: a frame is shown when it overlaps the open paper rectangle.
TEST_P(ShownTest, OverlapWithTheOpenPaper) {
  const ShownCase& c = GetParam();
  // The frame left active is not the one tested. The query has to look at another frame, and the
  // check on the active frame then shows that the user's frame came back.
  const QvxUniqueID other = Add("other");
  const QvxUniqueID id = Add("tested", c.x, c.y, c.width, c.height);
  // With a frame behind it and one in front, the tested frame stands in the middle of the order,
  // where a pop or push left undone would show.
  Add("front");
  ASSERT_TRUE(qvx::ActivateFrame(other));
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();

  EXPECT_EQ(CQXFrameMgmt().IsFrameShown(id), c.shown);
  EXPECT_EQ(qvx::ActiveFrame(), other);
  EXPECT_EQ(qvx::DrawingOrder(), order);
}

// Touching an edge is not overlapping. A frame at x -2 and 2 wide ends at 0 and is not shown,
// while 2.001 wide ends at 0.001 and is. At -100 with size 101 it reaches 1 in both directions, so
// it is shown even at the hiding offset. Both axes must overlap: "onlyXOverlaps" spans 1 to 3
// across the paper but starts at 9, below its height of 8.5.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, ShownTest,
    ::testing::Values(ShownCase{"inside", 1, 1, 2, 2, true},
                      ShownCase{"xAtPaperWidth", 11, 1, 2, 2, false},
                      ShownCase{"xJustInside", 10.999, 1, 2, 2, true},
                      ShownCase{"rightEdgeAtZero", -2, 1, 2, 2, false},
                      ShownCase{"rightEdgeJustPastZero", -2, 1, 2.001, 2, true},
                      ShownCase{"yAtPaperHeight", 1, 8.5, 2, 2, false},
                      ShownCase{"bottomEdgeAtZero", 1, -2, 2, 2, false},
                      ShownCase{"bottomEdgeJustPastZero", 1, -2, 2, 2.001, true},
                      ShownCase{"hiddenPosition", -100, -100, 2, 2, false},
                      ShownCase{"largerThanHiding", -100, -100, 101, 101, true},
                      ShownCase{"coversThePaper", -1, -1, 20, 20, true},
                      ShownCase{"onlyXOverlaps", 1, 9, 2, 2, false}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

// The only frame lies wholly off the paper, ending at -99, so a true answer cannot have been read
// from the active frame by mistake.
TEST_F(HostFixture, UnknownFrameCountsAsShown) {
  const QvxUniqueID a = Add("A", -100, -100, 1, 1);
  EXPECT_TRUE(CQXFrameMgmt().IsFrameShown(kUnknown));
  EXPECT_EQ(qvx::ActiveFrame(), a);
}

// Runs without the fixture, so it resets the host and registers the add-on itself. The audit at
// the end shows that the path that finds no frame also gives back its locks and turns drawing on
// again.
TEST(ShownNoFrames, UnknownFrameInAnEmptyLayoutCountsAsShown) {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
  EXPECT_TRUE(CQXFrameMgmt().IsFrameShown(kUnknown));
  EXPECT_TRUE(CQXFrameMgmt().IsFrameShown(0));
  EXPECT_EQ(qvx::GetAudit().locks, 0);
  EXPECT_EQ(qvx::GetAudit().drawingSuspended, 0);
}

// The frame is reached by its identifier: no walk, whatever the layout's size.
TEST_F(HostFixture, ShownTestIsOneBracketedLookUp) {
  const QvxUniqueID a = Add("A");
  Add("B");
  Add("C");
  // Clears what the setup calls left in the trace, so that the counts below belong to the shown
  // test alone.
  qvx::ClearTrace();
  CQXFrameMgmt().IsFrameShown(a);
  EXPECT_EQ(Calls("LockStart"), 2);
  EXPECT_EQ(Calls("LockFinish"), 2);
  EXPECT_EQ(Calls("DrawGraphics"), 2);
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 0);
  EXPECT_EQ(Calls("FrameLightweightPopNext"), 0);
  EXPECT_EQ(Calls("FrameLightweightPopEnd"), 0);
  // The single activation is the one that reaches A. C was added last, so it is both the active
  // and the front frame, and bringing it back takes no activation of its own.
  EXPECT_EQ(Calls("FrameActivateByUniqueID"), 1) << "the user's frame is the front one";
  EXPECT_EQ(Calls("FrameGetPosAndSize"), 1);
  EXPECT_EQ(Calls("FramePop") + Calls("FramePush") + Calls("FramePushTop"), 0);
}

// ---- Deletion -------------------------------------------------------------------

TEST_F(HostFixture, DeleteFrameDeletesThatFrame) {
  const QvxUniqueID a = Add("A");
  const QvxUniqueID b = Add("B");
  const QvxUniqueID c = Add("C");
  ASSERT_TRUE(qvx::ActivateFrame(a));
  // A was active before the call, yet C is expected to be active after it: a deletion does not
  // give the user's frame back, even when that frame still exists.
  EXPECT_TRUE(CQXFrameMgmt().DeleteFrame(b));
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{a, c}));
  EXPECT_EQ(qvx::ActiveFrame(), c) << "after a deletion the front frame is active";
}

TEST_F(HostFixture, DeleteFrameOfUnknownFrameChangesNothing) {
  const QvxUniqueID a = Add("A");
  const QvxUniqueID b = Add("B");
  ASSERT_TRUE(qvx::ActivateFrame(a));
  qvx::ClearTrace();
  // The result tells whether the host refused, not whether a frame went away. False here would
  // have the caller report a refusal that never happened.
  EXPECT_TRUE(CQXFrameMgmt().DeleteFrame(kUnknown)) << "nothing to refuse";
  EXPECT_EQ(Calls("FrameDeleteActive"), 0);
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{a, b}));
  EXPECT_EQ(qvx::ActiveFrame(), a);
}

// The host keeps its last frame: the refusal reaches the caller, which tells
// the user.
TEST_F(HostFixture, DeleteFrameReportsTheHostsRefusal) {
  const QvxUniqueID only = Add("Only");
  EXPECT_FALSE(CQXFrameMgmt().DeleteFrame(only));
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{only}));
  const QvxUniqueID other = Add("Other");
  // With two frames in the layout the last-frame rule no longer applies, so this refusal has to be
  // injected. The fault serves one call, and both frames must still be there afterwards.
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1);
  EXPECT_FALSE(CQXFrameMgmt().DeleteFrame(other));
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{only, other}));
}

// ---- Active-frame guard -----------------------------------------------------------

TEST_F(HostFixture, ActiveFrameStateGivesBackTheRememberedFrame) {
  const QvxUniqueID a = Add("A");
  const QvxUniqueID b = Add("B");
  ASSERT_TRUE(qvx::ActivateFrame(a));
  {
    // The guard remembers the active frame when it is built and activates it again when the block
    // ends, so the check on the host has to come after the closing brace.
    ActiveFrameState state;
    EXPECT_EQ(state.Remembered(), a);
    ASSERT_TRUE(QvxUtilFrameActivateByUniqueID(b));
  }
  EXPECT_EQ(qvx::ActiveFrame(), a);
}

TEST_F(HostFixture, ActiveFrameStateWithNoActiveFrameActivatesNothing) {
  {
    ActiveFrameState state;
    // Zero stands for no active frame, as the layout is still empty at this point.
    EXPECT_EQ(state.Remembered(), 0u);
    Add("A");  // becomes active inside the guard
  }
  qvx::ClearTrace();
  {
    ActiveFrameState state;
  }
  EXPECT_EQ(Calls("FrameActivateByUniqueID"), 0);
}

TEST_F(HostFixture, ActiveFrameStateLeavesAStillActiveFrameAlone) {
  Add("A");
  qvx::ClearTrace();
  { ActiveFrameState state; }
  // The guard makes no host call to activate a frame that is already active, so a scope that
  // changes nothing costs no activation.
  EXPECT_EQ(Calls("FrameActivateByUniqueID"), 0);
}

// ---- Walks ---------------------------------------------------------------------------

TEST_F(HostFixture, WalksVisitEveryFrameInTheirOrder) {
  const QvxUniqueID a = Add("A"), b = Add("B"), c = Add("C"), d = Add("D");
  const std::vector<QvxUniqueID> order{a, b, c, d};
  std::vector<QvxUniqueID> counted, lightweight, popped;
  CountedWalk([&](QvxUniqueID id, int) { counted.push_back(id); });
  LightweightWalk([&](QvxUniqueID id, int) { lightweight.push_back(id); });
  PopWalk(QvxUtilFrameGetCount(), [&](QvxUniqueID id, int) { popped.push_back(id); });
  // The three walks differ in order, and a visitor that depends on order must pick accordingly.
  // For A to D from back to front, the counted walk goes front to back, the lightweight one takes
  // the front frame first and then the rest from the back, and the pop walk goes back to front.
  EXPECT_EQ(counted, (std::vector<QvxUniqueID>{d, c, b, a}));
  EXPECT_EQ(lightweight, (std::vector<QvxUniqueID>{d, a, b, c}));
  EXPECT_EQ(popped, order);
  EXPECT_EQ(qvx::DrawingOrder(), order);
}

// ActOnFrames acts on each listed frame that exists, in list order, with that
// frame active; an identifier no frame has gets no act, one listed twice is
// acted on twice. The order is left as it was and the user's frame comes back.
TEST_F(HostFixture, ActOnFramesActsOnTheListedFramesInListOrder) {
  const QvxUniqueID a = Add("A"), b = Add("B"), c = Add("C");
  const std::vector<QvxUniqueID> order{a, b, c};
  ASSERT_TRUE(qvx::ActivateFrame(b));
  struct Case {
    const char* name;
    std::vector<QvxUniqueID> list;
    std::vector<QvxUniqueID> acted;
  };
  // Each row holds the list passed in and the frames expected to be acted on. In the third row
  // both the unknown identifier and 0 are skipped, and B, listed between them, is still reached.
  const Case cases[] = {
      {"one", {a}, {a}},
      {"list order", {c, a, b}, {c, a, b}},
      {"unknown skipped", {kUnknown, b, 0}, {b}},
      {"twice", {a, c, a}, {a, c, a}},
      {"empty", {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<QvxUniqueID> acted;
    ActOnFrames(k.list.data(), static_cast<int32_t>(k.list.size()), [&](QvxUniqueID id) {
      EXPECT_EQ(QvxUtilFrameGetUniqueID(), id);
      acted.push_back(id);
    });
    EXPECT_EQ(acted, k.acted);
    EXPECT_EQ(qvx::DrawingOrder(), order);
    // Checked after each list, the empty one included: B is neither the front frame nor the last
    // one acted on in every row, so it has to be brought back.
    EXPECT_EQ(qvx::ActiveFrame(), b);
  }
  std::vector<QvxUniqueID> acted;
  ActOnFrame(c, [&] { acted.push_back(QvxUtilFrameGetUniqueID()); });
  ActOnFrame(kUnknown, [&] { acted.push_back(QvxUtilFrameGetUniqueID()); });
  // A null list is taken as empty whatever count comes with it. Together with the unknown frame
  // above, that leaves C as the only act recorded.
  ActOnFrames(nullptr, 3, [&](QvxUniqueID id) { acted.push_back(id); });
  EXPECT_EQ(acted, (std::vector<QvxUniqueID>{c}));
}

// The host sees what a walk over all frames showed it: the lock finishes on
// the front frame, and the user's frame comes back after it, so a caller that
// holds no lock is told of the same changes, in the same order; one that holds
// a lock is told of none. Host calls no longer grow with the layout.
TEST_F(HostFixture, ActOnFramesReportsWhatACountedWalkReported) {
  std::vector<QvxUniqueID> ids;
  for (const char* name : {"A", "B", "C", "D", "E"}) ids.push_back(Add(name));
  // Each write moves the frame somewhere new, so that each one is a change.
  double x = 1;
  const auto write = [&x] { QvxUtilFrameSetPosAndSize(x += 0.125, 1, 2, 2); };
  // The yardstick: a guarded walk over all frames that writes only on the wanted one. An unknown
  // identifier matches no visit, so the walk runs without a write.
  const auto byWalk = [&](QvxUniqueID id) {
    GuardedWalk([&] {
      CountedWalk([&](QvxUniqueID visited, int) {
        if (visited == id) write();
      });
    });
  };
  const auto byIdentifier = [&](QvxUniqueID id) { ActOnFrame(id, write); };
  // Records the state changes the host reports during one act. The observer is set after the
  // user's frame is activated, so that activation is not counted, and stays on through the finish
  // of the outer lock. It is removed before returning because it holds a reference to the local
  // list.
  const auto run = [](bool locked, QvxUniqueID user, const std::function<void()>& act) {
    EXPECT_TRUE(qvx::ActivateFrame(user));
    std::vector<int> changes;
    qvx::SetStateChangeObserver([&](int code) { changes.push_back(code); });
    if (locked) QvxUtilLockStart(AddOnID);
    act();
    if (locked) QvxUtilLockFinish(AddOnID);
    qvx::SetStateChangeObserver(nullptr);
    return changes;
  };
  for (const bool locked : {false, true}) {
    for (const QvxUniqueID user : {ids[0], ids[2], ids[4]}) {
      // Covers the back frame, one in the middle, the front one, the user's own and one that does
      // not exist, each with and without an outer lock held by the caller.
      for (const QvxUniqueID target : {ids[0], ids[3], ids[4], user, kUnknown}) {
        SCOPED_TRACE(std::to_string(locked) + " " + std::to_string(user) + " " +
                     std::to_string(target));
        const std::vector<int> walked = run(locked, user, [&] { byWalk(target); });
        const std::vector<int> reached = run(locked, user, [&] { byIdentifier(target); });
        EXPECT_EQ(reached, walked);
        EXPECT_EQ(qvx::ActiveFrame(), user);
        EXPECT_EQ(qvx::DrawingOrder(), ids);
      }
    }
  }
  qvx::ClearTrace();
  // Both measured calls start with the front frame active: the last round of the loops leaves the
  // fifth frame active, and later the last frame added is. Giving the user's frame back therefore
  // costs the same in both, and the totals for 5 and 55 frames can be compared.
  byIdentifier(ids[1]);
  const long long few = qvx::TotalCalls();
  for (int i = 0; i < 50; ++i) Add("more");
  qvx::ClearTrace();
  byIdentifier(ids[1]);
  EXPECT_EQ(qvx::TotalCalls(), few);
}

TEST_F(HostFixture, WalksOfAnEmptyLayoutVisitNothing) {
  int visits = 0;
  CountedWalk([&](QvxUniqueID, int) { ++visits; });
  LightweightWalk([&](QvxUniqueID, int) { ++visits; });
  // The pop walk is told how many frames to visit, and the count of an empty layout is 0.
  PopWalk(QvxUtilFrameGetCount(), [&](QvxUniqueID, int) { ++visits; });
  EXPECT_EQ(visits, 0);
}

TEST_F(HostFixture, AWalkInterruptedByAThrowLeavesTheOrderWhole) {
  const QvxUniqueID a = Add("A"), b = Add("B"), c = Add("C"), d = Add("D");
  const std::vector<QvxUniqueID> order{a, b, c, d};
  // A type of its own, so that the expected exception can only be the one thrown by the visitor
  // and not a host fault.
  struct Stop {};
  EXPECT_THROW(CountedWalk([&](QvxUniqueID id, int) {
                 // B comes third in this walk, after D and C, so the throw happens with the walk
                 // under way and A still unvisited. In the pop walk below it comes second, in the
                 // lightweight one third.
                 if (id == b) throw Stop{};
               }),
               Stop);
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_THROW(PopWalk(4,
                       [&](QvxUniqueID id, int) {
                         if (id == b) throw Stop{};
                       }),
               Stop);
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_THROW(LightweightWalk([&](QvxUniqueID id, int) {
                 if (id == b) throw Stop{};
               }),
               Stop);
  // The walk was ended: a fresh one visits every frame again.
  int visits = 0;
  LightweightWalk([&](QvxUniqueID, int) { ++visits; });
  EXPECT_EQ(visits, 4);
}

// ---- BusyScope --------------------------------------------------------------------

TEST_F(HostFixture, NestedBusyScopesShowTheIndicatorOnce) {
  qvx::ClearTrace();
  {
    BusyScope outer;
    EXPECT_EQ(BusyScope::Depth(), 1);
    EXPECT_TRUE(qvx::BusyShown());
    EXPECT_TRUE(qvx::DrawingSuspended());
    {
      BusyScope inner;
      EXPECT_EQ(BusyScope::Depth(), 2);
      // Every scope takes a lock of its own, nested or not, while the indicator and the drawing
      // state belong to the outermost one alone.
      EXPECT_EQ(qvx::GetAudit().locks, 2);
    }
    EXPECT_EQ(BusyScope::Depth(), 1);
    EXPECT_TRUE(qvx::BusyShown()) << "the inner scope leaves the indicator to the outer one";
    EXPECT_EQ(qvx::GetAudit().locks, 1);
  }
  EXPECT_EQ(Calls("PleaseWait"), 2);
  EXPECT_EQ(Calls("DrawGraphics"), 2);
  EXPECT_EQ(Calls("LockStart"), 2);
  EXPECT_EQ(Calls("LockFinish"), 2);
  // Shown, then drawing off; at the end hidden, then drawing on.
  std::vector<std::string> ops;
  for (const qvx::TraceEntry& e : qvx::Trace()) ops.push_back(e.op);
  // The inner scope adds only the LockStart and LockFinish in the middle. The outer one makes its
  // other calls inside its own lock: LockStart comes first and LockFinish last.
  EXPECT_EQ(ops, (std::vector<std::string>{"LockStart", "PleaseWait", "DrawGraphics", "LockStart",
                                           "LockFinish", "PleaseWait", "DrawGraphics",
                                           "LockFinish"}));
}

TEST_F(HostFixture, BusyScopeEnteringThatThrowsGivesEverythingBack) {
  for (const char* op : {"PleaseWait", "DrawGraphics"}) {
    SCOPED_TRACE(op);
    // When a constructor throws, the object's destructor does not run, so whatever was taken
    // before the failing call has to be given back some other way. Failing each of the two calls
    // in turn tests this at both depths.
    qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, op);
    EXPECT_THROW(BusyScope scope, qvx::InjectedFault);
    ExpectBalanced();
  }
}

// ---- Exceptions from inside the operations --------------------------------------------

struct ThrowCase {
  const char* name;
  const char* op;  // the host call that throws
  // With 2, two calls of that name succeed and the third throws, which stops an operation partway
  // through its frames.
  int after;       // matching calls that pass first
  std::function<void(const std::vector<QvxUniqueID>&)> action;
  // False only for the cascade, where the active frame is not checked after the throw.
  bool keepsActive;  // the operation has an active-frame guard
};

class ThrowTest : public HostFixture, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowTest, GuardsStayBalanced) {
  const ThrowCase& c = GetParam();
  std::vector<QvxUniqueID> ids;
  for (const char* name : {"A", "B", "C", "D"}) ids.push_back(Add(name, 1, 1, 2, 2));
  // The second frame is active while the fourth is in front, so a frame brought back by the guard
  // can be told from the front one.
  ASSERT_TRUE(qvx::ActivateFrame(ids[1]));
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, c.op, c.after);
  EXPECT_THROW(c.action(ids), qvx::InjectedFault);
  // Runs once the exception has left the operation, when the guards on its stack have already been
  // unwound.
  ExpectBalanced();
  if (c.keepsActive) {
    EXPECT_EQ(qvx::ActiveFrame(), ids[1]);
  }
}

// These two turn the vector into the pointer and 32-bit count the operations take. The pointer is
// borrowed and holds only as long as the vector lives unchanged.
const QvxUniqueID* Data(const std::vector<QvxUniqueID>& ids) { return ids.data(); }
int32_t Size(const std::vector<QvxUniqueID>& ids) { return static_cast<int32_t>(ids.size()); }

// Each row fails a host call that the operation makes with its guards in place. "HideFrame" fails
// on its first write, "TileVertically" on its third, and "SavedRectWrite" on the second item it
// stores.
INSTANTIATE_TEST_SUITE_P(
    Operations, ThrowTest,
    ::testing::Values(
        ThrowCase{"Cascade", "FrameSetPosAndSize", 1,
                  [](auto& ids) { CQXFrameMgmt().CascadeFrames(Data(ids), Size(ids)); }, false},
        ThrowCase{"TileVertically", "FrameSetPosAndSize", 2,
                  [](auto& ids) { CQXFrameMgmt().TileFramesVertically(Data(ids), Size(ids)); },
                  true},
        ThrowCase{"HideFrame", "FrameSetPosAndSize", 0,
                  [](auto& ids) { CQXFrameMgmt().HideFrame(ids[0]); }, true},
        ThrowCase{"HideAllFrames", "FrameSetPosAndSize", 2,
                  [](auto&) { CQXFrameMgmt().HideAllFrames(); }, true},
        ThrowCase{"Maximize", "FrameSetPosAndSize", 0,
                  [](auto& ids) { CQXFrameMgmt().MaximizeFrame(ids[2]); }, true},
        ThrowCase{"ShownTest", "FrameGetPosAndSize", 0,
                  [](auto& ids) { CQXFrameMgmt().IsFrameShown(ids[0]); }, true},
        ThrowCase{"Fit", "WorkViewFitSelectFrames", 0,
                  [](auto& ids) { CQXFrameMgmt().FitFramesToWorkArea(Data(ids), Size(ids)); },
                  true},
        ThrowCase{"MoveInFrontOf", "FramePop", 2,
                  [](auto& ids) { CQXFrameMgmt().MoveFrameInFrontOf(ids[0], ids[2]); }, true},
        ThrowCase{"StackingPosition", "FrameLightweightPopNext", 1,
                  [](auto& ids) { CQXFrameMgmt::GetStackingPosition(ids[0]); }, true},
        ThrowCase{"SavedRectWrite", "AuxDataSetStrItem", 1,
                  [](auto& ids) { CQXFrameMgmt().SetSavedRect(ids[3], 1, 2, 3, 4); }, true}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return info.param.name; });

// A release that fails inside a guard's destructor must not end the process
// (it may run while another exception unwinds): it is reported in the log.
TEST_F(HostFixture, AFailingReleaseIsLoggedNotThrown) {
  Add("A");
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "LockFinish");
  // An unknown identifier makes the call take and release its lock without deleting anything, so
  // the failing finish is the only thing that goes wrong. Destructors are noexcept by default: an
  // exception leaving one would end the process instead of reaching this check.
  EXPECT_NO_THROW(CQXFrameMgmt().DeleteFrame(kUnknown));
  bool logged = false;
  for (const std::string& line : qvx::LogLines()) {
    // Matches part of the logged text, so rewording that message means changing this line too.
    logged = logged || line.find("giving back a host resource") != std::string::npos;
  }
  EXPECT_TRUE(logged);
  QvxUtilLockFinish(AddOnID);  // the lock the failed finish left open
}

TEST_F(HostFixture, ThrowInsideAWalkLeavesTheDrawingOrder) {
  std::vector<QvxUniqueID> ids;
  for (const char* name : {"A", "B", "C", "D"}) ids.push_back(Add(name));
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameSetPosAndSize");
  // The first position write throws, with the frame to hide in the middle of the order. All four
  // frames must still be there, in the order they were added.
  EXPECT_THROW(CQXFrameMgmt().HideFrame(ids[1]), qvx::InjectedFault);
  EXPECT_EQ(qvx::DrawingOrder(), ids);
}

}  // namespace
