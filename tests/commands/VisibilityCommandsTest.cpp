// Show Only, Show, Hide and Fit as plans over frame lists, against the real
// host library: what each writes, in which order, what a refusal leaves, and
// what the user is told.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "Messages.h"
#include "QXFrameMgmt.h"
#include "support/HostFixture.h"

namespace {

using commands::Subject;
using Ids = std::vector<QvxUniqueID>;
using Lines = std::vector<std::string>;

// Frames A (back) to D (front), each at a rectangle of its own, and C the
// user's frame. Every test checks that the command kept the drawing order and
// gave the user's frame back.
class VisibilityCommandsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A", 1.23456789, 2.3456789, 3.5, 2.25);
    b = Add("B", 2, 2, 2, 2);
    c = Add("C", 3, 3, 2, 1);
    d = Add("D", 4, 1, 1, 3);
    ASSERT_TRUE(qvx::ActivateFrame(c));
    order = qvx::DrawingOrder();
    qvx::ClearTrace();
  }
  void TearDown() override {
    EXPECT_EQ(qvx::ActiveFrame(), c) << "the user's frame is given back";
    EXPECT_EQ(qvx::DrawingOrder(), order) << "showing and hiding never reorder";
    HostFixture::TearDown();
  }

  static bool Hidden(QvxUniqueID id) {
    const qvx::Frame f = Get(id);
    return f.x == -100 && f.y == -100;
  }
  // Maximizes id the way the Maximize command does, and clears the trace.
  static void Maximize(QvxUniqueID id) {
    ASSERT_EQ(commands::MaximizeFrame(id).message, "");
    ASSERT_EQ(Aux(id, "FramePos.IsMaximized"), "TRUE");
    qvx::ClearTrace();
  }
  // The frame as the add-on keeps it: where it stands, its way back, its flag.
  static std::string Kept(QvxUniqueID id) {
    std::string text = RectOf(id);
    for (const char* item : {"FramePos.X", "FramePos.Y", "FramePos.Width", "FramePos.Height",
                             "FramePos.IsMaximized"}) {
      text += " " + Aux(id, item).value_or("-");
    }
    return text;
  }

  QvxUniqueID a = 0, b = 0, c = 0, d = 0;
  Ids order;
};

// ---- Hide and Show ---------------------------------------------------------------

TEST_F(VisibilityCommandsTest, HideThenShowGivesBackTheRectangleToSixDecimals) {
  EXPECT_EQ(commands::HideFrames(Ids{a}, Subject::Frame).message, "");
  EXPECT_TRUE(Hidden(a));
  EXPECT_EQ(Get(a).width, 3.5) << "hiding keeps the size";
  EXPECT_EQ(Get(a).height, 2.25);
  EXPECT_EQ(commands::ShowFrames(Ids{a}).message, "");
  const qvx::Frame f = Get(a);
  EXPECT_NEAR(f.x, 1.23456789, 5e-7);
  EXPECT_NEAR(f.y, 2.3456789, 5e-7);
  EXPECT_EQ(f.width, 3.5);
  EXPECT_EQ(f.height, 2.25);
}

// Nothing is written that would leave a value as it is: a frame hidden at the
// hidden place already, a shown frame shown again.
TEST_F(VisibilityCommandsTest, NothingIsWrittenForFramesAlreadyThere) {
  commands::HideFrames(Ids{a}, Subject::Frame);
  qvx::ClearTrace();
  std::vector<int> changes;
  qvx::SetStateChangeObserver([&changes](int code) { changes.push_back(code); });
  commands::HideFrames(Ids{a}, Subject::Frame);
  commands::ShowFrames(Ids{b, c});
  commands::ShowOnly(Ids{b, c, d});
  qvx::SetStateChangeObserver(nullptr);
  EXPECT_EQ(Writes(), Lines{});
  EXPECT_EQ(changes, std::vector<int>{}) << "the host saw no change at all";
}

TEST_F(VisibilityCommandsTest, AFrameHiddenElsewhereGoesToTheHiddenPlaceAndKeepsItsWayBack) {
  commands::HideFrames(Ids{a}, Subject::Frame);
  const std::string saved = Aux(a, "FramePos.X").value();
  ASSERT_TRUE(qvx::MoveFrame(a, -50, -60));  // still off the paper
  qvx::ClearTrace();
  commands::HideFrames(Ids{a}, Subject::Frame);
  EXPECT_EQ(Writes(), Lines{"rect -100 -100 3.5 2.25"});
  EXPECT_EQ(Aux(a, "FramePos.X"), saved);
}

TEST_F(VisibilityCommandsTest, AHiddenFrameWithoutAWayBackStaysWhereItIs) {
  ASSERT_TRUE(qvx::MoveFrame(a, 20, 3));
  qvx::ClearTrace();
  commands::ShowFrames(Ids{a});
  EXPECT_EQ(Writes(), Lines{});
  EXPECT_EQ(RectOf(a), "20 3 3.5 2.25");
}

// A saved item that holds no number (damaged by hand, or written by a program
// with a decimal comma) is no way back: the frame stays hidden rather than
// coming back at the paper's corner.
TEST_F(VisibilityCommandsTest, AHiddenFrameWhoseSavedItemIsNoNumberStaysHidden) {
  for (const char* text : {"abc", "1,5", ""}) {
    SCOPED_TRACE(text);
    commands::HideFrames(Ids{a}, Subject::Frame);
    SetAux(a, "FramePos.X", text);
    qvx::ClearTrace();
    commands::ShowFrames(Ids{a});
    EXPECT_EQ(Writes(), Lines{});
    EXPECT_TRUE(Hidden(a));
  }
}

// Hiding a maximized frame writes its hidden rectangle, at the size it would
// be restored to, and its flag off: no move back first, no saving again of
// the saved rectangle it has. Shown again, it is back where it stood before
// it was maximized, not maximized.
TEST_F(VisibilityCommandsTest, HidingAMaximizedFrameWritesItsHiddenRectangleAndFlagOnly) {
  Maximize(a);
  commands::HideFrames(Ids{a}, Subject::Frame);
  EXPECT_EQ(Writes(), (Lines{"rect -100 -100 3.5 2.25", "FramePos.IsMaximized=FALSE"}));
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.234568");
  commands::ShowFrames(Ids{a});
  EXPECT_NEAR(Get(a).x, 1.23456789, 5e-7);
  EXPECT_EQ(Get(a).width, 3.5);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
}

// A frame moved off the paper in the host and then maximized saved where it
// stood: hidden while maximized, it is hidden for good, its way back the
// place it had before it was maximized.
TEST_F(VisibilityCommandsTest, HidingAMaximizedFrameThatHadNoWayBack) {
  ASSERT_TRUE(qvx::MoveFrame(a, 20, 3));
  Maximize(a);
  commands::HideFrames(Ids{a}, Subject::Frame);
  EXPECT_EQ(Kept(a), "-100 -100 3.5 2.25 20.000000 3.000000 3.500000 2.250000 FALSE");
}

// At (-100, -100) a frame larger than 100 in both directions still overlaps
// the paper, so it still counts as shown; larger in one direction only, it
// is hidden.
TEST_F(VisibilityCommandsTest, AFrameLargerThanTheHidingOffsetStaysShown) {
  ASSERT_TRUE(qvx::ResizeFrame(b, 120, 100.5));
  ASSERT_TRUE(qvx::ResizeFrame(d, 120, 2));
  commands::HideFrames(Ids{b, d}, Subject::Group);
  EXPECT_TRUE(Hidden(b));
  FrameScope scope;
  EXPECT_EQ(CQXFrameMgmt::GetVisibility(scope.Lock(), b), CQXFrameMgmt::Visibility::Shown);
  EXPECT_EQ(CQXFrameMgmt::GetVisibility(scope.Lock(), d), CQXFrameMgmt::Visibility::Hidden);
}

// A group's frames are hidden first to last and shown last to first; a frame
// listed twice counts once, one no frame has is passed over.
TEST_F(VisibilityCommandsTest, AGroupIsHiddenFirstToLastAndShownLastToFirst) {
  commands::HideFrames(Ids{b, kUnknownFrame, d, b}, Subject::Group);
  EXPECT_EQ(Writes(), (Lines{"FramePos.X=2.000000", "FramePos.Y=2.000000", "FramePos.Width=2.000000",
                             "FramePos.Height=2.000000", "rect -100 -100 2 2",
                             "FramePos.X=4.000000", "FramePos.Y=1.000000", "FramePos.Width=1.000000",
                             "FramePos.Height=3.000000", "rect -100 -100 1 3"}));
  qvx::ClearTrace();
  commands::ShowFrames(Ids{b, c, d, b});
  EXPECT_EQ(Writes(), (Lines{"rect 4 1 1 3", "rect 2 2 2 2"}));
}

// ---- Show Only -----------------------------------------------------------------

// The other frames are hidden front to back, then the listed hidden ones
// shown from the last to the first.
TEST_F(VisibilityCommandsTest, ShowOnlyHidesTheOthersFrontToBackThenShowsTheListLastToFirst) {
  commands::HideFrames(Ids{a, b}, Subject::Group);
  qvx::ClearTrace();
  EXPECT_EQ(commands::ShowOnly(Ids{a, b}).message, "");
  EXPECT_EQ(Writes(), (Lines{"FramePos.X=4.000000", "FramePos.Y=1.000000", "FramePos.Width=1.000000",
                             "FramePos.Height=3.000000", "rect -100 -100 1 3",
                             "FramePos.X=3.000000", "FramePos.Y=3.000000", "FramePos.Width=2.000000",
                             "FramePos.Height=1.000000", "rect -100 -100 2 1", "rect 2 2 2 2",
                             "rect 1.234568 2.345679 3.5 2.25"}));
  EXPECT_TRUE(Hidden(c));
  EXPECT_TRUE(Hidden(d));
}

// The user asked to see only that frame: a maximized one stays maximized,
// untouched; only the others are hidden.
TEST_F(VisibilityCommandsTest, ShowOnlyLeavesAShownListedFrameAsItIsMaximizedIncluded) {
  Maximize(b);
  const std::string before = Kept(b);
  commands::ShowOnly(Ids{b});
  EXPECT_EQ(Kept(b), before);
  for (const QvxUniqueID id : {a, c, d}) EXPECT_TRUE(Hidden(id)) << Get(id).name;
}

// A maximized frame among the others is hidden at its restored size, its
// flag off; showing it later gives back its restored rectangle.
TEST_F(VisibilityCommandsTest, ShowOnlyHidesAMaximizedOtherFrameAtItsRestoredSize) {
  Maximize(a);
  commands::HideFrames(Ids{d}, Subject::Frame);
  ASSERT_TRUE(qvx::MoveFrame(d, -40, -40));
  const std::string wayBackOfD = Aux(d, "FramePos.X").value();
  commands::ShowOnly(Ids{c});
  EXPECT_EQ(Kept(a), "-100 -100 3.5 2.25 1.234568 2.345679 3.500000 2.250000 FALSE");
  EXPECT_EQ(Aux(b, "FramePos.X"), "2.000000");
  EXPECT_EQ(Aux(d, "FramePos.X"), wayBackOfD) << "an already hidden frame keeps its own";
  EXPECT_TRUE(Hidden(d));
  commands::ShowFrames(Ids{a, b, d});
  EXPECT_NEAR(Get(a).x, 1.23456789, 5e-7);
  EXPECT_EQ(RectOf(b), "2 2 2 2");
  EXPECT_EQ(RectOf(d), "4 1 1 3");
}

TEST_F(VisibilityCommandsTest, ShowOnlyOfNothingHidesEveryFrame) {
  commands::ShowOnly(Ids{kUnknownFrame});
  for (const QvxUniqueID id : {a, b, c, d}) EXPECT_TRUE(Hidden(id)) << Get(id).name;
}

TEST(ShowOnlyNoFrames, OnlyTheLockAndDrawingBrackets) {
  ResetTestHost();
  qvx::ClearTrace();
  EXPECT_EQ(commands::ShowOnly(Ids{}).message, "");
  EXPECT_EQ(qvx::TraceCount("FrameSetPosAndSize"), 0);
  EXPECT_EQ(qvx::TraceCount("AuxDataSetStrItem"), 0);
  EXPECT_EQ(qvx::TraceCount("LockStart"), 1);
  EXPECT_EQ(qvx::TraceCount("LockFinish"), 1);
  EXPECT_EQ(qvx::TraceCount("DrawGraphics"), 2);
  ExpectHostAuditClean();
}

// ---- Refused hides -------------------------------------------------------------

struct RefusedHideCase {
  const char* name;
  int after;  // auxiliary writes that pass before one is refused
  bool maximized;
};

enum class HideCommand { HideFrame, HideGroup, ShowOnly };

std::string RefusedHideName(
    const ::testing::TestParamInfo<std::tuple<RefusedHideCase, HideCommand>>& info) {
  const char* const names[] = {"HideFrame", "HideGroup", "ShowOnly"};
  return std::string(std::get<0>(info.param).name) + "_" +
         names[static_cast<int>(std::get<1>(info.param))];
}

class RefusedHideTest
    : public VisibilityCommandsTest,
      public ::testing::WithParamInterface<std::tuple<RefusedHideCase, HideCommand>> {};

// When the host refuses any write of a frame's hide, the frame stays exactly
// as it was, maximized included; the command is all or nothing, so the others
// are as they were too, and the user is told. A has an old way back that its hide replaces; B, hidden
// already, only moves, so every auxiliary write counted by `after` is A's.
TEST_P(RefusedHideTest, TheFrameStaysAsItWas) {
  const auto& [refusal, command] = GetParam();
  SetAux(a, "FramePos.X", "1.500000");
  SetAux(a, "FramePos.Y", "1.250000");
  SetAux(a, "FramePos.Width", "2.000000");
  SetAux(a, "FramePos.Height", "2.000000");
  commands::HideFrames(Ids{b}, Subject::Frame);
  ASSERT_TRUE(qvx::MoveFrame(b, -100, -50));
  if (refusal.maximized) Maximize(a);
  const std::string before = Kept(a);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, refusal.after);
  std::string message;
  switch (command) {
    case HideCommand::HideFrame: message = commands::HideFrames(Ids{a}, Subject::Frame).message; break;
    case HideCommand::HideGroup: message = commands::HideFrames(Ids{a, b}, Subject::Group).message; break;
    case HideCommand::ShowOnly: message = commands::ShowOnly(Ids{c, d}).message; break;
  }
  qvx::ClearFaults();
  EXPECT_EQ(Kept(a), before);
  EXPECT_EQ(RectOf(b), "-100 -50 2 2") << "the other frames are as they were";
  EXPECT_EQ(RectOf(c), "3 3 2 1");
  EXPECT_EQ(RectOf(d), "4 1 1 3");
  EXPECT_EQ(message, command == HideCommand::HideFrame ? Message::FrameNotHidden
                                                       : Message::FramesNotHidden);
  EXPECT_TRUE(Logged("failed: the host refused to write"));
}

INSTANTIATE_TEST_SUITE_P(
    Writes, RefusedHideTest,
    ::testing::Combine(::testing::Values(RefusedHideCase{"savedX", 0, false},
                                         RefusedHideCase{"savedY", 1, false},
                                         RefusedHideCase{"savedHeight", 3, false},
                                         RefusedHideCase{"maximizedFlag", 0, true}),
                       ::testing::Values(HideCommand::HideFrame, HideCommand::HideGroup,
                                         HideCommand::ShowOnly)),
    RefusedHideName);

// Once the host takes the writes again, hiding and showing work as ever.
TEST_F(VisibilityCommandsTest, AfterARefusalTheFrameHidesAndShowsAsEver) {
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, -1);
  EXPECT_EQ(commands::HideFrames(Ids{a}, Subject::Frame).message, Message::FrameNotHidden);
  qvx::ClearFaults();
  EXPECT_EQ(commands::HideFrames(Ids{a}, Subject::Frame).message, "");
  commands::ShowFrames(Ids{a});
  EXPECT_NEAR(Get(a).x, 1.23456789, 5e-7);
}

TEST_F(VisibilityCommandsTest, AFrameThatIsGoneIsNoRefusal) {
  EXPECT_EQ(commands::HideFrames(Ids{kUnknownFrame}, Subject::Frame).message, "");
  EXPECT_EQ(commands::ShowFrames(Ids{kUnknownFrame}).message, "");
  EXPECT_EQ(Writes(), Lines{});
}

// ---- Fit -----------------------------------------------------------------------

TEST_F(VisibilityCommandsTest, FitPicksTheShownFramesOfTheList) {
  ASSERT_TRUE(qvx::MoveFrame(b, -100, -100));
  qvx::ClearTrace();
  EXPECT_EQ(commands::FitFrames(Ids{c, b, a, c}).message, "");
  EXPECT_EQ(Writes(), (Lines{"PickDeselectAll", "PickAddFrameByUniqueID true, " + std::to_string(c),
                             "PickAddFrameByUniqueID true, " + std::to_string(a),
                             "WorkViewFitSelectFrames", "PickDeselectAll"}));
  EXPECT_EQ(Calls("PleaseWait"), 2) << "with the busy indicator shown";
  EXPECT_TRUE(qvx::PickedFrames().empty());
  EXPECT_EQ(RectOf(a), "1.23456789 2.3456789 3.5 2.25") << "frames do not move";
}

TEST_F(VisibilityCommandsTest, FitWithOnlyHiddenFramesStillAsksForTheFit) {
  ASSERT_TRUE(QvxUtilPickAddFrameByUniqueID(true, c));  // picked before
  commands::HideFrames(Ids{a, b}, Subject::Group);
  qvx::ClearTrace();
  commands::FitFrames(Ids{a, b});
  EXPECT_EQ(Calls("PickAddFrameByUniqueID"), 0);
  EXPECT_EQ(Calls("WorkViewFitSelectFrames"), 1);
  EXPECT_TRUE(qvx::PickedFrames().empty()) << "nothing stays picked";
}

}  // namespace
