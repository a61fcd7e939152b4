// The shown rule, the hidden place, and the rectangles of cascades and tile
// grids: pure, no host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "QXFrameMgmt.h"
#include "support/RectPrinting.h"

namespace {

constexpr PaperSize kPaper{11, 8.5};
constexpr double kEps = 1e-9;

// ---- Shown -----------------------------------------------------------------

struct ShownCase {
  const char* name;
  Rect rect;
  bool shown;
};

class ShownTest : public ::testing::TestWithParam<ShownCase> {};

// A frame is shown when it overlaps the open rectangle of the paper; touching
// an edge is not overlapping.
TEST_P(ShownTest, OverlapWithTheOpenPaper) {
  EXPECT_EQ(OverlapsPaper(GetParam().rect, kPaper), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ShownTest,
    ::testing::Values(ShownCase{"inside", {1, 1, 2, 2}, true},
                      ShownCase{"xAtPaperWidth", {11, 1, 2, 2}, false},
                      ShownCase{"xJustInside", {10.999, 1, 2, 2}, true},
                      ShownCase{"rightEdgeAtZero", {-2, 1, 2, 2}, false},
                      ShownCase{"rightEdgeJustPastZero", {-2, 1, 2.001, 2}, true},
                      ShownCase{"yAtPaperHeight", {1, 8.5, 2, 2}, false},
                      ShownCase{"bottomEdgeAtZero", {1, -2, 2, 2}, false},
                      ShownCase{"bottomEdgeJustPastZero", {1, -2, 2, 2.001}, true},
                      ShownCase{"hiddenPosition", {-100, -100, 2, 2}, false},
                      ShownCase{"largerThanHiding", {-100, -100, 101, 101}, true},
                      ShownCase{"largerInOneDirectionOnly", {-100, -100, 120, 2}, false},
                      ShownCase{"coversThePaper", {-1, -1, 20, 20}, true},
                      ShownCase{"onlyXOverlaps", {1, 9, 2, 2}, false}),
    [](const ::testing::TestParamInfo<ShownCase>& info) { return info.param.name; });

TEST(HiddenRect, KeepsTheSizeAtTheHiddenPlace) {
  constexpr Rect hidden = HiddenRect(Rect{3, 4, 5.5, 6.25});
  static_assert(hidden == Rect{-100, -100, 5.5, 6.25});
  static_assert(!OverlapsPaper(hidden, kPaper));
}

// ---- Cascade ---------------------------------------------------------------

struct CascadeCase {
  int count;
  int run;
  double width, height;
};

class CascadeTest : public ::testing::TestWithParam<CascadeCase> {};

// Entry j counted from the end of the list takes step j mod run: the last
// entry sits at the paper's corner, and each run starts there again.
TEST_P(CascadeTest, RunsFromTheLastEntry) {
  const CascadeCase& c = GetParam();
  const std::optional<std::vector<Rect>> rects = CQXFrameMgmt::CascadeRects(c.count, kPaper);
  ASSERT_TRUE(rects.has_value());
  ASSERT_EQ(rects->size(), static_cast<size_t>(c.count));
  for (int j = 0; j < c.count; ++j) {
    const double at = 0.25 + 0.25 * (j % c.run);
    EXPECT_EQ((*rects)[static_cast<size_t>(c.count - 1 - j)], (Rect{at, at, c.width, c.height}))
        << "entry " << c.count - 1 - j;
  }
}

// Ten frames make one run ending 0.25 short of the far edges; forty need two
// runs of twenty; forty-one runs of 21 and 20, the last entry and the
// twenty-second from the end both at the corner.
INSTANTIATE_TEST_SUITE_P(Paper11x8, CascadeTest,
                         ::testing::Values(CascadeCase{1, 1, 10.5, 8.0},
                                           CascadeCase{10, 10, 8.25, 5.75},
                                           CascadeCase{40, 20, 5.75, 3.25},
                                           CascadeCase{41, 21, 5.5, 3.0}));

TEST(Cascade, TheLastStepOfARunEndsAtTheFarMargin) {
  const std::vector<Rect> rects = CQXFrameMgmt::CascadeRects(10, kPaper).value();
  EXPECT_EQ(rects.front().x + rects.front().width, 11 - 0.25);
  EXPECT_EQ(rects.front().y + rects.front().height, 8.5 - 0.25);
}

// Under 1.0 paper unit in a direction, not even one frame of 0.5 fits.
TEST(Cascade, APaperWithNoRoomHasNoCascade) {
  for (const PaperSize paper : {PaperSize{0.9, 8.5}, PaperSize{11, 0.99}, PaperSize{0.5, 0.5}}) {
    SCOPED_TRACE(std::to_string(paper.width) + " x " + std::to_string(paper.height));
    EXPECT_FALSE(CQXFrameMgmt::CascadeRects(3, paper).has_value());
  }
  EXPECT_EQ(CQXFrameMgmt::CascadeRects(3, {1, 1}).value(),
            std::vector<Rect>(3, Rect{0.25, 0.25, 0.5, 0.5}));
  EXPECT_TRUE(CQXFrameMgmt::CascadeRects(0, kPaper).value().empty());
}

// ---- Tile ------------------------------------------------------------------

struct GridCase {
  int count;
  int verticalColumns, verticalRows;
  int horizontalColumns, horizontalRows;
};

class TileTest : public ::testing::TestWithParam<std::tuple<GridCase, bool>> {};

// Cells of (W - 0.5) / columns by (H - 0.5) / rows that touch, filled row by
// row from the first entry of the list. Vertical tiling favours cells side by
// side, horizontal tiling stacked cells.
TEST_P(TileTest, GridFilledRowByRow) {
  const auto& [c, horizontal] = GetParam();
  const int columns = horizontal ? c.horizontalColumns : c.verticalColumns;
  const int rows = horizontal ? c.horizontalRows : c.verticalRows;
  const std::vector<Rect> rects = CQXFrameMgmt::TileRects(c.count, horizontal, kPaper).value();
  ASSERT_EQ(rects.size(), static_cast<size_t>(c.count));
  const double w = 10.5 / columns, h = 8.0 / rows;
  for (int i = 0; i < c.count; ++i) {
    EXPECT_EQ(rects[static_cast<size_t>(i)], (Rect{0.25 + (i % columns) * w, 0.25 + (i / columns) * h, w, h}))
        << "entry " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    OneToTwelve, TileTest,
    ::testing::Combine(
        ::testing::Values(GridCase{1, 1, 1, 1, 1}, GridCase{2, 2, 1, 1, 2}, GridCase{3, 2, 2, 1, 3},
                          GridCase{4, 2, 2, 2, 2}, GridCase{5, 3, 2, 2, 3}, GridCase{6, 3, 2, 2, 3},
                          GridCase{7, 3, 3, 2, 4}, GridCase{8, 3, 3, 2, 4}, GridCase{9, 3, 3, 3, 3},
                          GridCase{10, 4, 3, 3, 4}, GridCase{11, 4, 3, 3, 4},
                          GridCase{12, 4, 3, 3, 4}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::to_string(std::get<0>(info.param).count) +
             (std::get<1>(info.param) ? "_horizontal" : "_vertical");
    });

TEST(Tile, FiveFrames) {
  const std::vector<Rect> vertical = CQXFrameMgmt::TileRects(5, false, kPaper).value();
  const double xs[] = {0.25, 3.75, 7.25};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(vertical[static_cast<size_t>(i)], (Rect{xs[i % 3], i < 3 ? 0.25 : 4.25, 3.5, 4.0}));
  }
  const std::vector<Rect> horizontal = CQXFrameMgmt::TileRects(5, true, kPaper).value();
  EXPECT_NEAR(horizontal[4].y, 0.25 + 2 * (8.0 / 3), kEps);
  EXPECT_NEAR(horizontal[4].height, 2.6667, 1e-4);
  EXPECT_EQ(horizontal[4].width, 5.25);
}

// A direction of one cell gains nothing from overlapping: one column on a
// narrow paper, one row on a low one, has no grid.
TEST(Tile, ADirectionOfOneCellWithNoRoomHasNoGrid) {
  const PaperSize tiny{0.9, 0.9};
  EXPECT_FALSE(CQXFrameMgmt::TileRects(2, true, tiny).has_value());   // 1 x 2
  EXPECT_FALSE(CQXFrameMgmt::TileRects(2, false, tiny).has_value());  // 2 x 1
  EXPECT_FALSE(CQXFrameMgmt::TileRects(1, false, {11, 0.75}).has_value());
  EXPECT_TRUE(CQXFrameMgmt::TileRects(0, false, kPaper).value().empty());
}

// ---- The cell-size rule ----------------------------------------------------

struct CellRuleCase {
  double paperWidth, paperHeight;
  int count;
  bool horizontal;
  int columns, rows;
  bool overlapping;  // cells under 0.5 at gap 0: the gap turned negative
};

std::string Name(const CellRuleCase& c) {
  char text[96];
  std::snprintf(text, sizeof text, "%gx%g_%d_%s", c.paperWidth, c.paperHeight, c.count,
                c.horizontal ? "horizontal" : "vertical");
  std::string name = text;
  for (char& ch : name) {
    if (ch == '.') ch = 'p';
  }
  return name;
}

class CellRuleTest : public ::testing::TestWithParam<CellRuleCase> {};

// While the cells are at least 0.5 at gap 0, the grid is exactly that of
// cells touching, as it always was. Past it the cells overlap: the gap turns
// negative in steps of 0.01 until both sizes reach 0.5, and the positions step
// by cell size plus gap, so the grid ends at the far margin and every tile
// stays on the paper.
TEST_P(CellRuleTest, Grid) {
  const CellRuleCase& c = GetParam();
  const PaperSize paper{c.paperWidth, c.paperHeight};
  const std::vector<Rect> rects = CQXFrameMgmt::TileRects(c.count, c.horizontal, paper).value();
  ASSERT_EQ(rects.size(), static_cast<size_t>(c.count));
  const CQXFrameMgmt::CellSize cell =
      CQXFrameMgmt::ComputeCellSize(c.columns, c.rows, 0.0, 0.25, 0.25, paper);
  EXPECT_EQ(cell.gap < 0, c.overlapping);
  EXPECT_GE(cell.width, 0.5);
  EXPECT_GE(cell.height, 0.5);
  if (!c.overlapping) {
    const double w = (c.paperWidth - 0.5) / c.columns, h = (c.paperHeight - 0.5) / c.rows;
    for (int i = 0; i < c.count; ++i) {
      ASSERT_EQ(rects[static_cast<size_t>(i)],
                (Rect{0.25 + (i % c.columns) * w, 0.25 + (i / c.columns) * h, w, h}))
          << "entry " << i;
    }
    return;
  }
  // The gap is the first step that gives both sizes 0.5: one step less
  // leaves a size under it.
  const double less = cell.gap + 0.01;
  EXPECT_TRUE((c.paperWidth - 0.5 - (c.columns - 1) * less) / c.columns < 0.5 ||
              (c.paperHeight - 0.5 - (c.rows - 1) * less) / c.rows < 0.5)
      << "gap " << cell.gap;
  for (int i = 0; i < c.count; ++i) {
    const Rect& r = rects[static_cast<size_t>(i)];
    EXPECT_EQ(r.width, cell.width);
    EXPECT_EQ(r.height, cell.height);
    EXPECT_GE(r.x, 0.25 - kEps) << "entry " << i;
    EXPECT_GE(r.y, 0.25 - kEps) << "entry " << i;
    EXPECT_LE(r.x + r.width, c.paperWidth - 0.25 + kEps) << "entry " << i;
    EXPECT_LE(r.y + r.height, c.paperHeight - 0.25 + kEps) << "entry " << i;
    ASSERT_TRUE(OverlapsPaper(r, paper)) << "entry " << i << " would be hidden";
  }
  // The last column and the last row end at the far margin.
  const Rect& lastColumn = rects[static_cast<size_t>(c.columns - 1)];
  EXPECT_NEAR(lastColumn.x + lastColumn.width, c.paperWidth - 0.25, kEps);
  const Rect& lastRow = rects[static_cast<size_t>((c.rows - 1) * c.columns)];
  EXPECT_NEAR(lastRow.y + lastRow.height, c.paperHeight - 0.25, kEps);
}

INSTANTIATE_TEST_SUITE_P(
    CountsAndPapers, CellRuleTest,
    ::testing::Values(
        // 11 x 8.5, vertical: the rows reach 0.5 at 16 and stay there up to
        // 17 x 16 cells.
        CellRuleCase{11, 8.5, 256, false, 16, 16, false},
        CellRuleCase{11, 8.5, 272, false, 17, 16, false},
        CellRuleCase{11, 8.5, 273, false, 17, 17, true},
        CellRuleCase{11, 8.5, 400, false, 20, 20, true},
        // 11 x 8.5, horizontal: stacked cells run out first, and a square
        // count brings the touching grid back.
        CellRuleCase{11, 8.5, 240, true, 15, 16, false},
        CellRuleCase{11, 8.5, 241, true, 15, 17, true},
        CellRuleCase{11, 8.5, 256, true, 16, 16, false},
        CellRuleCase{11, 8.5, 257, true, 16, 17, true},
        CellRuleCase{11, 8.5, 300, true, 17, 18, true},
        CellRuleCase{11, 8.5, 2000, true, 44, 46, true},
        // Upright paper.
        CellRuleCase{8.5, 11, 256, false, 16, 16, false},
        CellRuleCase{8.5, 11, 257, false, 17, 16, true},
        CellRuleCase{8.5, 11, 288, true, 16, 18, false},
        CellRuleCase{8.5, 11, 289, true, 17, 17, true},
        // Small papers, where two or three frames already overlap.
        CellRuleCase{1, 8.5, 1, false, 1, 1, false},
        CellRuleCase{1, 8.5, 2, false, 2, 1, true},
        CellRuleCase{1, 8.5, 3, true, 1, 3, false},
        CellRuleCase{1, 8.5, 4, true, 2, 2, true},
        CellRuleCase{3, 2, 12, false, 4, 3, false},
        CellRuleCase{3, 2, 13, false, 4, 4, true},
        CellRuleCase{30, 20, 1560, false, 40, 39, false},
        CellRuleCase{30, 20, 1561, false, 40, 40, true}),
    [](const ::testing::TestParamInfo<CellRuleCase>& info) { return Name(info.param); });

// Tiling 300 frames horizontally or 400 vertically on 11 x 8.5 used to leave
// 28, respectively 94, of them wholly off the paper. Every count up to 400,
// and a few far beyond, on papers of several shapes: each tile on the paper.
TEST(CellRule, EveryTileStaysOnThePaper) {
  std::vector<int> counts;
  for (int count = 1; count <= 400; ++count) counts.push_back(count);
  for (const int count : {641, 1000, 2000, 4999}) counts.push_back(count);
  for (const PaperSize paper : {kPaper, PaperSize{8.5, 11}, PaperSize{1, 8.5}, PaperSize{3, 2},
                                PaperSize{40, 1.25}}) {
    for (const bool horizontal : {false, true}) {
      for (const int count : counts) {
        const std::optional<std::vector<Rect>> rects =
            CQXFrameMgmt::TileRects(count, horizontal, paper);
        if (!rects) continue;  // a direction of one cell with no room
        for (const Rect& r : *rects) {
          ASSERT_TRUE(OverlapsPaper(r, paper) && r.x >= 0 && r.y >= 0 &&
                      r.x + r.width <= paper.width + kEps && r.y + r.height <= paper.height + kEps)
              << count << (horizontal ? " horizontally" : " vertically") << " on " << paper.width
              << " x " << paper.height;
        }
      }
    }
  }
}

TEST(CellRule, NoCellsForAGridOfNoCells) {
  const CQXFrameMgmt::CellSize cell = CQXFrameMgmt::ComputeCellSize(0, 3, 0.0, 0.25, 0.25, kPaper);
  EXPECT_EQ(cell.width, 0);
  EXPECT_EQ(cell.height, 0);
}

}  // namespace
