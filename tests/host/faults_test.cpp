// Fault injection: refusals and exceptions thrown from inside host calls.
#include "host_test_support.h"

namespace {

using host_test::HostTest;

// Two frames exist before each test, with B in front and active, so calls on the active frame act
// on ids_[1]. Armed faults live in the host, not in this object; the ResetHost in the base SetUp
// and TearDown keeps one test's fault out of the next.
class FaultTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    ids_ = MakeFrames({"A", "B"});
  }
  std::vector<QvxUniqueID> ids_;
};

TEST_F(FaultTest, AuxWriteRefusedWritesNothing) {
  // With no count given, the refusal holds for both writes below and lasts until ClearFaults.
  qvx::InjectFault(qvx::Fault::AuxWriteRefused);
  EXPECT_FALSE(QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), "Category", "X", true));
  EXPECT_FALSE(QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), "Category", "X", true));
  EXPECT_TRUE(qvx::FindFrame(ids_[1])->aux.empty());
  qvx::ClearFaults();
  EXPECT_TRUE(QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), "Category", "X", true));
}

TEST_F(FaultTest, TimesAndAfterCountMatchingCalls) {
  // The first write passes, the next two are refused, then writes pass again:
  // how the add-on's "stop at the first failed write" is shown.
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 2, {}, 1);
  QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
  std::vector<bool> results;
  for (const char* name : {"FramePos.X", "FramePos.Y", "FramePos.Width", "FramePos.Height"})
    results.push_back(QvxUtilAuxDataSetStrItem(ref, name, "1.000000", true));
  // Y and Width are the refused pair, so the frame ends with X and Height: two items that do not
  // make a whole position.
  EXPECT_EQ(results, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(qvx::FindFrame(ids_[1])->aux.size(), 2u);
}

TEST_F(FaultTest, LinkPlotTypeDeleteAndStringFaultsChangeNothing) {
  qvx::InjectFault(qvx::Fault::LinkGroupChangeRefused, 1);
  qvx::InjectFault(qvx::Fault::PlotTypeChangeRefused, 1);
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1);
  qvx::InjectFault(qvx::Fault::StringAllocFails, 1);
  // This setter reports success as 0, unlike the bool calls beside it, so a refusal is any nonzero
  // result.
  EXPECT_NE(QvxUtilLinkingSetValue("BETWEENFRAMES", "LINKGROUP", 2), 0);
  EXPECT_FALSE(QvxUtilFrameSetPlotType(QvxPlotType_3D));
  EXPECT_FALSE(QvxUtilFrameDeleteActive());
  EXPECT_EQ(QvxUtilStringAlloc(10, "x"), nullptr);
  auto frame = *qvx::FindFrame(ids_[1]);
  EXPECT_EQ(frame.linkGroup, 1);
  EXPECT_EQ(frame.plotType, QvxPlotType_XY);
  EXPECT_EQ(qvx::Frames().size(), 2u);
  // Each was armed once: the second attempts succeed.
  EXPECT_EQ(QvxUtilLinkingSetValue("BETWEENFRAMES", "LINKGROUP", 2), 0);
  EXPECT_TRUE(QvxUtilFrameSetPlotType(QvxPlotType_3D));
  char* text = QvxUtilStringAlloc(10, "x");
  EXPECT_NE(text, nullptr);
  QvxUtilStringDealloc(&text);
  EXPECT_TRUE(QvxUtilFrameDeleteActive());
}

TEST_F(FaultTest, ThrowFromCallThrowsFromTheNamedOperationOnly) {
  // Times 1 and after 1: the first push passes, the second throws, and the third passes because
  // the fault is used up.
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FramePushTop", 1);
  auto order = qvx::DrawingOrder();
  EXPECT_TRUE(QvxUtilFrameActivateTop());
  EXPECT_NO_THROW(QvxUtilFramePushTop());  // `after` lets the first pass
  // The permitted push may have changed the order, so it is read again; the trace is cleared to
  // hold the throwing call alone.
  order = qvx::DrawingOrder();
  qvx::ClearTrace();
  EXPECT_THROW(QvxUtilFramePushTop(), qvx::InjectedFault);
  EXPECT_EQ(qvx::DrawingOrder(), order) << "the throwing call changed nothing";
  auto trace = qvx::Trace();
  // A call is traced even when it throws, so the trace shows attempts, not successes.
  ASSERT_EQ(trace.size(), 1u);
  EXPECT_EQ(trace[0].op, "FramePushTop");
  EXPECT_NO_THROW(QvxUtilFramePushTop());
}

TEST_F(FaultTest, ThrowFromCallLeavesCountersBalancedForTheCallerToUnwind) {
  // A count of -1 sets no limit: the call after the try block throws as well, until ClearFaults.
  qvx::InjectFault(qvx::Fault::ThrowFromCall, -1, "FrameSetPosAndSize");
  // What an add-on's guards do: finish what they started while unwinding.
  try {
    QvxUtilLockStart(addOn_);
    // Created after the lock is taken, so its destructor runs during unwinding, before the handler
    // is entered. That is why the audit finds 0 locks.
    struct Finish {
      QvxAddOnID addOn;
      ~Finish() { QvxUtilLockFinish(addOn); }
    } finish{addOn_};
    QvxUtilFrameSetPosAndSize(1, 1, 1, 1);
    FAIL() << "no exception";
  } catch (const qvx::InjectedFault& fault) {
    EXPECT_STREQ(fault.what(), "injected host fault");
  }
  EXPECT_EQ(qvx::GetAudit().locks, 0);
  EXPECT_THROW(QvxUtilFrameSetPosAndSize(1, 1, 1, 1), qvx::InjectedFault);
  qvx::ClearFaults();
  EXPECT_TRUE(QvxUtilFrameSetPosAndSize(1, 1, 1, 1));
}

// The int's address travels inside the callback parameter, so the counter must outlive the queued
// call.
void CountIdle(QvxArbParam counter) { ++*reinterpret_cast<int*>(counter); }

TEST_F(FaultTest, IdleQueueRefusedQueuesNothing) {
  int runs = 0;
  qvx::RunIdle();  // the frames' redraw
  qvx::InjectFault(qvx::Fault::IdleQueueRefused, 1);
  EXPECT_FALSE(QvxUtilOnIdleQueueAddCallback(&CountIdle, reinterpret_cast<QvxArbParam>(&runs)));
  EXPECT_FALSE(qvx::IdleWorkPending());
  qvx::RunIdle();
  EXPECT_EQ(runs, 0);
  // Armed once: the next queueing is taken.
  EXPECT_TRUE(QvxUtilOnIdleQueueAddCallback(&CountIdle, reinterpret_cast<QvxArbParam>(&runs)));
  qvx::RunIdle();
  EXPECT_EQ(runs, 1);
}

TEST_F(FaultTest, ThrowFromAnUnknownOperationIsRefused) {
  // Operation names carry no QvxUtil prefix, so this one is unknown, and so is the empty name.
  // Each refusal adds a log line, which gives the 2 below.
  EXPECT_FALSE(qvx::InjectFault(qvx::Fault::ThrowFromCall, -1, "QvxUtilFramePushTop"));
  EXPECT_FALSE(qvx::InjectFault(qvx::Fault::ThrowFromCall, -1, ""));
  EXPECT_NO_THROW(QvxUtilFramePushTop());
  EXPECT_EQ(qvx::LogLines().size(), 2u);
}

TEST_F(FaultTest, OtherFaultsIgnoreTheOperationName) {
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1, "Whatever");
  EXPECT_FALSE(QvxUtilFrameDeleteActive());
}

TEST_F(FaultTest, ResetClearsFaults) {
  qvx::InjectFault(qvx::Fault::StringAllocFails);
  qvx::ResetHost();
  char* text = QvxUtilStringAlloc(1, "x");
  EXPECT_NE(text, nullptr);
  QvxUtilStringDealloc(&text);
}

}  // namespace
