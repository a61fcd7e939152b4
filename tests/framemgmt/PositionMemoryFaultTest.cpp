// A frame is moved only once what brings it back is stored whole: maximize
// always leaves a way back, restore always ends the maximized state, hide
// hides, and a save the host refuses leaves the frame and its old saved
// rectangle as they were and is reported in the host's log.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "HostFixture.h"
#include "QXFrameMgmt.h"

namespace {

using Items = std::array<std::optional<std::string>, 4>;  // X, Y, Width, Height
const char* const kItems[4] = {"FramePos.X", "FramePos.Y", "FramePos.Width", "FramePos.Height"};
const Items kNoSavedRect = {};

class PositionMemoryFaultTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A", 6, 5, 3, 2);
    b = Add("B", 2, 2, 2, 2);
    ASSERT_TRUE(qvx::ActivateFrame(b));
  }
  void TearDown() override {
    qvx::ClearFaults();
    EXPECT_EQ(qvx::ActiveFrame(), b) << "the user's active frame is given back";
    HostFixture::TearDown();
  }

  static Items Saved(QvxUniqueID id) {
    Items items;
    for (int i = 0; i < 4; ++i) items[i] = Aux(id, kItems[i]);
    return items;
  }
  static void ExpectSaved(QvxUniqueID id, const Items& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Aux(id, kItems[i]), expected[i]) << kItems[i];
  }
  static void SetSaved(QvxUniqueID id, const Items& items) {
    for (int i = 0; i < 4; ++i) {
      if (items[i]) SetAux(id, kItems[i], *items[i]);
    }
  }
  static void ExpectAt(QvxUniqueID id, double x, double y, double width, double height) {
    const qvx::Frame f = Get(id);
    EXPECT_EQ(f.x, x);
    EXPECT_EQ(f.y, y);
    EXPECT_EQ(f.width, width);
    EXPECT_EQ(f.height, height);
  }
  static void ExpectMaximized(QvxUniqueID id) {
    int w = 0, h = 0;
    QvxUtilWorkAreaGetDimensions(&w, &h);
    ExpectAt(id, QvxUtilConvertXPosition(4, 3, 1.0), QvxUtilConvertYPosition(4, 3, 1.0),
             QvxUtilConvertXDimension(4, 3, w - 2.0), QvxUtilConvertYDimension(4, 3, h - 2.0));
  }
  static bool Logged(const std::string& text) {
    for (const std::string& line : qvx::LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  QvxUniqueID a = 0, b = 0;
};

// ---- A way back from maximized ---------------------------------------------------

// The user moved A off the paper in the host: it is hidden and has no saved
// rectangle. Maximize saves where it stood, so Restore brings it back there.
TEST_F(PositionMemoryFaultTest, MaximizingAFrameMovedOffThePaperSavesWhereItStood) {
  ASSERT_TRUE(qvx::MoveFrame(a, 20, 3));
  CQXFrameMgmt frames;
  EXPECT_TRUE(frames.MaximizeFrame(a));
  ExpectMaximized(a);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "TRUE");
  ExpectSaved(a, {"20.000000", "3.000000", "3.000000", "2.000000"});

  EXPECT_TRUE(frames.RestoreFrame(a));
  ExpectAt(a, 20, 3, 3, 2);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
  PreDrawUpkeep();
  ExpectAt(a, 20, 3, 3, 2);
}

// Hiding it while maximized hides it for good: the flag is cleared, so the
// next redraw does not maximize it again, and the saved rectangle stays the
// one it had before it was maximized.
TEST_F(PositionMemoryFaultTest, HidingAMaximizedFrameMovedOffThePaperHidesIt) {
  ASSERT_TRUE(qvx::MoveFrame(a, 20, 3));
  CQXFrameMgmt frames;
  ASSERT_TRUE(frames.MaximizeFrame(a));
  EXPECT_TRUE(frames.HideFrame(a));
  PreDrawUpkeep();
  ExpectAt(a, -100, -100, 3, 2);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
  ExpectSaved(a, {"20.000000", "3.000000", "3.000000", "2.000000"});
}

// A hidden frame that has a saved rectangle from its hiding keeps it: Restore
// shows it where it stood before it was hidden.
TEST_F(PositionMemoryFaultTest, MaximizingAHiddenFrameKeepsTheRectangleOfItsHiding) {
  CQXFrameMgmt frames;
  ASSERT_TRUE(frames.HideFrame(a));
  qvx::ClearTrace();
  ASSERT_TRUE(frames.MaximizeFrame(a));
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 1) << "the flag alone";
  ExpectSaved(a, {"6.000000", "5.000000", "3.000000", "2.000000"});
  ASSERT_TRUE(frames.RestoreFrame(a));
  ExpectAt(a, 6, 5, 3, 2);
}

// ---- Saves the host refuses ------------------------------------------------------

struct Refusal {
  const char* name;
  int after;  // writes that pass first
  int times;  // writes refused then (-1: all)
};

const Refusal kRefusals[] = {
    {"everyWrite", 0, -1}, {"xOnly", 0, 1},      {"yOnly", 1, 1},
    {"widthOnly", 2, 1},   {"heightOnly", 3, 1}, {"fromWidthOn", 2, -1},
};

const Items kOldRect = {"1.500000", "1.250000", "2.000000", "2.000000"};

class RefusedSaveTest : public PositionMemoryFaultTest,
                        public ::testing::WithParamInterface<std::tuple<Refusal, bool>> {
 protected:
  const Refusal& refusal() const { return std::get<0>(GetParam()); }
  Items before() const { return std::get<1>(GetParam()) ? kOldRect : kNoSavedRect; }
  void Arm() const {
    qvx::InjectFault(qvx::Fault::AuxWriteRefused, refusal().times, {}, refusal().after);
  }
  // A refusal that goes on past the refused item also refuses putting the
  // earlier ones back; those that were absent cannot be removed either. What
  // is left then is the new text for those items, the old one for the rest.
  Items Left() const {
    Items left = before();
    const bool putBack = refusal().times == 1;
    for (int i = 0; i < refusal().after; ++i) {
      if (!putBack || !left[i]) left[i] = Saved(a)[i];
    }
    return left;
  }
};

TEST_P(RefusedSaveTest, SetSavedRectPutsBackWhatItWrote) {
  SetSaved(a, before());
  Arm();
  EXPECT_FALSE(CQXFrameMgmt().SetSavedRect(a, 7, 8, 9, 10));
  qvx::ClearFaults();
  ExpectSaved(a, Left());
  double x = 0, y = 0, width = 0, height = 0;
  if (!std::get<1>(GetParam())) {
    EXPECT_FALSE(CQXFrameMgmt().GetSavedRect(a, x, y, width, height)) << "still reads as none";
  }
  const bool putBackRefused =
      refusal().times == -1 && refusal().after > 0 && std::get<1>(GetParam());
  EXPECT_EQ(Logged("could not be put back"), putBackRefused);
  EXPECT_TRUE(Logged("Varnel: saving the position of frame \"A\" failed: the host refused to "
                     "write \"" +
                     std::string(kItems[refusal().after]) + "\""));
}

// The cases: with every write refused Hide used to move the frame with
// no way back; with only Y refused a frame at (6, 5) came back at (6, 1).
TEST_P(RefusedSaveTest, HideLeavesTheFrameWhereItStands) {
  SetSaved(a, before());
  Arm();
  EXPECT_FALSE(CQXFrameMgmt().HideFrame(a));
  qvx::ClearFaults();
  ExpectAt(a, 6, 5, 3, 2);
  ExpectSaved(a, Left());
  EXPECT_TRUE(CQXFrameMgmt().IsFrameShown(a));

  // Once the host takes the writes again, hiding and showing work as ever.
  CQXFrameMgmt frames;
  ASSERT_TRUE(frames.HideFrame(a));
  frames.ShowFrame(a);
  ExpectAt(a, 6, 5, 3, 2);
}

// The case: a frame at (5, 4, 4, 3) with an old saved size of 2 x 2
// came back from maximized at (5, 4, 2, 2) when its Width write was refused.
TEST_P(RefusedSaveTest, MaximizeLeavesTheFrameWhereItStands) {
  ASSERT_TRUE(qvx::MoveFrame(a, 5, 4));
  ASSERT_TRUE(qvx::ResizeFrame(a, 4, 3));
  SetSaved(a, before());
  Arm();
  EXPECT_FALSE(CQXFrameMgmt().MaximizeFrame(a));
  qvx::ClearFaults();
  ExpectAt(a, 5, 4, 4, 3);
  ExpectSaved(a, Left());
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
}

TEST_P(RefusedSaveTest, HideAllFramesLeavesOnlyThatFrame) {
  SetSaved(a, before());
  // B stands in front and is visited first: A's writes come after B's four.
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, refusal().times, {}, 4 + refusal().after);
  EXPECT_FALSE(CQXFrameMgmt().HideAllFrames());
  qvx::ClearFaults();
  ExpectAt(a, 6, 5, 3, 2);
  ExpectSaved(a, Left());
  ExpectAt(b, -100, -100, 2, 2);
  ExpectSaved(b, {"2.000000", "2.000000", "2.000000", "2.000000"});
}

INSTANTIATE_TEST_SUITE_P(
    Writes, RefusedSaveTest, ::testing::Combine(::testing::ValuesIn(kRefusals), ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_oldRect" : "_noRect");
    });

// The rectangle is saved whole but the flag is refused: unflagged, the frame
// would be neither kept fitted nor offered Restore, so it goes back.
TEST_F(PositionMemoryFaultTest, MaximizeWithTheFlagRefusedPutsTheFrameBack) {
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, 4);
  EXPECT_FALSE(CQXFrameMgmt().MaximizeFrame(a));
  qvx::ClearFaults();
  ExpectAt(a, 6, 5, 3, 2);
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
  ExpectSaved(a, {"6.000000", "5.000000", "3.000000", "2.000000"});
  EXPECT_TRUE(Logged("Varnel: saving the maximized state of frame \"A\" failed"));
}

// Restored but still flagged, the frame would be maximized again at the next
// redraw: it stays maximized, and so does Hide, which must not save the
// maximized rectangle over the one it goes back to.
TEST_F(PositionMemoryFaultTest, RestoreWithTheFlagRefusedStaysMaximized) {
  CQXFrameMgmt frames;
  ASSERT_TRUE(frames.MaximizeFrame(a));
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, -1);
  EXPECT_FALSE(frames.RestoreFrame(a));
  ExpectMaximized(a);
  EXPECT_FALSE(frames.HideFrame(a));
  ExpectMaximized(a);
  qvx::ClearFaults();
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "TRUE");
  ExpectSaved(a, {"6.000000", "5.000000", "3.000000", "2.000000"});
  ASSERT_TRUE(frames.RestoreFrame(a));
  ExpectAt(a, 6, 5, 3, 2);
}

}  // namespace
