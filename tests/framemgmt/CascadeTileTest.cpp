// Cascade and tile on the default 11 x 8.5 paper, and on papers with no room.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "HostFixture.h"
#include "QXFrameMgmt.h"

namespace {

// Runs cascade and tile commands of CQXFrameMgmt against a simulated host and compares the
// rectangles the frames end up with to values worked out by hand. The fixture makes equal 1 x 1
// frames at (5, 4), a test passes their identifiers as a list, and the frames are then read back
// from the host. List order matters throughout: a cascade counts its steps from the last entry, a
// grid fills its cells from the first. Host state is shared within a test, so the call trace is
// cleared after the setup wherever calls are counted. The later tests add papers that are too
// small, unknown identifiers, maximized frames and empty lists.
constexpr double kEps = 1e-9;
// Put into lists as an entry that matches no frame, to show that such an entry still uses up its
// step or cell.
constexpr QvxUniqueID kUnknown = 0x7777777777ull;

class ArrangeTest : public HostFixture {
 protected:
  // Frames of size 1 x 1 at (5, 4), made in list order.
  std::vector<QvxUniqueID> MakeFrames(int n) {
    std::vector<QvxUniqueID> ids;
    // The name carries the list index, so a failed rectangle check, which prints the name, tells
    // which entry went wrong.
    for (int i = 0; i < n; ++i) ids.push_back(Add("F" + std::to_string(i), 5, 4, 1, 1));
    return ids;
  }
  static void ExpectRect(QvxUniqueID id, double x, double y, double w, double h) {
    // Reads the frame afresh from the host, so the check sees what was really set. The comparison
    // needs a tolerance because sizes such as 8.0 / 3 have no exact binary value.
    const qvx::Frame f = Get(id);
    EXPECT_NEAR(f.x, x, kEps) << f.name;
    EXPECT_NEAR(f.y, y, kEps) << f.name;
    EXPECT_NEAR(f.width, w, kEps) << f.name;
    EXPECT_NEAR(f.height, h, kEps) << f.name;
  }
};

// ---- Cascade ---------------------------------------------------------------------

struct CascadeCase {
  int count;
  // Number of steps on the diagonal before it starts again at 0.25; equal to the count when all
  // frames fit into one run.
  int run;
  // Size shared by all frames of the cascade, whichever step they take.
  double width, height;
};

class CascadeTest : public ArrangeTest, public ::testing::WithParamInterface<CascadeCase> {};

// Entry j from the end of the list takes step j mod run.
TEST_P(CascadeTest, RunsFromTheLastEntry) {
  const CascadeCase& c = GetParam();
  const std::vector<QvxUniqueID> ids = MakeFrames(c.count);
  // Taken before the command, since placing the frames must not change which one is drawn over
  // which.
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  qvx::ClearTrace();
  CQXFrameMgmt().CascadeFrames(ids.data(), c.count);
  for (int j = 0; j < c.count; ++j) {
    // With a run of 21, j = 20 lies at 5.25 and j = 21 is back at 0.25.
    const double at = 0.25 + 0.25 * (j % c.run);
    ExpectRect(ids[c.count - 1 - j], at, at, c.width, c.height);
  }
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_EQ(qvx::ActiveFrame(), ids.front()) << "the list's first frame is left active";
  EXPECT_EQ(Calls("WorkViewFitPaper"), 1);
  EXPECT_EQ(Calls("PleaseWait"), 2);
}

// Each size is the paper less both margins and less 0.25 for every step after the first: a run of
// 10 gives 10.5 - 9 * 0.25 = 8.25 by 8.0 - 2.25 = 5.75. Forty frames in one run would leave a
// height of 8.0 - 9.75, below zero, so the run is halved to 20; for 41 the half is rounded up to
// 21.
INSTANTIATE_TEST_SUITE_P(Paper11x8, CascadeTest,
                         ::testing::Values(CascadeCase{1, 1, 10.5, 8.0},
                                           CascadeCase{10, 10, 8.25, 5.75},
                                           CascadeCase{40, 20, 5.75, 3.25},
                                           CascadeCase{41, 21, 5.5, 3.0}));

TEST_F(ArrangeTest, CascadeOfTenEndsAtTwoAndAHalf) {
  const std::vector<QvxUniqueID> ids = MakeFrames(10);
  CQXFrameMgmt().CascadeFrames(ids.data(), 10);
  ExpectRect(ids.back(), 0.25, 0.25, 8.25, 5.75);
  ExpectRect(ids.front(), 2.5, 2.5, 8.25, 5.75);
  // The last step ends 0.25 short of the paper's far edges.
  EXPECT_NEAR(Get(ids.front()).x + 8.25, 11 - 0.25, kEps);
}

TEST_F(ArrangeTest, CascadeOfFortyOneRestartsAtTheTwentySecondFromTheEnd) {
  const std::vector<QvxUniqueID> ids = MakeFrames(41);
  CQXFrameMgmt().CascadeFrames(ids.data(), 41);
  ExpectRect(ids[40], 0.25, 0.25, 5.5, 3.0);
  // Counted from the end this is j = 21, the first entry of the second run; the next check is j =
  // 20, the last of the first run, and ids[0] is j = 40, step 40 - 21 = 19.
  ExpectRect(ids[40 - 21], 0.25, 0.25, 5.5, 3.0);
  ExpectRect(ids[40 - 20], 5.25, 5.25, 5.5, 3.0);
  ExpectRect(ids[0], 0.25 + 0.25 * 19, 0.25 + 0.25 * 19, 5.5, 3.0);
}

TEST_F(ArrangeTest, CascadeCountsTheStepOfAnUnknownFrame) {
  std::vector<QvxUniqueID> ids = MakeFrames(2);
  // The unknown entry stands last and so takes step 0 at 0.25. The real frames follow at 0.5 and
  // 0.75, and the size is that of a run of three: 10.5 - 0.5 = 10.0.
  ids.push_back(kUnknown);
  CQXFrameMgmt().CascadeFrames(ids.data(), 3);
  ExpectRect(ids[1], 0.5, 0.5, 10.0, 7.5);
  ExpectRect(ids[0], 0.75, 0.75, 10.0, 7.5);
}

// Under 1.0 paper unit there is no run with a frame of 0.5: refused, nothing
// moves, and it ends.
TEST_F(ArrangeTest, CascadeOnAPaperWithNoRoomIsRefused) {
  const std::vector<QvxUniqueID> ids = MakeFrames(3);
  // Too narrow, too low, and both. The margins take 0.5, so 0.9 leaves 0.4 and 0.99 leaves 0.49
  // even for a single step.
  for (auto [w, h] : {std::pair{0.9, 8.5}, std::pair{11.0, 0.99}, std::pair{0.5, 0.5}}) {
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    ASSERT_TRUE(qvx::SetPaperSize(w, h));
    qvx::ClearTrace();
    EXPECT_EQ(CQXFrameMgmt().CascadeFrames(ids.data(), 3), CQXFrameMgmt::ArrangeResult::NoRoom);
    EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
    EXPECT_EQ(Calls("WorkViewFitPaper"), 0);
    for (QvxUniqueID id : ids) ExpectRect(id, 5, 4, 1, 1);
    ExpectBalanced();
  }
}

TEST_F(ArrangeTest, CascadeOnAPaperOfExactlyOneUnit) {
  const std::vector<QvxUniqueID> ids = MakeFrames(3);
  ASSERT_TRUE(qvx::SetPaperSize(1.0, 1.0));
  CQXFrameMgmt().CascadeFrames(ids.data(), 3);
  // Only a run of one leaves 0.5 here, as a second step would cut it to 0.25. All three frames
  // therefore share the same rectangle.
  for (QvxUniqueID id : ids) ExpectRect(id, 0.25, 0.25, 0.5, 0.5);
}

// ---- Tile ---------------------------------------------------------------------------

struct TileCase {
  int count;
  int verticalColumns, verticalRows;
  int horizontalColumns, horizontalRows;
};

// Pairs each grid with a direction; the bool is true for horizontal tiling.
class TileTest : public ArrangeTest,
                 public ::testing::WithParamInterface<std::tuple<TileCase, bool>> {};

// Cells of (W - 0.5) / columns by (H - 0.5) / rows, filled row by row from the
// first entry of the list.
TEST_P(TileTest, GridFilledRowByRow) {
  const auto& [c, horizontal] = GetParam();
  const int columns = horizontal ? c.horizontalColumns : c.verticalColumns;
  const int rows = horizontal ? c.horizontalRows : c.verticalRows;
  const std::vector<QvxUniqueID> ids = MakeFrames(c.count);
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  // Makes the active frame a known one, so the check after tiling has something definite to
  // compare with.
  ASSERT_TRUE(qvx::ActivateFrame(ids[0]));
  CQXFrameMgmt mgmt;
  if (horizontal) {
    mgmt.TileFramesHorizontally(ids.data(), c.count);
  } else {
    mgmt.TileFramesVertically(ids.data(), c.count);
  }
  const double w = 10.5 / columns, h = 8.0 / rows;
  for (int i = 0; i < c.count; ++i) {
    ExpectRect(ids[i], 0.25 + (i % columns) * w, 0.25 + (i / columns) * h, w, h);
  }
  EXPECT_EQ(qvx::ActiveFrame(), ids[0]) << "tiling leaves the formerly active frame active";
  EXPECT_EQ(qvx::DrawingOrder(), order);
}

// The vertical grids have the square root of the count, rounded up, as columns; the horizontal
// ones have it rounded down. Rows follow from the count. The two are therefore not always each
// other turned round: 7 frames give 3 x 3 vertically but 2 columns by 4 rows horizontally.
INSTANTIATE_TEST_SUITE_P(
    OneToTwelve, TileTest,
    ::testing::Combine(
        ::testing::Values(TileCase{1, 1, 1, 1, 1}, TileCase{2, 2, 1, 1, 2}, TileCase{3, 2, 2, 1, 3},
                          TileCase{4, 2, 2, 2, 2}, TileCase{5, 3, 2, 2, 3}, TileCase{6, 3, 2, 2, 3},
                          TileCase{7, 3, 3, 2, 4}, TileCase{8, 3, 3, 2, 4}, TileCase{9, 3, 3, 3, 3},
                          TileCase{10, 4, 3, 3, 4}, TileCase{11, 4, 3, 3, 4},
                          TileCase{12, 4, 3, 3, 4}),
        ::testing::Bool()),
    [](const auto& info) {
      // Test names within a suite must be unique, and each count occurs once per direction, hence
      // the suffix.
      return std::to_string(std::get<0>(info.param).count) +
             (std::get<1>(info.param) ? "_horizontal" : "_vertical");
    });

TEST_F(ArrangeTest, FiveFramesExample) {
  const std::vector<QvxUniqueID> ids = MakeFrames(5);
  CQXFrameMgmt mgmt;
  mgmt.TileFramesVertically(ids.data(), 5);
  // Three columns of 3.5 and two rows of 4.0; the sixth cell stays empty. Horizontally, entry 4 is
  // in column 0 of row 2, which explains the doubled height in its y.
  const double xs[] = {0.25, 3.75, 7.25};
  for (int i = 0; i < 5; ++i) ExpectRect(ids[i], xs[i % 3], i < 3 ? 0.25 : 4.25, 3.5, 4.0);
  mgmt.TileFramesHorizontally(ids.data(), 5);
  ExpectRect(ids[4], 0.25, 0.25 + 2 * (8.0 / 3), 5.25, 8.0 / 3);
  EXPECT_NEAR(8.0 / 3, 2.6667, 1e-4);
}

TEST_F(ArrangeTest, ListOrderDecidesTheCells) {
  std::vector<QvxUniqueID> ids = MakeFrames(3);
  const std::vector<QvxUniqueID> reversed(ids.rbegin(), ids.rend());
  CQXFrameMgmt().TileFramesVertically(reversed.data(), 3);
  ExpectRect(ids[2], 0.25, 0.25, 5.25, 4.0);
  // The third entry of the reversed list opens the second row of the 2 x 2 grid, at y = 0.25 +
  // 4.0.
  ExpectRect(ids[0], 0.25, 4.25, 5.25, 4.0);
}

TEST_F(ArrangeTest, UnknownFrameLeavesItsCellEmpty) {
  std::vector<QvxUniqueID> ids = MakeFrames(2);
  // In front, the unknown entry holds the first of three rows, so ids[1], the first real frame,
  // must start one row down.
  ids.insert(ids.begin(), kUnknown);
  qvx::ClearTrace();
  CQXFrameMgmt().TileFramesHorizontally(ids.data(), 3);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 2);
  ExpectRect(ids[1], 0.25, 0.25 + 8.0 / 3, 10.5, 8.0 / 3);
}

TEST_F(ArrangeTest, ComputeCellSizeOnTheDefaultPaper) {
  double w = 0, h = 0;
  // The gap starts at 0.0, so the width is (11 - 0.5) / 3 = 3.5 and the height (8.5 - 0.5) / 2 =
  // 4.0.
  CQXFrameMgmt::ComputeCellSize(3, 2, 0.0, 0.25, 0.25, w, h);
  EXPECT_NEAR(w, 3.5, kEps);
  EXPECT_NEAR(h, 4.0, kEps);
  CQXFrameMgmt::ComputeCellSize(2, 3, 0.0, 0.25, 0.25, w, h);
  EXPECT_NEAR(w, 5.25, kEps);
  EXPECT_NEAR(h, 8.0 / 3, kEps);
}

// Cells under 0.5 overlap through a negative gap in steps of 0.01 until they
// reach 0.5; the grid then reaches past the far margin.
TEST_F(ArrangeTest, NarrowPaperOverlapsTheCells) {
  ASSERT_TRUE(qvx::SetPaperSize(1.0, 8.5));
  double w = 0, h = 0;
  CQXFrameMgmt::ComputeCellSize(4, 2, 0.0, 0.25, 0.25, w, h);
  EXPECT_GE(w, 0.5);
  // Without overlap a cell would be (1.0 - 0.5) / 4 = 0.125 wide. Four cells have three gaps, so
  // each step of 0.01 widens a cell by 0.0075; the bound allows no more than one such step beyond
  // 0.5.
  EXPECT_LT(w, 0.5 + 3 * 0.01 / 4 + kEps);
  EXPECT_GE(h, 0.5);

  const std::vector<QvxUniqueID> ids = MakeFrames(8);
  CQXFrameMgmt().TileFramesVertically(ids.data(), 8);  // 3 x 3
  EXPECT_GE(Get(ids[0]).width, 0.5);
  // ids[2] ends the first row. Three cells of 0.5 set edge to edge from 0.25 would end at 1.75,
  // while the margin lies at 0.75.
  EXPECT_GT(Get(ids[2]).x + Get(ids[2]).width, 1.0 - 0.25) << "reaches past the margin";
}

// A direction of one cell gains nothing from the gap: the grid is refused.
TEST_F(ArrangeTest, GridWithNoRoomInASingleCellDirectionIsRefused) {
  const std::vector<QvxUniqueID> ids = MakeFrames(2);
  ASSERT_TRUE(qvx::SetPaperSize(0.9, 0.9));
  double w = 0, h = 0;
  CQXFrameMgmt::ComputeCellSize(1, 1, 0.0, 0.25, 0.25, w, h);
  // The size comes back too small, at 0.4, rather than being raised to 0.5; the tile calls below
  // turn that into a refusal.
  EXPECT_LT(w, 0.5);
  qvx::ClearTrace();
  CQXFrameMgmt mgmt;
  // 1 x 2: one column on a narrow paper; 2 x 1: one row on a low paper.
  EXPECT_EQ(mgmt.TileFramesHorizontally(ids.data(), 2), CQXFrameMgmt::ArrangeResult::NoRoom);
  EXPECT_EQ(mgmt.TileFramesVertically(ids.data(), 2), CQXFrameMgmt::ArrangeResult::NoRoom);
  EXPECT_EQ(Calls("FrameSetPosAndSize"), 0);
  EXPECT_EQ(Calls("WorkViewFitPaper"), 0);
  for (QvxUniqueID id : ids) ExpectRect(id, 5, 4, 1, 1);
}

// ---- Maximized frames ------------------------------------------------------------

enum class Arrangement { Cascade, TileVertically, TileHorizontally };

CQXFrameMgmt::ArrangeResult Arrange(Arrangement arrangement, const std::vector<QvxUniqueID>& ids) {
  CQXFrameMgmt frames;
  const auto count = static_cast<int32_t>(ids.size());
  switch (arrangement) {
    case Arrangement::Cascade: return frames.CascadeFrames(ids.data(), count);
    case Arrangement::TileVertically: return frames.TileFramesVertically(ids.data(), count);
    case Arrangement::TileHorizontally: return frames.TileFramesHorizontally(ids.data(), count);
  }
  // Every enumerator returns above; this only gives the function a value on the path after the
  // switch.
  return CQXFrameMgmt::ArrangeResult::Arranged;
}

class MaximizedArrangeTest : public ArrangeTest,
                             public ::testing::WithParamInterface<Arrangement> {
 protected:
  // Three frames, the middle one maximized; the rectangles the arrangement
  // gives them with no frame maximized.
  void SetUp() override {
    ArrangeTest::SetUp();
    ids = MakeFrames(3);
    ASSERT_TRUE(qvx::ActivateFrame(ids[0]));
    Arrange(GetParam(), ids);
    // Recorded before anything is maximized, as the reference for both tests. The frames are then
    // moved away, so that a later match can only come from a new arrangement.
    for (QvxUniqueID id : ids) cells.push_back(Get(id));
    for (QvxUniqueID id : ids) ASSERT_TRUE(qvx::MoveFrame(id, 5, 4));
    ASSERT_TRUE(qvx::ActivateFrame(ids[0]));
    ASSERT_TRUE(CQXFrameMgmt().MaximizeFrame(ids[1]));
    // Maximizing writes the flag too, and that write must not enter the count of the test.
    qvx::ClearTrace();
  }

  std::vector<QvxUniqueID> ids;
  std::vector<qvx::Frame> cells;
};

// The maximized frame takes its cell and is no longer maximized, so the next
// redraw leaves it there instead of covering the others again.
TEST_P(MaximizedArrangeTest, APlacedFrameIsNoLongerMaximized) {
  EXPECT_EQ(Arrange(GetParam(), ids), CQXFrameMgmt::ArrangeResult::Arranged);
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 1) << "only the maximized frame's flag is written";
  EXPECT_EQ(Aux(ids[1], "FramePos.IsMaximized"), "FALSE");
  // The upkeep fits frames still flagged as maximized to the work area again, so a flag left at
  // TRUE would show up as a wrong rectangle below.
  PreDrawUpkeep();
  for (size_t i = 0; i < ids.size(); ++i) {
    ExpectRect(ids[i], cells[i].x, cells[i].y, cells[i].width, cells[i].height);
  }
}

// A flag the host refuses to clear: that frame stays maximized where it is,
// the others are placed, and the caller is told.
TEST_P(MaximizedArrangeTest, AFrameWhoseFlagCannotBeClearedStaysMaximized) {
  const qvx::Frame maximized = Get(ids[1]);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, -1);
  EXPECT_EQ(Arrange(GetParam(), ids), CQXFrameMgmt::ArrangeResult::FlagRefused);
  qvx::ClearFaults();
  EXPECT_EQ(Aux(ids[1], "FramePos.IsMaximized"), "TRUE");
  ExpectRect(ids[1], maximized.x, maximized.y, maximized.width, maximized.height);
  // The outer frames keep the cells they have in a full arrangement: the place of the refused
  // frame is left free, not closed up.
  for (size_t i : {0u, 2u}) {
    ExpectRect(ids[i], cells[i].x, cells[i].y, cells[i].width, cells[i].height);
  }
}

INSTANTIATE_TEST_SUITE_P(All, MaximizedArrangeTest,
                         ::testing::Values(Arrangement::Cascade, Arrangement::TileVertically,
                                           Arrangement::TileHorizontally),
                         [](const auto& info) {
                           switch (info.param) {
                             case Arrangement::Cascade: return std::string("Cascade");
                             case Arrangement::TileVertically: return std::string("Vertically");
                             case Arrangement::TileHorizontally: return std::string("Horizontally");
                           }
                           return std::string();
                         });

TEST_F(ArrangeTest, EmptyListsMoveNothing) {
  MakeFrames(2);
  qvx::ClearTrace();
  CQXFrameMgmt mgmt;
  mgmt.CascadeFrames(nullptr, 0);
  mgmt.TileFramesVertically(nullptr, 0);
  // No entries and a 0 x 0 grid: it must return before even asking the host for the paper size, as
  // the call total of zero shows.
  CQXFrameMgmt::ArrangeGrid(nullptr, 0, 0);
  EXPECT_EQ(qvx::TotalCalls(), 0);
}

}  // namespace
