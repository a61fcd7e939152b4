// Cascade and tile: equal frames on the paper within a margin of 0.25, at
// least 0.5 wide and high. Pure: the commands read the paper and place the
// frames.
//
// On a paper too small for a frame of that size (under 1.0 in a direction where
// neither fewer frames per run nor overlapping cells can help) there is no
// arrangement: the commands then refuse, instead of searching forever for a
// size that cannot exist.
#include <cmath>
#include <cstdint>

#include "QXFrameMgmt.h"

namespace {
constexpr double kMargin = 0.25;
constexpr double kCascadeStep = 0.25;
constexpr double kMinimumSize = 0.5;
constexpr double kGapDecrement = 0.01;

bool TooSmall(double width, double height) { return width < kMinimumSize || height < kMinimumSize; }
}  // namespace

std::optional<std::vector<Rect>> CQXFrameMgmt::CascadeRects(int32_t count,
                                                            const PaperSize& paper) {
  if (count <= 0) return std::vector<Rect>();
  // The longest run whose last frame still has the minimum size; more runs of
  // fewer frames each until it fits.
  int k = 1;
  int run = count;
  double width = 0, height = 0;
  for (;;) {
    const double offset = (run - 1) * kCascadeStep;
    width = paper.width - offset - 2 * kMargin;
    height = paper.height - offset - 2 * kMargin;
    if (!TooSmall(width, height)) break;
    if (run == 1) return std::nullopt;  // not even one frame per run fits
    ++k;
    run = static_cast<int>(std::ceil(static_cast<double>(count) / k));
  }
  // Counted from the end of the list, entry j takes step j mod run: the last
  // entry sits at the paper's corner, each run starts there again.
  std::vector<Rect> rects(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int step = (count - 1 - i) % run;
    const double at = kMargin + kCascadeStep * step;
    rects[static_cast<size_t>(i)] = Rect{at, at, width, height};
  }
  return rects;
}

std::optional<std::vector<Rect>> CQXFrameMgmt::TileRects(int32_t count, bool horizontal,
                                                         const PaperSize& paper) {
  if (count <= 0) return std::vector<Rect>();
  const double root = std::sqrt(static_cast<double>(count));
  const int columns = static_cast<int>(horizontal ? std::trunc(root) : std::ceil(root));
  const int rows = static_cast<int>(std::ceil(static_cast<double>(count) / columns));
  const CellSize cell = ComputeCellSize(columns, rows, 0.0, kMargin, kMargin, paper);
  if (TooSmall(cell.width, cell.height)) return std::nullopt;  // see ComputeCellSize
  // Filled row by row. Cells step by their size plus the gap: with the gap at
  // 0 they touch, with a negative one they overlap, and either way the grid
  // ends at the far margin, every cell on the paper.
  std::vector<Rect> rects(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int column = i % columns;
    const int row = i / columns;
    rects[static_cast<size_t>(i)] = Rect{kMargin + column * (cell.width + cell.gap),
                                         kMargin + row * (cell.height + cell.gap), cell.width,
                                         cell.height};
  }
  return rects;
}

// A negative gap overlaps the cells and so enlarges them, but only in a
// direction with more than one cell. When a direction of one cell is too small
// the loop stops with the size under the minimum, and the caller refuses.
CQXFrameMgmt::CellSize CQXFrameMgmt::ComputeCellSize(int columns, int rows, double gap,
                                                     double marginX, double marginY,
                                                     const PaperSize& paper) {
  CellSize cell;
  if (columns <= 0 || rows <= 0) return cell;
  for (;;) {
    cell.gap = gap;
    cell.width = (paper.width - 2 * marginX - (columns - 1) * gap) / columns;
    cell.height = (paper.height - 2 * marginY - (rows - 1) * gap) / rows;
    if (!TooSmall(cell.width, cell.height)) return cell;
    // A paper of no finite size never fits; refused like a direction of one cell.
    if (!std::isfinite(cell.width) || !std::isfinite(cell.height)) return cell;
    const bool widthStuck = cell.width < kMinimumSize && columns == 1;
    const bool heightStuck = cell.height < kMinimumSize && rows == 1;
    if (widthStuck || heightStuck) return cell;
    gap -= kGapDecrement;
  }
}
