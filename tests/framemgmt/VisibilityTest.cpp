// Showing, hiding, hiding all and fitting the view to shown frames.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <vector>

#include "HostFixture.h"
#include "QXFrameMgmt.h"

namespace {

// Runs CQXFrameMgmt's visibility calls on frames a, b and c and reads the outcome from the host:
// frame positions, FramePos auxiliary items and the call trace. Hiding moves a frame to (-100,
// -100) and saves its rectangle as text; showing reads that text back. SetUp makes b active and
// records the drawing order, and TearDown checks both after each fixture test, so a test must
// leave them as they were. Tests that count calls clear the trace just before the call they
// measure.
class VisibilityTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // More than six decimals, so a position that went through the saved text can be told from an
    // untouched one.
    a = Add("A", 1.23456789, 2.3456789, 3.5, 2.25);
    b = Add("B", 2, 2, 2, 2);
    c = Add("C", 3, 3, 2, 2);
    ASSERT_TRUE(qvx::ActivateFrame(b));
    // Taken after the activation, so TearDown compares with the state the test body really starts
    // from.
    order = qvx::DrawingOrder();
  }
  void TearDown() override {
    EXPECT_EQ(qvx::ActiveFrame(), b) << "the user's active frame is given back";
    EXPECT_EQ(qvx::DrawingOrder(), order) << "visibility never reorders";
    HostFixture::TearDown();
  }
  // Compares the position only. Whether the frame is shown also depends on its size, so both
  // HiddenAt and IsFrameShown can be true for a very large frame.
  static bool HiddenAt(QvxUniqueID id) {
    const qvx::Frame f = Get(id);
    return f.x == -100.0 && f.y == -100.0;
  }

  QvxUniqueID a = 0, b = 0, c = 0;
  std::vector<QvxUniqueID> order;
};

TEST_F(VisibilityTest, HideThenShowGivesBackTheRectangleToSixDecimals) {
  CQXFrameMgmt mgmt;
  mgmt.HideFrame(a);
  EXPECT_TRUE(HiddenAt(a));
  EXPECT_EQ(Get(a).width, 3.5) << "hiding keeps the size";
  EXPECT_EQ(Get(a).height, 2.25);
  EXPECT_FALSE(mgmt.IsFrameShown(a));
  mgmt.ShowFrame(a);
  const qvx::Frame f = Get(a);
  // Half a unit of the sixth decimal: 1.23456789 is saved as 1.234568, about 1.1e-7 away. The
  // sizes 3.5 and 2.25 lose nothing in six decimals and are compared exactly.
  EXPECT_NEAR(f.x, 1.23456789, 5e-7);
  EXPECT_NEAR(f.y, 2.3456789, 5e-7);
  EXPECT_EQ(f.width, 3.5);
  EXPECT_EQ(f.height, 2.25);
  EXPECT_TRUE(mgmt.IsFrameShown(a));
}

TEST_F(VisibilityTest, HidingAHiddenFrameKeepsItsSavedRectangle) {
  CQXFrameMgmt mgmt;
  mgmt.HideFrame(a);
  const auto saved = Aux(a, "FramePos.X");
  // The frame now ends at (-46.5, -57.75), so it is still hidden. The second hide must bring it
  // back to -100 without saving -50 over the real position.
  ASSERT_TRUE(qvx::MoveFrame(a, -50, -60));  // still off the paper
  mgmt.HideFrame(a);
  EXPECT_TRUE(HiddenAt(a));
  EXPECT_EQ(Aux(a, "FramePos.X"), saved);
}

TEST_F(VisibilityTest, ShowingAShownFrameChangesNothing) {
  CQXFrameMgmt mgmt;
  // A saved rectangle unlike the present one, so a show that wrongly applied it would have to move
  // the frame.
  ASSERT_TRUE(mgmt.SetSavedRect(a, 5, 5, 1, 1));
  qvx::ClearTrace();
  mgmt.ShowFrame(a);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
}

TEST_F(VisibilityTest, ShowingAHiddenFrameWithoutSavedRectLeavesIt) {
  // Moved by the host and not by HideFrame, so no rectangle was saved.
  ASSERT_TRUE(qvx::MoveFrame(a, -100, -100));
  qvx::ClearTrace();
  CQXFrameMgmt().ShowFrame(a);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
  EXPECT_TRUE(HiddenAt(a));
}

// A saved item that holds no number (damaged by hand, or by a program that
// wrote it with a decimal comma) is no saved rectangle: the frame stays
// hidden rather than coming back at the paper's corner.
TEST_F(VisibilityTest, ShowingAHiddenFrameWhoseSavedItemIsNoNumberLeavesIt) {
  for (const char* text : {"abc", "1,5", ""}) {
    SCOPED_TRACE(text);
    CQXFrameMgmt mgmt;
    // From the second round on the frame is already hidden; the call must still succeed, and the
    // next line replaces the item damaged in the round before.
    ASSERT_TRUE(mgmt.HideFrame(a));
    SetAux(a, "FramePos.X", text);
    qvx::ClearTrace();
    mgmt.ShowFrame(a);
    EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
    EXPECT_TRUE(HiddenAt(a));
  }
}

TEST_F(VisibilityTest, HidingAMaximizedFrameRestoresItFirst) {
  CQXFrameMgmt mgmt;
  mgmt.MaximizeFrame(a);
  mgmt.HideFrame(a);
  EXPECT_TRUE(HiddenAt(a));
  EXPECT_NEAR(Get(a).width, 3.5, 5e-7) << "hidden with the restored size";
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.234568");
  mgmt.ShowFrame(a);
  EXPECT_NEAR(Get(a).x, 1.23456789, 5e-7);
  EXPECT_NEAR(Get(a).width, 3.5, 5e-7);
  EXPECT_FALSE(mgmt.IsFrameMaximized(a));
}

// At (-100, -100) a frame reaches the paper only when it is larger than 100
// in both directions; larger in one direction alone it is hidden.
TEST_F(VisibilityTest, AFrameLargerThanTheHidingOffsetStaysShown) {
  // The frame reaches from -100 to 20 across and to 0.5 down, just onto the paper. Frame a below
  // also reaches 20 across, but only -98 down.
  ASSERT_TRUE(qvx::ResizeFrame(c, 120, 100.5));
  CQXFrameMgmt mgmt;
  mgmt.HideFrame(c);
  EXPECT_TRUE(HiddenAt(c));
  EXPECT_TRUE(mgmt.IsFrameShown(c));

  ASSERT_TRUE(qvx::ResizeFrame(a, 120, 2));
  mgmt.HideFrame(a);
  EXPECT_FALSE(mgmt.IsFrameShown(a));
}

TEST_F(VisibilityTest, HideAllFramesHidesEveryFrameAndRemembersTheShownOnes) {
  CQXFrameMgmt mgmt;
  mgmt.MaximizeFrame(a);
  mgmt.HideFrame(c);
  // Three starting states meet here: a maximized, b plain, and c hidden but away from the hiding
  // place. HideAllFrames must move c to -100 and still keep its saved 3, not -40.
  ASSERT_TRUE(qvx::MoveFrame(c, -40, -40));
  const auto savedC = Aux(c, "FramePos.X");
  mgmt.HideAllFrames();
  for (QvxUniqueID id : {a, b, c}) EXPECT_TRUE(HiddenAt(id)) << id;
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.234568") << "the restored rectangle, not the maximized one";
  EXPECT_NEAR(Get(a).width, 3.5, 5e-7);
  EXPECT_EQ(Aux(b, "FramePos.X"), "2.000000");
  EXPECT_EQ(Aux(c, "FramePos.X"), savedC) << "an already hidden frame keeps its own";
  for (QvxUniqueID id : {c, b, a}) mgmt.ShowFrame(id);
  EXPECT_NEAR(Get(a).x, 1.23456789, 5e-7);
  EXPECT_EQ(Get(b).x, 2.0);
  EXPECT_EQ(Get(c).x, 3.0);
}

// A plain TEST, because the fixture would add three frames and expect b to be active at the end.
TEST(HideAllNoFrames, OnlyTheLockAndDrawingBrackets) {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
  qvx::ClearTrace();
  CQXFrameMgmt().HideAllFrames();
  EXPECT_EQ(qvx::TraceCount("FrameSetPosAndSize"), 0);
  EXPECT_EQ(qvx::TraceCount("AuxDataSetStrItem"), 0);
  EXPECT_EQ(qvx::TraceCount("LockStart"), 1);
  EXPECT_EQ(qvx::TraceCount("LockFinish"), 1);
  // One call suspends drawing and one resumes it; the audit below confirms that nothing is left
  // suspended or locked.
  EXPECT_EQ(qvx::TraceCount("DrawGraphics"), 2);
  const qvx::Audit audit = qvx::GetAudit();
  EXPECT_EQ(audit.locks, 0);
  EXPECT_EQ(audit.drawingSuspended, 0);
  EXPECT_TRUE(audit.errors.empty());
}

TEST_F(VisibilityTest, FitPicksTheShownFramesOfTheList) {
  ASSERT_TRUE(qvx::MoveFrame(b, -100, -100));
  const std::vector<QvxUniqueID> list{c, b, a};
  qvx::ClearTrace();
  CQXFrameMgmt().FitFramesToWorkArea(list.data(), 3);
  // Only c and a are picked, since b was moved off the paper.
  EXPECT_EQ(Calls("PickAddFrameByUniqueID"), 2);
  EXPECT_EQ(Calls("WorkViewFitSelectFrames"), 1);
  EXPECT_EQ(Calls("PleaseWait"), 2) << "inside a BusyScope";
  EXPECT_TRUE(qvx::PickedFrames().empty());
  EXPECT_EQ(Get(a).x, 1.23456789) << "frames do not move";
}

TEST_F(VisibilityTest, FitWithOnlyHiddenFramesStillAsksForTheFit) {
  // This pick must not survive the fit. The trace is cleared after it, so the count of 0 below
  // covers the fit alone.
  ASSERT_TRUE(QvxUtilPickAddFrameByUniqueID(true, c));  // picked before
  CQXFrameMgmt mgmt;
  mgmt.HideFrame(a);
  mgmt.HideFrame(b);
  const std::vector<QvxUniqueID> list{a, b};
  qvx::ClearTrace();
  mgmt.FitFramesToWorkArea(list.data(), 2);
  EXPECT_EQ(Calls("PickAddFrameByUniqueID"), 0);
  EXPECT_EQ(Calls("WorkViewFitSelectFrames"), 1);
  EXPECT_TRUE(qvx::PickedFrames().empty()) << "nothing stays picked";
}

}  // namespace
