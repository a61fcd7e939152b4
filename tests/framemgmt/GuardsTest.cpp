// The guards of host resources and the ways to reach frames, against the real
// host library: what the host sees (locks, drawing, strings, walks, the active
// frame and the state changes it reports), also when a host call throws.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "ActiveFrameState.h"
#include "BusyScope.h"
#include "HostGuards.h"
#include "ReleaseNoThrow.h"
#include "support/HostFixture.h"

namespace {

using Ids = std::vector<QvxUniqueID>;

class GuardsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    for (const char* name : {"A", "B", "C", "D"}) ids.push_back(Add(name));
    ASSERT_TRUE(qvx::ActivateFrame(ids[1]));  // the user's frame
    qvx::ClearTrace();
  }

  // The calls of the trace, by name, in order.
  static std::vector<std::string> Ops() {
    std::vector<std::string> ops;
    for (const qvx::TraceEntry& entry : qvx::Trace()) ops.push_back(entry.op);
    return ops;
  }

  Ids ids;
};

// ---- Locks, drawing, strings -------------------------------------------------

TEST_F(GuardsTest, LockAndDrawingBracketsNestAndEnd) {
  {
    HostLock outer;
    DrawingBracket drawing;
    {
      HostLock inner;
      EXPECT_EQ(qvx::GetAudit().locks, 2);
    }
    EXPECT_EQ(qvx::GetAudit().locks, 1);
    EXPECT_TRUE(qvx::DrawingSuspended());
  }
  EXPECT_EQ(Ops(), (std::vector<std::string>{"LockStart", "DrawGraphics", "LockStart",
                                             "LockFinish", "DrawGraphics", "LockFinish"}));
}

TEST_F(GuardsTest, AHostStringIsReleasedOnceWhateverBecomesOfIt) {
  HostString name;
  EXPECT_FALSE(name);
  EXPECT_STREQ(name.CStr(), "");
  QvxUtilFrameGetName(name.Receive());
  EXPECT_STREQ(name.CStr(), "B");
  QvxUtilFrameGetName(name.Receive());  // the first one is released
  EXPECT_EQ(qvx::GetAudit().strings, 1);
  HostString moved(std::move(name));
  EXPECT_FALSE(name);
  EXPECT_STREQ(moved.CStr(), "B");
  moved = HostString(QvxUtilStringAlloc(3, "test"));
  EXPECT_EQ(qvx::GetAudit().strings, 1);
  moved.Reset(nullptr);
  EXPECT_EQ(qvx::GetAudit().strings, 0);
  EXPECT_EQ(Calls("StringDealloc"), 3);
}

// ---- The active frame -----------------------------------------------------------

TEST_F(GuardsTest, AFrameIsReachedByItsIdentifier) {
  HostLock lock;
  const std::optional<ActiveFrame> c = ActiveFrame::Reach(lock, ids[2]);
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(c->Id(), ids[2]);
  EXPECT_EQ(&c->Lock(), &lock);
  EXPECT_EQ(qvx::ActiveFrame(), ids[2]);
  EXPECT_FALSE(ActiveFrame::Reach(lock, kUnknownFrame).has_value());
  EXPECT_EQ(qvx::ActiveFrame(), ids[2]) << "an unknown identifier activates nothing";
  qvx::ClearTrace();
  EXPECT_FALSE(ActiveFrame::Reach(lock, 0).has_value());
  EXPECT_EQ(qvx::TotalCalls(), 0) << "0 names no frame: the host is not asked";
  EXPECT_EQ(ActiveFrame::Current(lock)->Id(), ids[2]);
}

TEST(ActiveFrameNoFrames, AnEmptyLayoutHasNoActiveFrame) {
  ResetTestHost();
  HostLock lock;
  EXPECT_FALSE(ActiveFrame::Current(lock).has_value());
}

TEST_F(GuardsTest, ActiveFrameStateGivesBackTheRememberedFrame) {
  {
    ActiveFrameState state;
    EXPECT_EQ(state.Remembered(), ids[1]);
    ASSERT_TRUE(QvxUtilFrameActivateByUniqueID(ids[3]));
  }
  EXPECT_EQ(qvx::ActiveFrame(), ids[1]);
  qvx::ClearTrace();
  { ActiveFrameState state; }
  EXPECT_EQ(Calls("FrameActivateByUniqueID"), 0) << "a frame still active is left alone";
}

// A host that throws whenever it is asked which frame is active still gets
// the user's frame back: the guard activates it without asking.
TEST_F(GuardsTest, ActiveFrameStateGivesBackTheFrameWhenTheHostCannotSayWhichIsActive) {
  {
    ActiveFrameState state;
    ASSERT_TRUE(QvxUtilFrameActivateByUniqueID(ids[3]));
    qvx::InjectFault(qvx::Fault::ThrowFromCall, -1, "FrameGetUniqueID");
  }
  qvx::ClearFaults();
  EXPECT_EQ(qvx::ActiveFrame(), ids[1]);
}

TEST(ActiveFrameStateNoFrames, WithNoActiveFrameItActivatesNothing) {
  ResetTestHost();
  {
    ActiveFrameState state;
    EXPECT_EQ(state.Remembered(), 0u);
    qvx::Frame frame;
    frame.name = "A";
    qvx::AddFrame(frame);  // active from now on
  }
  EXPECT_EQ(qvx::TraceCount("FrameActivateByUniqueID"), 0);
}

// FrameScope gives the user's frame back inside its lock: work that moves
// among the frames and leaves that frame active reports no change at all. An
// active-frame guard outside a lock gives it back after the lock has told
// the host's observers of the change, and then tells them again.
TEST_F(GuardsTest, AFrameScopeReportsNoChangeOfTheActiveFrame) {
  std::vector<int> changes;
  qvx::SetStateChangeObserver([&changes](int code) { changes.push_back(code); });
  {
    FrameScope scope;
    for (const QvxUniqueID id : ids) ActiveFrame::Reach(scope.Lock(), id);
    EXPECT_TRUE(qvx::DrawingSuspended());
  }
  EXPECT_EQ(changes, std::vector<int>{});
  EXPECT_EQ(qvx::ActiveFrame(), ids[1]);
  {
    ActiveFrameState outside;
    HostLock lock;
    ActiveFrame::Reach(lock, ids[3]);
  }
  EXPECT_EQ(changes, (std::vector<int>{QvxStateChange_ActiveFrame, QvxStateChange_ActiveFrame}));
  qvx::SetStateChangeObserver(nullptr);
  EXPECT_EQ(qvx::ActiveFrame(), ids[1]);
}

// On the way out: the user's frame back, drawing on, the lock finished, in
// that order, on every path.
TEST_F(GuardsTest, AFrameScopeEndsInsideOut) {
  {
    FrameScope scope;
    ActiveFrame::Reach(scope.Lock(), ids[3]);
    qvx::ClearTrace();
  }
  EXPECT_EQ(Ops(), (std::vector<std::string>{"FrameGetUniqueID", "FrameActivateByUniqueID",
                                             "DrawGraphics", "LockFinish"}));
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetPosAndSize");
  const auto readInScope = [&] {
    FrameScope scope;
    ActiveFrame::Reach(scope.Lock(), ids[2]);
    double x = 0, y = 0, width = 0, height = 0;
    QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  };
  EXPECT_THROW(readInScope(), qvx::InjectedFault);
  ExpectBalanced();
  EXPECT_EQ(qvx::ActiveFrame(), ids[1]);
}

// ---- Walks and reaching listed frames ------------------------------------------

// The front frame first (visit 0), then stacking positions 1 to N - 1; the
// walk reorders nothing and leaves the last frame it visited active.
TEST_F(GuardsTest, TheLightweightWalkVisitsTheFrontFrameThenFromTheBack) {
  std::vector<std::pair<QvxUniqueID, int>> visits;
  {
    HostLock lock;
    LightweightWalk(lock, [&](const ActiveFrame& frame, int visit) {
      EXPECT_EQ(QvxUtilFrameGetUniqueID(), frame.Id());
      visits.emplace_back(frame.Id(), visit);
    });
    EXPECT_EQ(qvx::ActiveFrame(), ids[2]);
  }
  EXPECT_EQ(visits, (std::vector<std::pair<QvxUniqueID, int>>{
                        {ids[3], 0}, {ids[0], 1}, {ids[1], 2}, {ids[2], 3}}));
  EXPECT_EQ(qvx::DrawingOrder(), ids);
  EXPECT_EQ(Calls("FramePop") + Calls("FramePush") + Calls("FramePushTop"), 0);
}

TEST(LightweightWalkNoFrames, AnEmptyLayoutHasNothingToVisit) {
  ResetTestHost();
  int visits = 0;
  {
    HostLock lock;
    LightweightWalk(lock, [&](const ActiveFrame&, int) { ++visits; });
  }
  EXPECT_EQ(visits, 0);
  ExpectHostAuditClean();
}

TEST_F(GuardsTest, AWalkThatAVisitLeavesIsEnded) {
  struct Stop {};
  {
    HostLock lock;
    EXPECT_THROW(LightweightWalk(lock,
                                 [&](const ActiveFrame& frame, int) {
                                   if (frame.Id() == ids[1]) throw Stop{};
                                 }),
                 Stop);
    EXPECT_EQ(qvx::GetAudit().walks, 0);
    int visits = 0;
    LightweightWalk(lock, [&](const ActiveFrame&, int) { ++visits; });
    EXPECT_EQ(visits, 4);
  }
  EXPECT_EQ(qvx::DrawingOrder(), ids);
}

// Each listed identifier that a frame has, in list order, with that frame
// active; one no frame has gets no act, one listed twice is acted on twice.
TEST_F(GuardsTest, ActOnFramesActsOnTheListedFramesInListOrder) {
  struct Case {
    const char* name;
    Ids list;
    Ids acted;
  };
  const Case cases[] = {
      {"one", {ids[0]}, {ids[0]}},
      {"listOrder", {ids[2], ids[0], ids[1]}, {ids[2], ids[0], ids[1]}},
      {"unknownSkipped", {kUnknownFrame, ids[1], 0}, {ids[1]}},
      {"twice", {ids[0], ids[2], ids[0]}, {ids[0], ids[2], ids[0]}},
      {"empty", {}, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Ids acted;
    {
      FrameScope scope;
      ActOnFrames(scope.Lock(), k.list, [&](const ActiveFrame& frame) {
        EXPECT_EQ(QvxUtilFrameGetUniqueID(), frame.Id());
        acted.push_back(frame.Id());
      });
    }
    EXPECT_EQ(acted, k.acted);
    EXPECT_EQ(qvx::DrawingOrder(), ids);
    EXPECT_EQ(qvx::ActiveFrame(), ids[1]);
  }
  HostLock lock;
  Ids acted;
  EXPECT_TRUE(ActOnFrame(lock, ids[2], [&](const ActiveFrame& frame) { acted.push_back(frame.Id()); }));
  EXPECT_FALSE(ActOnFrame(lock, kUnknownFrame, [&](const ActiveFrame& frame) { acted.push_back(frame.Id()); }));
  EXPECT_EQ(acted, Ids{ids[2]});
}

// Reaching a frame costs the same whatever the size of the layout.
TEST_F(GuardsTest, ReachingAFrameCostsTheSameAtAnySize) {
  const auto reach = [&] {
    FrameScope scope;
    qvx::ClearTrace();
    ActOnFrame(scope.Lock(), ids[2], [](const ActiveFrame&) {});
    return qvx::TotalCalls();
  };
  const long long few = reach();
  for (int i = 0; i < 100; ++i) Add("more");
  ASSERT_TRUE(qvx::ActivateFrame(ids[1]));
  EXPECT_EQ(reach(), few);
}

// ---- BusyScope ----------------------------------------------------------------------

TEST_F(GuardsTest, NestedBusyScopesShowTheIndicatorOnce) {
  {
    BusyScope outer;
    EXPECT_EQ(BusyScope::Depth(), 1);
    EXPECT_TRUE(qvx::BusyShown());
    EXPECT_TRUE(qvx::DrawingSuspended());
    {
      BusyScope inner;
      EXPECT_EQ(BusyScope::Depth(), 2);
      EXPECT_EQ(qvx::GetAudit().locks, 2);
      EXPECT_EQ(&inner.Lock(), &inner.Lock());
    }
    EXPECT_EQ(BusyScope::Depth(), 1);
    EXPECT_TRUE(qvx::BusyShown()) << "the inner scope leaves the indicator to the outer one";
  }
  // Shown, then drawing off; at the end hidden, then drawing on.
  EXPECT_EQ(Ops(), (std::vector<std::string>{"LockStart", "PleaseWait", "DrawGraphics", "LockStart",
                                             "LockFinish", "PleaseWait", "DrawGraphics",
                                             "LockFinish"}));
}

TEST_F(GuardsTest, ABusyScopeWhoseEnteringThrowsGivesEverythingBack) {
  for (const char* op : {"LockStart", "PleaseWait", "DrawGraphics"}) {
    SCOPED_TRACE(op);
    qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, op);
    EXPECT_THROW(BusyScope scope, qvx::InjectedFault);
    ExpectBalanced();
  }
}

// A release that fails inside a guard's destructor must not end the process
// (it may run while another exception unwinds). One the host throws from once
// is made again at once.
TEST_F(GuardsTest, AReleaseThatFailsOnceIsMadeAgain) {
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "LockFinish");
  EXPECT_NO_THROW({ HostLock lock; });
  EXPECT_FALSE(Logged("giving back a host resource"));
  EXPECT_FALSE(ReleasesOwed());
}

// One the host throws from twice is logged and owed, and made at the start of
// the next outermost lock, before it takes the lock again.
TEST_F(GuardsTest, AReleaseThatFailsTwiceIsLoggedOwedAndPaidAtTheNextLock) {
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 2, "LockFinish");
  EXPECT_NO_THROW({ HostLock lock; });
  EXPECT_TRUE(Logged("giving back a host resource"));
  EXPECT_TRUE(ReleasesOwed());
  { HostLock lock; }
  EXPECT_FALSE(ReleasesOwed()) << "the host audit at the end finds the lock balanced";
}

}  // namespace
