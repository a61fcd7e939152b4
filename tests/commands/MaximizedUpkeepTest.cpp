// The upkeep before every redraw: shown frames flagged maximized are fitted to
// the work area again, nothing else moves, and what it costs, against the
// real host library.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "MaximizedUpkeep.h"
#include "QXFrameMgmt.h"
#include "support/HostFixture.h"

namespace {

using Ids = std::vector<QvxUniqueID>;
using Lines = std::vector<std::string>;

class MaximizedUpkeepTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A", 6, 5, 3, 2);
    b = Add("B", 2, 2, 2, 2);
    c = Add("C", 3, 3, 2, 1);
    ASSERT_TRUE(qvx::ActivateFrame(b));
    ASSERT_EQ(commands::MaximizeFrame(a).message, "");
    order = qvx::DrawingOrder();
    qvx::ClearTrace();
  }
  void TearDown() override {
    EXPECT_EQ(qvx::ActiveFrame(), b) << "the user's frame stays active";
    EXPECT_EQ(qvx::DrawingOrder(), order) << "the upkeep never reorders";
    HostFixture::TearDown();
  }
  static std::string Maximized() {
    HostLock lock;
    const Rect m = CQXFrameMgmt::GetMaximizedRect(lock).value();
    return Text(m.x) + " " + Text(m.y) + " " + Text(m.width) + " " + Text(m.height);
  }
  // One redraw's upkeep, its host calls counted.
  long long Run() {
    qvx::ClearTrace();
    upkeep.Run();
    return qvx::TotalCalls();
  }

  commands::MaximizedUpkeep upkeep;
  QvxUniqueID a = 0, b = 0, c = 0;
  Ids order;
};

TEST_F(MaximizedUpkeepTest, AMaximizedFrameStaysFittedToTheWorkArea) {
  Run();
  EXPECT_EQ(Writes(), Lines{}) << "fitted already: nothing to write";
  ASSERT_TRUE(qvx::SetWorkAreaSize(640, 480));
  Run();
  EXPECT_EQ(Writes(), Lines{"rect " + Maximized()});
  ASSERT_TRUE(qvx::MoveFrame(a, 1, 1));  // the user moved it
  Run();
  EXPECT_EQ(RectOf(a), Maximized());
  EXPECT_EQ(RectOf(b), "2 2 2 2");
  EXPECT_EQ(RectOf(c), "3 3 2 1");
}

// A frame hidden while flagged maximized (a layout file, or a write of the
// flag by the host) stays hidden: only Show or Maximize brings it back.
TEST_F(MaximizedUpkeepTest, AFlaggedFrameThatIsHiddenStaysHidden) {
  ASSERT_TRUE(qvx::MoveFrame(a, -100, -100));
  const std::string hidden = RectOf(a);
  SetAux(c, "FramePos.IsMaximized", "TRUE");
  ASSERT_TRUE(qvx::MoveFrame(c, 20, 3));
  upkeep.Invalidate();
  Run();
  EXPECT_EQ(Writes(), Lines{});
  EXPECT_EQ(RectOf(a), hidden);
  EXPECT_EQ(RectOf(c), "20 3 2 1");
  ASSERT_EQ(commands::ShowFrames(Ids{c}).message, "");
  EXPECT_EQ(RectOf(c), "20 3 2 1") << "no way back: it stays where it is";
  ASSERT_EQ(commands::MaximizeFrame(c).message, "");
  Run();
  EXPECT_EQ(RectOf(c), Maximized());
}

// The flags are read with one walk, the first time and after Invalidate (the
// add-on calls it when frames are created or deleted, or items change); in
// between a redraw costs host calls in proportion to the flagged frames, and
// reads a frame's flag again before it fits it.
TEST_F(MaximizedUpkeepTest, TheFlagsAreReadAgainOnlyAfterInvalidate) {
  Run();
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 1);
  const long long steady = Run();
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 0);
  EXPECT_EQ(Calls("FramePushTop"), 0);
  // Flagged since the list was read: not kept fitted until Invalidate.
  SetAux(b, "FramePos.IsMaximized", "TRUE");
  EXPECT_EQ(Run(), steady);
  EXPECT_EQ(RectOf(b), "2 2 2 2");
  upkeep.Invalidate();
  Run();
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 1);
  EXPECT_EQ(RectOf(b), Maximized());
  // Unflagged since: its flag is read again, and it stays where it is.
  SetAux(b, "FramePos.IsMaximized", "FALSE");
  ASSERT_TRUE(qvx::MoveFrame(b, 2, 2));
  const std::string moved = RectOf(b);
  Run();
  EXPECT_EQ(RectOf(b), moved);
  // Deleted since: passed over.
  ASSERT_TRUE(qvx::MoveFrame(a, 1, 1));
  ASSERT_TRUE(qvx::DeleteFrame(a));
  order = {b, c};
  Run();
  EXPECT_EQ(Writes(), Lines{});
}

TEST_F(MaximizedUpkeepTest, AWorkAreaWithNoRoomMovesNothing) {
  ASSERT_TRUE(qvx::SetWorkAreaSize(2, 2));
  Run();
  EXPECT_EQ(Writes(), Lines{});
}

// What the host saw: no state change when nothing was fitted.
TEST_F(MaximizedUpkeepTest, ARedrawWithNothingToFitReportsNoChange) {
  upkeep.Run();
  std::vector<int> changes;
  qvx::SetStateChangeObserver([&changes](int code) { changes.push_back(code); });
  upkeep.Run();
  upkeep.Invalidate();
  upkeep.Run();
  qvx::SetStateChangeObserver(nullptr);
  EXPECT_EQ(changes, std::vector<int>{});
}

// With nothing maximized a redraw costs the same at any size of the layout;
// with frames maximized, a constant number of calls for each.
TEST(MaximizedUpkeepHostCalls, GrowWithTheMaximizedFramesOnly) {
  const auto calls = [](int frames, int maximized) {
    ResetTestHost();
    for (int i = 0; i < frames; ++i) {
      qvx::Frame frame;
      frame.name = "F";
      frame.x = frame.y = 1;
      if (i < maximized) frame.aux = {{"FramePos.IsMaximized", "TRUE"}};
      qvx::AddFrame(frame);
    }
    commands::MaximizedUpkeep upkeep;
    upkeep.Run();  // reads the flags, fits them
    qvx::ClearTrace();
    upkeep.Run();
    return qvx::TotalCalls();
  };
  EXPECT_EQ(calls(100, 0), calls(1000, 0));
  EXPECT_EQ(calls(100, 10), calls(1000, 10));
  const long long ten = calls(400, 10);
  EXPECT_EQ(calls(400, 30) - ten, 2 * (calls(400, 20) - ten));
}

}  // namespace
