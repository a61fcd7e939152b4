// A host call that gives a resource back and throws: made once more, and when
// it fails again owed and made at the add-on's next lock, so the host's count
// does not stay open for the rest of the session. The tree follows the layout
// again once it is paid; while the host keeps refusing, the user is told once.
#include "AddOnFixture.h"

#include <string>

namespace {

constexpr const char* kKeeps =
    "Quorvix did not take back a resource of the add-on after a failure, so the layout may not "
    "be redrawn and the frame tree may not follow it. Saving the layout and restarting Quorvix "
    "mends it.";

class OwedReleaseTest : public AddOnFixture {
 protected:
  void SetUp() override {
    AddOnFixture::SetUp();
    AddFrame("A");
    AddFrame("B");
    CallEntry();
    ASSERT_TRUE(OpenDialog());
    RunIdle();
  }

  int Told() const {
    int told = 0;
    for (const auto& request : responder.Requests()) told += request.text == kKeeps;
    return told;
  }

  // A refresh of the tree (one lock, one drawing bracket) with the fault armed.
  void RefreshWithFault(const char* op, int times, int after = 0) {
    const std::optional<qvx::Frame> b = qvx::FindFrameByName("B");
    ASSERT_TRUE(b.has_value());
    qvx::InjectFault(qvx::Fault::ThrowFromCall, times, op, after);
    qvx::MoveFrame(b->id, 2, 2);
    RunIdle();
  }

  // Pumps messages until nothing is owed any more (the recovery's timer
  // fires), for at most five seconds.
  void AwaitRecovery() {
    for (int waited = 0; waited < 5000 && qvx::GetAudit().locks != 0; waited += 20) {
      ::Sleep(20);
      Pump();
    }
    RunIdle();
  }

  // The tree follows a rename made in the host.
  bool TreeFollows(const std::string& name) {
    const std::optional<qvx::Frame> a = qvx::FindFrameByName("A");
    if (!a) return false;
    EXPECT_TRUE(qvx::RenameFrame(a->id, name));
    RunIdle();
    return Item({"All Frames", name}) != nullptr;
  }
};

// One throw: the second try takes; nothing is owed, nothing is told.
TEST_F(OwedReleaseTest, AReleaseThatFailsOnceIsMadeAgainAtOnce) {
  RefreshWithFault("LockFinish", 1);
  EXPECT_EQ(qvx::GetAudit().locks, 0);
  qvx::ClearFaults();
  RunIdle();
  EXPECT_EQ(Told(), 0);
  EXPECT_TRUE(TreeFollows("A2"));
  ExpectHostBalanced();
}

// Two throws in a row: owed, and made at the next lock of the add-on (the
// recovery queued for the next idle moment takes one); the tree then follows.
TEST_F(OwedReleaseTest, AnOwedLockFinishIsMadeAtTheNextIdleMoment) {
  RefreshWithFault("LockFinish", 2);
  qvx::ClearFaults();
  AwaitRecovery();
  EXPECT_EQ(qvx::GetAudit().locks, 0);
  EXPECT_EQ(Told(), 0);
  EXPECT_TRUE(TreeFollows("A2"));
  ExpectHostBalanced();
}

// The same for drawing: a suspension left open would stop every redraw. The
// first call of the bracket suspends; its resume fails twice.
TEST_F(OwedReleaseTest, AnOwedDrawingResumeIsMadeAtTheNextIdleMoment) {
  RefreshWithFault("DrawGraphics", 2, 1);
  qvx::ClearFaults();
  AwaitRecovery();
  EXPECT_FALSE(qvx::DrawingSuspended());
  EXPECT_EQ(Told(), 0);
  ExpectHostBalanced();
}

// A host that keeps refusing: the tree is rebuilt from what the host has, the
// user is told once, and the add-on keeps asking; once the host takes the
// lock back, the state changes it held back arrive and the tree follows.
TEST_F(OwedReleaseTest, AHostThatKeepsTheLockIsToldOnceAndAskedAgain) {
  RefreshWithFault("LockFinish", -1);
  for (int waited = 0; waited < 5000 && Told() == 0; waited += 20) {
    ::Sleep(20);
    Pump();
  }
  EXPECT_GT(qvx::GetAudit().locks, 0);
  EXPECT_EQ(Told(), 1);
  // The rename is held back while the host keeps the lock.
  const std::optional<qvx::Frame> a = qvx::FindFrameByName("A");
  ASSERT_TRUE(a.has_value());
  ASSERT_TRUE(qvx::RenameFrame(a->id, "A3"));
  qvx::ClearFaults();
  AwaitRecovery();
  EXPECT_NE(Item({"All Frames", "A3"}), nullptr) << "the tree follows again";
  EXPECT_EQ(qvx::GetAudit().locks, 0);
  EXPECT_EQ(Told(), 1);
  ExpectHostBalanced();
}

}  // namespace
