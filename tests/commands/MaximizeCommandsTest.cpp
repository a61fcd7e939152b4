// Maximize and Restore as plans over one frame, against the real host
// library: the way back saved first, the flag that keeps the frame fitted,
// writes left out when nothing changes, and what a refusal leaves.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <utility>
#include <vector>

#include "Commands.h"
#include "MaximizedUpkeep.h"
#include "Messages.h"
#include "QXFrameMgmt.h"
#include "support/HostFixture.h"

namespace {

using commands::Subject;
using Ids = std::vector<QvxUniqueID>;
using Lines = std::vector<std::string>;

class MaximizeCommandsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A", 6, 5, 3, 2);
    b = Add("B", 2, 2, 2, 2);
    ASSERT_TRUE(qvx::ActivateFrame(b));  // the user's frame, given back by every command
    qvx::ClearTrace();
  }
  void TearDown() override {
    EXPECT_EQ(qvx::ActiveFrame(), b);
    EXPECT_EQ(qvx::DrawingOrder(), (Ids{a, b}));
    HostFixture::TearDown();
  }

  // The maximized rectangle as the host converts it now, as "x y w h".
  static std::string Maximized() {
    HostLock lock;
    const Rect m = CQXFrameMgmt::GetMaximizedRect(lock).value();
    return Text(m.x) + " " + Text(m.y) + " " + Text(m.width) + " " + Text(m.height);
  }
  static std::string Kept(QvxUniqueID id) {
    std::string text = RectOf(id);
    for (const char* item : {"FramePos.X", "FramePos.Y", "FramePos.Width", "FramePos.Height",
                             "FramePos.IsMaximized"}) {
      text += " " + Aux(id, item).value_or("-");
    }
    return text;
  }
  // The redraw's upkeep, with the flags read afresh.
  static void Redraw() {
    commands::MaximizedUpkeep upkeep;
    upkeep.Run();
  }

  QvxUniqueID a = 0, b = 0;
};

TEST_F(MaximizeCommandsTest, MaximizeSavesTheWayBackThenFitsAndFlags) {
  EXPECT_EQ(commands::MaximizeFrame(a).message, "");
  EXPECT_EQ(Writes(), (Lines{"FramePos.X=6.000000", "FramePos.Y=5.000000", "FramePos.Width=3.000000",
                             "FramePos.Height=2.000000", "rect " + Maximized(),
                             "FramePos.IsMaximized=TRUE"}));
  EXPECT_EQ(RectOf(a), Maximized());
}

TEST_F(MaximizeCommandsTest, MaximizeTwiceWritesNothingTheSecondTime) {
  commands::MaximizeFrame(a);
  qvx::ClearTrace();
  EXPECT_EQ(commands::MaximizeFrame(a).message, "");
  EXPECT_EQ(Writes(), Lines{});
}

TEST_F(MaximizeCommandsTest, MaximizeFollowsAResizedWorkArea) {
  commands::MaximizeFrame(a);
  ASSERT_TRUE(qvx::SetWorkAreaSize(640, 480));
  qvx::ClearTrace();
  commands::MaximizeFrame(a);
  EXPECT_EQ(Writes(), Lines{"rect " + Maximized()}) << "the flag and the way back stay";
}

// Already at the maximized rectangle but not flagged: it stays unflagged,
// and nothing moves.
TEST_F(MaximizeCommandsTest, AFrameAlreadyFittedStaysUnflagged) {
  HostLock lock;
  const Rect m = CQXFrameMgmt::GetMaximizedRect(lock).value();
  ASSERT_TRUE(qvx::MoveFrame(a, m.x, m.y));
  ASSERT_TRUE(qvx::ResizeFrame(a, m.width, m.height));
  qvx::ClearTrace();
  commands::MaximizeFrame(a);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
}

// A hidden frame keeps the way back of its hiding: Restore shows it where it
// stood before it was hidden.
TEST_F(MaximizeCommandsTest, AHiddenFrameMaximizedAndRestoredIsBackWhereItStood) {
  commands::HideFrames(Ids{a}, Subject::Frame);
  qvx::ClearTrace();
  commands::MaximizeFrame(a);
  EXPECT_EQ(Writes(), (Lines{"rect " + Maximized(), "FramePos.IsMaximized=TRUE"}));
  EXPECT_EQ(commands::RestoreFrame(a).message, "");
  EXPECT_EQ(Kept(a), "6 5 3 2 6.000000 5.000000 3.000000 2.000000 FALSE");
}

// Moved off the paper in the host, the frame had no way back: Maximize saves
// where it stood, so Restore brings it back there, and the redraw leaves it.
TEST_F(MaximizeCommandsTest, AFrameMovedOffThePaperComesBackWhereItStood) {
  ASSERT_TRUE(qvx::MoveFrame(a, 20, 3));
  commands::MaximizeFrame(a);
  EXPECT_EQ(Kept(a), Maximized() + " 20.000000 3.000000 3.000000 2.000000 TRUE");
  commands::RestoreFrame(a);
  Redraw();
  EXPECT_EQ(Kept(a), "20 3 3 2 20.000000 3.000000 3.000000 2.000000 FALSE");
}

TEST_F(MaximizeCommandsTest, RestoreGivesBackTheSavedRectangleToSixDecimals) {
  ASSERT_TRUE(qvx::MoveFrame(a, 1.23456789, 2.3456789));
  commands::MaximizeFrame(a);
  qvx::ClearTrace();
  commands::RestoreFrame(a);
  EXPECT_EQ(Writes(), (Lines{"rect 1.234568 2.345679 3 2", "FramePos.IsMaximized=FALSE"}));
}

TEST_F(MaximizeCommandsTest, RestoreOfAFrameNotMaximizedWritesNothing) {
  SetAux(a, "FramePos.IsMaximized", "no");
  qvx::ClearTrace();
  EXPECT_EQ(commands::RestoreFrame(a).message, "");
  EXPECT_EQ(Writes(), Lines{});
}

// A flagged frame with no usable rectangle to go back to (a layout saved that
// way, or items the host cannot size a frame with): Restore still ends the
// maximized state, so the redraw no longer pins the frame, which stays where
// it is for the user to move.
TEST_F(MaximizeCommandsTest, RestoreWithoutAUsableWayBackStillEndsTheMaximizedState) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> items;
  };
  const Case cases[] = {
      {"none", {}},
      {"incomplete", {{"FramePos.X", "5"}, {"FramePos.Y", "5"}}},
      {"noWidth",
       {{"FramePos.X", "5"}, {"FramePos.Y", "5"}, {"FramePos.Width", "abc"}, {"FramePos.Height", "1"}}},
      {"negativeHeight",
       {{"FramePos.X", "5"}, {"FramePos.Y", "5"}, {"FramePos.Width", "1"}, {"FramePos.Height", "-2"}}},
      {"infinite",
       {{"FramePos.X", "1e999"}, {"FramePos.Y", "5"}, {"FramePos.Width", "1"}, {"FramePos.Height", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QvxUniqueID id = Add(c.name, 1.25, 1.5, 3.125, 2.0625);
    SetAux(id, "FramePos.IsMaximized", "TRUE");
    for (const auto& [item, text] : c.items) SetAux(id, item, text);
    ASSERT_TRUE(qvx::ActivateFrame(b));
    EXPECT_EQ(commands::RestoreFrame(id).message, "");
    EXPECT_EQ(Aux(id, "FramePos.IsMaximized"), "FALSE");
    EXPECT_EQ(RectOf(id), "1.25 1.5 3.125 2.0625");
    // Hidden instead, it is hidden at the size it has.
    SetAux(id, "FramePos.IsMaximized", "TRUE");
    EXPECT_EQ(commands::HideFrames(Ids{id}, Subject::Frame).message, "");
    EXPECT_EQ(RectOf(id), "-100 -100 3.125 2.0625");
    EXPECT_EQ(Aux(id, "FramePos.IsMaximized"), "FALSE");
    ASSERT_TRUE(qvx::DeleteFrame(id));
  }
}

// A work area that gives no maximized rectangle of positive size: nothing is
// written, and the user is told why.
TEST_F(MaximizeCommandsTest, AWorkAreaWithNoRoomIsTold) {
  for (const auto& [width, height] : {std::pair{2, 600}, std::pair{1, 1}, std::pair{800, 2}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ASSERT_TRUE(qvx::SetWorkAreaSize(width, height));
    qvx::ClearTrace();
    EXPECT_EQ(commands::MaximizeFrame(a).message, Message::NoRoomToMaximize);
    EXPECT_EQ(Writes(), Lines{});
    EXPECT_EQ(Kept(a), "6 5 3 2 - - - - -");
  }
}

TEST_F(MaximizeCommandsTest, AFrameThatIsGoneIsLeftAlone) {
  EXPECT_EQ(commands::MaximizeFrame(kUnknownFrame).message, "");
  EXPECT_EQ(commands::RestoreFrame(kUnknownFrame).message, "");
  EXPECT_EQ(Writes(), Lines{});
  EXPECT_EQ(Kept(b), "2 2 2 2 - - - - -");
}

// ---- Refusals ----------------------------------------------------------------

struct RefusalCase {
  const char* name;
  int after;  // auxiliary writes that pass: 0 to 3 the way back, 4 the flag
  int times;  // then refused (-1: all that follow)
  bool hadWayBack;
};

class RefusedMaximizeTest : public MaximizeCommandsTest,
                            public ::testing::WithParamInterface<RefusalCase> {};

// A frame at (5, 4, 4, 3) with an old way back of 2 x 2 once came back from
// maximized at (5, 4, 2, 2) when its Width write was refused. Whatever write
// is refused, the frame stays where it stands, unflagged, with the way back
// it had, and the user is told.
TEST_P(RefusedMaximizeTest, TheFrameStaysWhereItStands) {
  const RefusalCase& c = GetParam();
  ASSERT_TRUE(qvx::MoveFrame(a, 5, 4));
  ASSERT_TRUE(qvx::ResizeFrame(a, 4, 3));
  if (c.hadWayBack) {
    SetAux(a, "FramePos.X", "1.500000");
    SetAux(a, "FramePos.Y", "1.250000");
    SetAux(a, "FramePos.Width", "2.000000");
    SetAux(a, "FramePos.Height", "2.000000");
  }
  const std::string before = Kept(a);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, c.times, {}, c.after);
  EXPECT_EQ(commands::MaximizeFrame(a).message, Message::FrameNotMaximized);
  qvx::ClearFaults();
  EXPECT_EQ(RectOf(a), "5 4 4 3");
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
  if (c.hadWayBack) {
    EXPECT_EQ(Kept(a), before);
  }
  Redraw();
  EXPECT_EQ(RectOf(a), "5 4 4 3") << "not flagged, the redraw leaves it";
}

INSTANTIATE_TEST_SUITE_P(Writes, RefusedMaximizeTest,
                         ::testing::Values(RefusalCase{"everyWriteNone", 0, -1, false},
                                           RefusalCase{"everyWriteOld", 0, -1, true},
                                           RefusalCase{"widthOld", 2, 1, true},
                                           RefusalCase{"heightNone", 3, 1, false},
                                           RefusalCase{"flagOld", 4, 1, true},
                                           RefusalCase{"flagNone", 4, 1, false}),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return info.param.name;
                         });

// Restored but still flagged, the frame would be maximized again at the next
// redraw: it stays maximized, and so does a Hide, which must not save the
// maximized rectangle over the way back.
TEST_F(MaximizeCommandsTest, RestoreWithTheFlagRefusedStaysMaximized) {
  commands::MaximizeFrame(a);
  const std::string maximized = Kept(a);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, -1);
  EXPECT_EQ(commands::RestoreFrame(a).message, Message::FrameNotRestored);
  EXPECT_EQ(Kept(a), maximized);
  EXPECT_EQ(commands::HideFrames(Ids{a}, Subject::Frame).message, Message::FrameNotHidden);
  EXPECT_EQ(Kept(a), maximized);
  qvx::ClearFaults();
  EXPECT_EQ(commands::RestoreFrame(a).message, "");
  EXPECT_EQ(RectOf(a), "6 5 3 2");
  EXPECT_TRUE(Logged("Varnel: saving the maximized state of frame \"A\" failed"));
}

}  // namespace
