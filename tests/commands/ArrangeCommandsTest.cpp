// Cascade and tile the shown frames of a list, against the real host library:
// which frames move where, which frame is left active, what is refused and
// told, and maximized frames placed.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "MaximizedUpkeep.h"
#include "Messages.h"
#include "QXFrameMgmt.h"
#include "support/HostFixture.h"

namespace {

using commands::Arrangement;
using Ids = std::vector<QvxUniqueID>;
using Lines = std::vector<std::string>;

constexpr Arrangement kArrangements[] = {Arrangement::Cascade, Arrangement::TileVertically,
                                         Arrangement::TileHorizontally};

std::string Name(Arrangement arrangement) {
  switch (arrangement) {
    case Arrangement::Cascade: return "Cascade";
    case Arrangement::TileVertically: return "TileVertically";
    case Arrangement::TileHorizontally: return "TileHorizontally";
  }
  return "?";
}

class ArrangeCommandsTest : public HostFixture {
 protected:
  // Frames of 1 x 1 at (5, 4), made in list order, the first one active.
  Ids MakeFrames(int n) {
    Ids ids;
    for (int i = 0; i < n; ++i) ids.push_back(Add("F" + std::to_string(i), 5, 4, 1, 1));
    if (!ids.empty()) {
      EXPECT_TRUE(qvx::ActivateFrame(ids.front()));
    }
    order = qvx::DrawingOrder();
    qvx::ClearTrace();
    return ids;
  }
  void TearDown() override {
    EXPECT_EQ(qvx::DrawingOrder(), order) << "arranging never reorders";
    HostFixture::TearDown();
  }
  static std::string Expected(double x, double y, double width, double height) {
    return Text(x) + " " + Text(y) + " " + Text(width) + " " + Text(height);
  }

  Ids order;
};

// ---- Cascade -----------------------------------------------------------------

// Entry j from the end of the list takes step j mod run; the list's first
// frame is left active, the view fitted to the paper once, with the busy
// indicator shown.
TEST_F(ArrangeCommandsTest, ACascadeRunsFromTheLastEntry) {
  const Ids ids = MakeFrames(41);
  ASSERT_TRUE(qvx::ActivateFrame(ids[7]));
  EXPECT_EQ(commands::ArrangeShownFrames(ids, Arrangement::Cascade).message, "");
  for (int j = 0; j < 41; ++j) {
    const double at = 0.25 + 0.25 * (j % 21);
    EXPECT_EQ(RectOf(ids[static_cast<size_t>(40 - j)]), Expected(at, at, 5.5, 3.0)) << j;
  }
  EXPECT_EQ(qvx::ActiveFrame(), ids.front());
  EXPECT_EQ(Calls("WorkViewFitPaper"), 1);
  EXPECT_EQ(Calls("PleaseWait"), 2);
}

// A frame no longer there still takes its step; the first frame that is
// there is left active.
TEST_F(ArrangeCommandsTest, ACascadeCountsTheStepOfAFrameThatIsGone) {
  const Ids ids = MakeFrames(3);
  ASSERT_TRUE(qvx::ActivateFrame(ids[2]));
  commands::ArrangeShownFrames(Ids{kUnknownFrame, ids[0], ids[1], kUnknownFrame + 1},
                               Arrangement::Cascade);
  EXPECT_EQ(RectOf(ids[1]), "0.5 0.5 9.75 7.25");
  EXPECT_EQ(RectOf(ids[0]), "0.75 0.75 9.75 7.25");
  EXPECT_EQ(RectOf(ids[2]), "5 4 1 1");
  EXPECT_EQ(qvx::ActiveFrame(), ids[0]);
}

// ---- Tile ---------------------------------------------------------------------

TEST_F(ArrangeCommandsTest, ATileGridIsFilledInListOrderAndKeepsTheActiveFrame) {
  const Ids ids = MakeFrames(5);
  ASSERT_TRUE(qvx::ActivateFrame(ids[3]));
  commands::ArrangeShownFrames(Ids{ids[4], ids[3], ids[2], ids[1], ids[0]},
                               Arrangement::TileVertically);
  const double xs[] = {0.25, 3.75, 7.25};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(RectOf(ids[static_cast<size_t>(4 - i)]), Expected(xs[i % 3], i < 3 ? 0.25 : 4.25, 3.5, 4));
  }
  EXPECT_EQ(qvx::ActiveFrame(), ids[3]);
  EXPECT_EQ(Calls("WorkViewFitPaper"), 1);
}

TEST_F(ArrangeCommandsTest, AFrameThatIsGoneLeavesItsCellEmpty) {
  const Ids ids = MakeFrames(2);
  commands::ArrangeShownFrames(Ids{kUnknownFrame, ids[0], ids[1]}, Arrangement::TileHorizontally);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 2);
  EXPECT_EQ(RectOf(ids[0]), Expected(0.25, 0.25 + 8.0 / 3, 10.5, 8.0 / 3));
}

// Only the shown frames of the list are arranged, in list order.
TEST_F(ArrangeCommandsTest, OnlyTheShownFramesAreArranged) {
  const Ids ids = MakeFrames(5);
  for (const size_t hidden : {1u, 3u}) ASSERT_TRUE(qvx::MoveFrame(ids[hidden], -100, -100));
  qvx::ClearTrace();
  commands::ArrangeShownFrames(ids, Arrangement::TileVertically);
  EXPECT_EQ(Writes(), (Lines{"rect 0.25 0.25 5.25 4", "rect 5.5 0.25 5.25 4", "rect 0.25 4.25 5.25 4",
                             "WorkViewFitPaper"}));
  EXPECT_EQ(RectOf(ids[4]), "0.25 4.25 5.25 4");
  EXPECT_EQ(RectOf(ids[1]), "-100 -100 1 1");
}

// Tiling 300 frames horizontally on 11 x 8.5 used to leave 28 of them wholly
// off the paper, hidden for good; 400 vertically, 94.
TEST_F(ArrangeCommandsTest, EveryTiledFrameStaysShown) {
  for (const auto& [count, arrangement] :
       {std::pair{300, Arrangement::TileHorizontally}, std::pair{400, Arrangement::TileVertically}}) {
    SCOPED_TRACE(count);
    ResetTestHost();
    const Ids ids = MakeFrames(count);
    EXPECT_EQ(commands::ArrangeShownFrames(ids, arrangement).message, "");
    FrameScope scope;
    EXPECT_EQ(CQXFrameMgmt::ShownFrames(scope.Lock(), ids), ids);
  }
}

// ---- Told instead ---------------------------------------------------------------

class ArrangementTest : public ArrangeCommandsTest,
                        public ::testing::WithParamInterface<Arrangement> {
 protected:
  bool Cascade() const { return GetParam() == Arrangement::Cascade; }
};

TEST_P(ArrangementTest, NoShownFrameIsTold) {
  const Ids ids = MakeFrames(2);
  for (const QvxUniqueID id : ids) ASSERT_TRUE(qvx::MoveFrame(id, -100, -100));
  qvx::ClearTrace();
  for (const Ids& list : {ids, Ids{}}) {
    EXPECT_EQ(commands::ArrangeShownFrames(list, GetParam()).message,
              Cascade() ? Message::NoneShownToCascade : Message::NoneShownToTile);
  }
  EXPECT_EQ(Writes(), Lines{});
}

// A paper under 1.0 wide or high, where no frame of 0.5 fits: a cascade needs
// room both ways; two frames tiled side by side need it in height (one row),
// stacked in width (one column), and overlap in the other direction.
TEST_P(ArrangementTest, APaperWithNoRoomIsTold) {
  struct Case {
    double width, height;
    bool roomSideBySide, roomStacked;
  };
  const Ids ids = MakeFrames(2);
  for (const Case& c : {Case{0.9, 0.9, false, false}, Case{0.9, 8.5, true, false},
                        Case{11.0, 0.99, false, true}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    ASSERT_TRUE(qvx::SetPaperSize(c.width, c.height));
    for (const QvxUniqueID id : ids) ASSERT_TRUE(qvx::MoveFrame(id, 0.1, 0.1));
    qvx::ClearTrace();
    const std::string message = commands::ArrangeShownFrames(ids, GetParam()).message;
    const bool room = (GetParam() == Arrangement::TileVertically && c.roomSideBySide) ||
                      (GetParam() == Arrangement::TileHorizontally && c.roomStacked);
    if (room) {
      EXPECT_EQ(message, "");
      continue;
    }
    EXPECT_EQ(message, Cascade() ? Message::NoRoomToCascade : Message::NoRoomToTile);
    EXPECT_EQ(Writes(), Lines{});
  }
}

// Arranged again, frames already at their places are written nothing; only
// the view is fitted again.
TEST_P(ArrangementTest, FramesAlreadyInPlaceAreNotWritten) {
  const Ids ids = MakeFrames(6);
  commands::ArrangeShownFrames(ids, GetParam());
  qvx::ClearTrace();
  EXPECT_EQ(commands::ArrangeShownFrames(ids, GetParam()).message, "");
  EXPECT_EQ(Writes(), Lines{"WorkViewFitPaper"});
}

// A maximized frame takes its place and is no longer maximized, so the next
// redraw leaves it there instead of covering the others again; only its flag
// is written besides the rectangles.
TEST_P(ArrangementTest, AMaximizedFrameIsPlacedAndNoLongerMaximized) {
  const Ids ids = MakeFrames(3);
  commands::ArrangeShownFrames(ids, GetParam());
  std::vector<std::string> places;
  for (const QvxUniqueID id : ids) places.push_back(RectOf(id));
  for (const QvxUniqueID id : ids) ASSERT_TRUE(qvx::MoveFrame(id, 5, 4));
  ASSERT_EQ(commands::MaximizeFrame(ids[1]).message, "");
  ASSERT_TRUE(qvx::ActivateFrame(ids[0]));
  qvx::ClearTrace();
  EXPECT_EQ(commands::ArrangeShownFrames(ids, GetParam()).message, "");
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 1);
  EXPECT_EQ(Aux(ids[1], "FramePos.IsMaximized"), "FALSE");
  commands::MaximizedUpkeep upkeep;
  upkeep.Run();
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(RectOf(ids[i]), places[i]) << i;
}

// A flag the host refuses to clear: that frame stays maximized where it is,
// the others are put back where they stood, and the user is told.
TEST_P(ArrangementTest, AFrameWhoseFlagCannotBeClearedStaysMaximized) {
  const Ids ids = MakeFrames(3);
  commands::ArrangeShownFrames(ids, GetParam());
  for (const QvxUniqueID id : ids) ASSERT_TRUE(qvx::MoveFrame(id, 5, 4));
  ASSERT_EQ(commands::MaximizeFrame(ids[1]).message, "");
  const std::string maximized = RectOf(ids[1]);
  const std::string first = RectOf(ids[0]);
  const std::string last = RectOf(ids[2]);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, -1);
  EXPECT_EQ(commands::ArrangeShownFrames(ids, GetParam()).message, Message::FramesNotArranged);
  qvx::ClearFaults();
  EXPECT_EQ(Aux(ids[1], "FramePos.IsMaximized"), "TRUE");
  EXPECT_EQ(RectOf(ids[1]), maximized);
  EXPECT_EQ(RectOf(ids[0]), first);
  EXPECT_EQ(RectOf(ids[2]), last);
}

INSTANTIATE_TEST_SUITE_P(All, ArrangementTest, ::testing::ValuesIn(kArrangements),
                         [](const auto& info) { return Name(info.param); });

}  // namespace
