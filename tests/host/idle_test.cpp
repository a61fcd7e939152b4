// Idle processing: the redraw with its pre-draw callbacks, then the idle queue.
#include "host_test_support.h"

#include <stdexcept>

namespace {

using host_test::HostTest;
using Events = std::vector<std::string>;

// One log takes the entries of the callbacks and of the redraw handler, so their order relative to
// each other can be compared. It is static because plain callback functions cannot reach the
// fixture.
Events& Log() {
  static Events events;
  return events;
}

bool PreDraw(QvxArbParam data) {
  Log().push_back("predraw " + std::to_string(data));
  return true;
}

void Idle(QvxArbParam data) { Log().push_back("idle " + std::to_string(data)); }

// Queues another idle callback while the queue runs: it must wait.
void IdleThatQueues(QvxArbParam data) {
  // The follow-up gets data + 100, so a 1 logs "idle 1" in this run and "idle 101" in the next.
  Log().push_back("idle " + std::to_string(data));
  QvxUtilOnIdleQueueAddCallback(&Idle, data + 100);
}

// Changes a frame before the redraw, as the add-on's maximize upkeep does.
bool PreDrawThatMoves(QvxArbParam) {
  Log().push_back("predraw moves");
  QvxUtilFrameSetPosAndSize(0.5, 0.5, 4, 4);
  return true;
}

void IdleThatThrows(QvxArbParam) { throw std::runtime_error("boom"); }

// New frames leave a redraw due. SetUp runs idle once to use it up and then empties the log;
// without that, the first RunIdle of a test would log a redraw the test did not cause.
class IdleTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    Log().clear();
    MakeFrames({"A", "B"});
    qvx::SetRedrawHandler([] { Log().push_back("redraw"); });
    qvx::RunIdle();  // the frames just made are drawn
    Log().clear();
  }
};

TEST_F(IdleTest, PreDrawThenRedrawThenTheQueuedCallbacks) {
  ASSERT_TRUE(QvxUtilEventAddPreDrawCallback(&PreDraw, 1));
  ASSERT_TRUE(QvxUtilEventAddPreDrawCallback(&PreDraw, 2));
  ASSERT_TRUE(QvxUtilOnIdleQueueAddCallback(&Idle, 7));
  ASSERT_TRUE(QvxUtilOnIdleQueueAddCallback(&Idle, 8));
  // This change is what makes a redraw due. Without one the pre-draw callbacks stay silent too.
  QvxUtilFrameSetPosAndSize(1, 1, 2, 2);
  EXPECT_TRUE(qvx::IdleWorkPending());
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"predraw 1", "predraw 2", "redraw", "idle 7", "idle 8"}));
  Log().clear();
  qvx::RunIdle();
  EXPECT_TRUE(Log().empty()) << "each queued callback runs once, and nothing changed";
  EXPECT_FALSE(qvx::IdleWorkPending());
}

TEST_F(IdleTest, NothingVisibleChangedMeansNoRedraw) {
  ASSERT_TRUE(QvxUtilEventAddPreDrawCallback(&PreDraw, 1));
  // Item data is not drawn, so this write makes no redraw due, while the queued callback still
  // runs.
  QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), "Category", "Flow", true);
  QvxUtilOnIdleQueueAddCallback(&Idle, 1);
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"idle 1"}));
}

TEST_F(IdleTest, WhileDrawingIsSuspendedTheRedrawWaits) {
  ASSERT_TRUE(QvxUtilEventAddPreDrawCallback(&PreDraw, 1));
  // Suspending holds back the redraw together with its pre-draw callback, but not the idle queue.
  // The change stays pending until drawing is switched on again.
  QvxUtilDrawGraphics(false);
  QvxUtilFrameSetPosAndSize(1, 1, 2, 2);
  QvxUtilOnIdleQueueAddCallback(&Idle, 1);
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"idle 1"}));
  EXPECT_TRUE(qvx::RedrawPending());
  Log().clear();
  QvxUtilDrawGraphics(true);
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"predraw 1", "redraw"}));
}

TEST_F(IdleTest, CallbacksQueuedDuringIdleWaitForTheNextIdle) {
  QvxUtilOnIdleQueueAddCallback(&IdleThatQueues, 1);
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"idle 1"}));
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"idle 1", "idle 101"}));
}

TEST_F(IdleTest, WhatThePreDrawCallbacksChangeIsPartOfThisRedraw) {
  QvxUtilEventAddPreDrawCallback(&PreDrawThatMoves, 0);
  QvxUtilFrameSetPosAndSize(1, 1, 2, 2);
  // The second run is the real check: had the callback's own move made another redraw due, both
  // entries would appear twice.
  qvx::RunIdle();
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"predraw moves", "redraw"}));
  EXPECT_EQ(qvx::FindFrame(qvx::ActiveFrame())->width, 4);
}

TEST_F(IdleTest, AnExceptionFromAnIdleCallbackIsLoggedAndTheOthersStillRun) {
  // The throwing callback is queued first, so the other one runs only if the host goes on after
  // the exception.
  QvxUtilOnIdleQueueAddCallback(&IdleThatThrows, 0);
  QvxUtilOnIdleQueueAddCallback(&Idle, 2);
  qvx::RunIdle();
  EXPECT_EQ(Log(), (Events{"idle 2"}));
  auto lines = qvx::LogLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("boom"), std::string::npos);
}

TEST_F(IdleTest, NullCallbacksAreRefused) {
  EXPECT_FALSE(QvxUtilOnIdleQueueAddCallback(nullptr, 0));
  EXPECT_FALSE(QvxUtilEventAddPreDrawCallback(nullptr, 0));
  // Neither null was stored, so a later RunIdle has no null to call.
  EXPECT_EQ(qvx::PreDrawCallbackCount(), 0);
  EXPECT_FALSE(qvx::IdleWorkPending());
}

}  // namespace
