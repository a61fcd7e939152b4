// Saved rectangle, maximized flag, maximize and restore.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <cmath>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "QXFrameMgmt.h"

namespace {

// Checks how CQXFrameMgmt moves frames in the host and what it keeps in their FramePos items,
// which are the only state carried from one call to the next. Maximizing stores the current
// rectangle as four text items, fits the frame to the work area and then sets the flag; restoring
// reads the items back and clears the flag. Tests that count host calls clear the trace first, so
// the counts cover only the calls under test. Every test starts with B active and must end that
// way.
constexpr QvxUniqueID kUnknown = 0x7777777777ull;

struct Rect {
  double x, y, width, height;
};

class FramePositionTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // These values are binary fractions with at most four decimals, so they pass through the
    // six-decimal text items unchanged and can be compared exactly afterwards.
    a = Add("A", 1.25, 1.5, 3.125, 2.0625);
    b = Add("B", 2, 2, 2, 2);
    c = Add("C", 3, 3, 2, 2);
    ASSERT_TRUE(qvx::ActivateFrame(b));  // the user's frame, given back by every operation
  }
  void TearDown() override {
    // Checked here so that each test also proves the active frame was given back, whatever else it
    // looks at.
    EXPECT_EQ(qvx::ActiveFrame(), b);
    HostFixture::TearDown();
  }

  // The maximized rectangle as the host converts it now.
  static Rect Maximized() {
    // The rectangle starts one pixel in and loses two pixels in each dimension: a work area of 800
    // by 600 gives 798 by 598 at 1, 1 before conversion. After a resize it must be computed again.
    int w = 0, h = 0;
    QvxUtilWorkAreaGetDimensions(&w, &h);
    return {QvxUtilConvertXPosition(4, 3, 1.0), QvxUtilConvertYPosition(4, 3, 1.0),
            QvxUtilConvertXDimension(4, 3, w - 2.0), QvxUtilConvertYDimension(4, 3, h - 2.0)};
  }
  // The default tolerance of 0 demands exact equality. Pass a tolerance only for values that lost
  // digits in the text items.
  static void ExpectAt(QvxUniqueID id, Rect r, double tolerance = 0) {
    const qvx::Frame f = Get(id);
    EXPECT_NEAR(f.x, r.x, tolerance);
    EXPECT_NEAR(f.y, r.y, tolerance);
    EXPECT_NEAR(f.width, r.width, tolerance);
    EXPECT_NEAR(f.height, r.height, tolerance);
  }

  QvxUniqueID a = 0, b = 0, c = 0;
};

TEST_F(FramePositionTest, SavedRectRoundTripsThroughTheItems) {
  CQXFrameMgmt mgmt;
  ASSERT_TRUE(mgmt.SetSavedRect(a, 1.5, 2.25, 3.0, 4.123456789));
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.500000");
  EXPECT_EQ(Aux(a, "FramePos.Y"), "2.250000");
  EXPECT_EQ(Aux(a, "FramePos.Width"), "3.000000");
  EXPECT_EQ(Aux(a, "FramePos.Height"), "4.123457");
  double x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(mgmt.GetSavedRect(a, x, y, w, h));
  EXPECT_EQ(x, 1.5);
  EXPECT_EQ(y, 2.25);
  EXPECT_EQ(w, 3.0);
  // Six decimals round to within half a unit of the last digit: 4.123457 is off by about 2.1e-7,
  // inside the 5e-7 allowed.
  EXPECT_NEAR(h, 4.123456789, 5e-7);
}

TEST_F(FramePositionTest, GetSavedRectStopsAtTheFirstMissingItem) {
  SetAux(a, "FramePos.X", "1.0");
  SetAux(a, "FramePos.Y", "2.0");
  SetAux(a, "FramePos.Height", "4.0");  // Width missing
  double x = -1, y = -1, w = -1, h = -1;
  // The outputs are filled in the order X, Y, Width, Height, so a false result can leave the first
  // ones overwritten. The height stays -1 although its item exists, because reading stopped at the
  // width.
  EXPECT_FALSE(CQXFrameMgmt().GetSavedRect(a, x, y, w, h));
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(y, 2.0);
  EXPECT_EQ(w, -1);
  EXPECT_EQ(h, -1);
}

TEST_F(FramePositionTest, SetSavedRectStopsAtTheFirstRefusedWrite) {
  // Two writes pass and only the third, the width, is refused. A height write would succeed if it
  // were tried, so its absence below proves that writing stopped.
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, 2);
  EXPECT_FALSE(CQXFrameMgmt().SetSavedRect(a, 1, 2, 3, 4));
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.000000");
  EXPECT_EQ(Aux(a, "FramePos.Y"), "2.000000");
  EXPECT_EQ(Aux(a, "FramePos.Width"), std::nullopt);
  EXPECT_EQ(Aux(a, "FramePos.Height"), std::nullopt) << "nothing is written after a failure";
}

TEST_F(FramePositionTest, UnknownFrameHasNoSavedRect) {
  CQXFrameMgmt mgmt;
  qvx::ClearTrace();
  EXPECT_FALSE(mgmt.SetSavedRect(kUnknown, 1, 2, 3, 4));
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 0);
  double x = -1, y = -1, w = -1, h = -1;
  EXPECT_FALSE(mgmt.GetSavedRect(kUnknown, x, y, w, h));
  EXPECT_EQ(x, -1);
  EXPECT_FALSE(mgmt.IsFrameMaximized(kUnknown));
  mgmt.SetMaximizedFlag(kUnknown, true);
  // The trace has not been cleared since the start, so this count also covers the flag write: an
  // unknown identifier must not end up writing to the active frame.
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 0);
}

TEST_F(FramePositionTest, MaximizedFlagOfTheActiveOrAGivenFrame) {
  CQXFrameMgmt mgmt;
  EXPECT_FALSE(mgmt.IsFrameMaximized(a)) << "a missing flag reads as false";
  mgmt.SetMaximizedFlag(a, true);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "TRUE");
  EXPECT_TRUE(mgmt.IsFrameMaximized(a));
  EXPECT_FALSE(mgmt.IsFrameMaximized(0)) << "0 reads the active frame, B";
  mgmt.SetMaximizedFlag(a, false);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
  // Upper and lower case make no difference to the false words, and unrecognized text counts as
  // true.
  for (const char* text : {"NO", "off", "0", "False"}) {
    SetAux(a, "FramePos.IsMaximized", text);
    EXPECT_FALSE(mgmt.IsFrameMaximized(a)) << text;
  }
  SetAux(a, "FramePos.IsMaximized", "whatever");
  EXPECT_TRUE(mgmt.IsFrameMaximized(a));
}

TEST_F(FramePositionTest, MaximizeSavesTheRectangleAndFlags) {
  CQXFrameMgmt mgmt;
  mgmt.MaximizeFrame(a);
  ExpectAt(a, Maximized());
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "TRUE");
  double x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(mgmt.GetSavedRect(a, x, y, w, h));
  EXPECT_EQ(x, 1.25);
  EXPECT_EQ(y, 1.5);
  EXPECT_EQ(w, 3.125);
  EXPECT_EQ(h, 2.0625);
  // A lies behind B and C. Reaching it to resize it must not bring it to the front.
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{a, b, c}));
}

TEST_F(FramePositionTest, MaximizeTwiceWritesNothingTheSecondTime) {
  CQXFrameMgmt mgmt;
  mgmt.MaximizeFrame(a);
  qvx::ClearTrace();
  // Saving again here would replace the rectangle to go back to with the maximized one.
  mgmt.MaximizeFrame(a);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 0) << "neither the saved rectangle nor the flag";
}

TEST_F(FramePositionTest, MaximizeFollowsAResizedWorkArea) {
  CQXFrameMgmt mgmt;
  mgmt.MaximizeFrame(a);
  ASSERT_TRUE(qvx::SetWorkAreaSize(640, 480));
  qvx::ClearTrace();
  mgmt.MaximizeFrame(a);
  // The flag alone does not make the call a no-op: the frame's rectangle no longer matches the new
  // work area, so it is fitted once more.
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 1);
  ExpectAt(a, Maximized());
}

TEST_F(FramePositionTest, AlreadyFittedUnflaggedFrameStaysUnflagged) {
  const Rect m = Maximized();
  ASSERT_TRUE(qvx::MoveFrame(a, m.x, m.y));
  ASSERT_TRUE(qvx::ResizeFrame(a, m.width, m.height));
  qvx::ClearTrace();
  CQXFrameMgmt().MaximizeFrame(a);
  // The fit is judged by the rectangle. Nothing was moved or saved, so the frame is not flagged
  // either.
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
  EXPECT_FALSE(CQXFrameMgmt().IsFrameMaximized(a));
}

TEST_F(FramePositionTest, MaximizeOfAHiddenFrameThenRestore) {
  CQXFrameMgmt mgmt;
  mgmt.HideFrame(a);
  const auto savedX = Aux(a, "FramePos.X");
  ASSERT_EQ(savedX, "1.250000");
  // The frame's present position is its hidden one, so it must not be saved over the rectangle
  // stored by hiding.
  mgmt.MaximizeFrame(a);
  ExpectAt(a, Maximized());
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "TRUE");
  EXPECT_EQ(Aux(a, "FramePos.X"), savedX) << "the hiding's saved rectangle stays";
  mgmt.RestoreFrame(a);
  ExpectAt(a, {1.25, 1.5, 3.125, 2.0625});
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
}

TEST_F(FramePositionTest, RestoreGivesBackTheSavedRectangle) {
  CQXFrameMgmt mgmt;
  // More than six decimals on purpose: 1.23456789 is saved as 1.234568, so the restored position
  // is only near the first one.
  ASSERT_TRUE(qvx::MoveFrame(a, 1.23456789, 2.3456789));
  mgmt.MaximizeFrame(a);
  mgmt.RestoreFrame(a);
  ExpectAt(a, {1.23456789, 2.3456789, 3.125, 2.0625}, 5e-7);
  EXPECT_FALSE(mgmt.IsFrameMaximized(a));
}

TEST_F(FramePositionTest, RestoreOfAFrameNotMaximizedChangesNothing) {
  CQXFrameMgmt mgmt;
  // A saved rectangle unlike the current one: a restore that ignored the missing flag would
  // visibly move the frame to 5, 5.
  ASSERT_TRUE(mgmt.SetSavedRect(a, 5, 5, 1, 1));
  qvx::ClearTrace();
  mgmt.RestoreFrame(a);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 0);
  ExpectAt(a, {1.25, 1.5, 3.125, 2.0625});
}

// A flagged frame with no usable rectangle to go back to (a layout saved that
// way, or an item the host cannot size a frame with): Restore still ends the
// maximized state, so the upkeep no longer pins the frame, which stays where
// it is for the user to move.
TEST_F(FramePositionTest, RestoreWithoutAUsableRectangleStillEndsTheMaximizedState) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> items;
  };
  const Case cases[] = {
      {"none", {}},
      {"incomplete", {{"FramePos.X", "5"}, {"FramePos.Y", "5"}}},
      {"notANumber",
       {{"FramePos.X", "5"},
        {"FramePos.Y", "5"},
        {"FramePos.Width", "abc"},
        {"FramePos.Height", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QvxUniqueID id = Add(c.name, 1.25, 1.5, 3.125, 2.0625);
    // The teardown check needs B active, so it is activated again after each added frame.
    ASSERT_TRUE(qvx::ActivateFrame(b));
    SetAux(id, "FramePos.IsMaximized", "TRUE");
    for (const auto& [item, text] : c.items) SetAux(id, item, text);
    qvx::ClearTrace();
    // True here means that the maximized state ended, not that the frame was moved.
    EXPECT_TRUE(CQXFrameMgmt().RestoreFrame(id));
    EXPECT_EQ(Aux(id, "FramePos.IsMaximized"), "FALSE");
    EXPECT_FALSE(CQXFrameMgmt().IsFrameMaximized(id));
    ExpectAt(id, {1.25, 1.5, 3.125, 2.0625});
  }
}

TEST_F(FramePositionTest, RememberSavesOnlyAShownUnmaximizedFrame) {
  CQXFrameMgmt mgmt;
  mgmt.RememberFramePosition(a);
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.250000");

  ASSERT_TRUE(qvx::MoveFrame(c, -100, -100));  // hidden in the host
  mgmt.RememberFramePosition(c);
  EXPECT_EQ(Aux(c, "FramePos.X"), std::nullopt);

  mgmt.MaximizeFrame(a);
  ASSERT_TRUE(qvx::MoveFrame(a, 4, 4));  // moved by the user while maximized
  // Without the check of the flag, X would become 4.000000 and the rectangle from before
  // maximizing would be lost.
  mgmt.RememberFramePosition(a);
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.250000");
}

TEST_F(FramePositionTest, MaximizeOfAnUnknownFrameLeavesTheActiveOneAlone) {
  qvx::ClearTrace();
  CQXFrameMgmt().MaximizeFrame(kUnknown);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
  ExpectAt(b, {2, 2, 2, 2});
  EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), std::nullopt);
}

// A work area of two pixels or less gives a maximized size of zero or less.
// It is passed on as computed; the host refuses it, and the frame keeps its
// rectangle and is not flagged maximized, since it was not moved.
TEST_F(FramePositionTest, TinyWorkAreaLeavesTheFrameUnmaximized) {
  // Sizes 2 and 1 give widths of 0 and -1 pixels, while the heights of 102 and 101 still leave 100
  // and 99, so only the width is unusable.
  for (int size : {2, 1}) {
    SCOPED_TRACE(size);
    ASSERT_TRUE(qvx::SetWorkAreaSize(size, size + 100));
    qvx::ClearTrace();
    CQXFrameMgmt().MaximizeFrame(a);
    EXPECT_EQ(Calls("FrameSetPosAndSize"), 1) << "the computed size is passed on";
    for (const qvx::TraceEntry& e : qvx::Trace()) {
      if (e.op != "FrameSetPosAndSize") continue;
      // "x, y, width, height": the width passed is zero or less.
      const size_t second = e.args.find(", ", e.args.find(", ") + 2);
      ASSERT_NE(second, std::string::npos) << e.args;
      EXPECT_LE(std::stod(e.args.substr(second + 2)), 0.0) << e.args;
    }
    ExpectAt(a, {1.25, 1.5, 3.125, 2.0625});
    // The flag is set only after the host accepts the move, whereas the rectangle is saved before
    // it. Restore goes by the flag, so the saved items alone do not make it move the frame.
    EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
    EXPECT_EQ(Aux(a, "FramePos.X"), "1.250000") << "the rectangle was remembered first";
    EXPECT_FALSE(CQXFrameMgmt().IsFrameMaximized(a));
  }
}

}  // namespace
