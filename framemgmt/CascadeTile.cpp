// Cascade and tile: equal frames on the paper within a margin of 0.25.
//
// Both keep every frame at least 0.5 wide and high and end by fitting the view
// to the paper; neither changes the drawing order. On a paper too small for a
// frame of that size (under 1.0 in a direction where neither fewer frames per
// run nor overlapping cells can help) the arrangement is refused: no frame
// moves and the view stays, instead of searching forever for a size that
// cannot exist.
//
// A frame the arrangement places is no longer maximized: left flagged, the
// pre-draw upkeep would fit it to the work area again at the next redraw. Its
// flag is cleared before it moves; a frame whose flag the host refuses to
// clear stays where it is, as an unknown frame does.
#include <qvx.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "ActiveFrameState.h"
#include "BusyScope.h"
#include "QXFrameMgmt.h"

namespace {
constexpr double kMargin = 0.25;
constexpr double kCascadeStep = 0.25;
constexpr double kMinimumSize = 0.5;
constexpr double kGapDecrement = 0.01;

bool TooSmall(double width, double height) { return width < kMinimumSize || height < kMinimumSize; }

// Activates id and makes sure it is not maximized. False when no frame has id
// or its maximized flag could not be cleared; `refused` tells the second.
bool PrepareToPlace(QvxUniqueID id, bool& refused) {
  if (!QvxUtilFrameActivateByUniqueID(id)) return false;
  CQXFrameMgmt frames;
  if (frames.IsFrameMaximized(0) && !frames.SetMaximizedFlag(id, false)) {
    refused = true;
    return false;
  }
  return true;
}

CQXFrameMgmt::ArrangeResult Result(bool refused) {
  return refused ? CQXFrameMgmt::ArrangeResult::FlagRefused : CQXFrameMgmt::ArrangeResult::Arranged;
}
}  // namespace

CQXFrameMgmt::ArrangeResult CQXFrameMgmt::CascadeFrames(const QvxUniqueID* ids, int32_t count) {
  if (ids == nullptr || count <= 0) return ArrangeResult::Arranged;
  BusyScope busy;
  double paperWidth = 0, paperHeight = 0;
  QvxUtilPaperGetDimensions(&paperWidth, &paperHeight);

  // The longest run whose last frame still has the minimum size; more runs of
  // fewer frames each until it fits.
  int k = 1;
  int run = count;
  double width = 0, height = 0;
  for (;;) {
    const double offset = (run - 1) * kCascadeStep;
    width = paperWidth - offset - 2 * kMargin;
    height = paperHeight - offset - 2 * kMargin;
    if (!TooSmall(width, height)) break;
    if (run == 1) return ArrangeResult::NoRoom;  // not even one frame per run fits
    ++k;
    run = static_cast<int>(std::ceil(static_cast<double>(count) / k));
  }

  // From the last entry to the first, so the last one sits at the corner. No
  // active-frame guard: the list's first frame is left active.
  int step = 0;
  bool refused = false;
  for (int32_t i = count - 1; i >= 0; --i) {
    if (PrepareToPlace(ids[i], refused)) {
      const double at = kMargin + kCascadeStep * step;
      QvxUtilFrameSetPosAndSize(at, at, width, height);
    }
    if (++step == run) step = 0;  // a frame left out still takes its step
  }
  QvxUtilWorkViewFitPaper();
  return Result(refused);
}

CQXFrameMgmt::ArrangeResult CQXFrameMgmt::TileFramesVertically(const QvxUniqueID* ids,
                                                                int32_t count) {
  return TileFrames(ids, count, false);
}

CQXFrameMgmt::ArrangeResult CQXFrameMgmt::TileFramesHorizontally(const QvxUniqueID* ids,
                                                                  int32_t count) {
  return TileFrames(ids, count, true);
}

// Vertical tiling favours cells side by side, horizontal tiling stacked cells.
CQXFrameMgmt::ArrangeResult CQXFrameMgmt::TileFrames(const QvxUniqueID* ids, int32_t count,
                                                      bool horizontal) {
  if (ids == nullptr || count <= 0) return ArrangeResult::Arranged;
  const double root = std::sqrt(static_cast<double>(count));
  const int columns = static_cast<int>(horizontal ? std::trunc(root) : std::ceil(root));
  const int rows = static_cast<int>(std::ceil(static_cast<double>(count) / columns));
  std::vector<QvxUniqueID> cells(static_cast<size_t>(columns) * static_cast<size_t>(rows), NoFrame);
  for (int32_t i = 0; i < count; ++i) cells[static_cast<size_t>(i)] = ids[i];
  return ArrangeGrid(cells.data(), columns, rows);
}

CQXFrameMgmt::ArrangeResult CQXFrameMgmt::ArrangeGrid(const QvxUniqueID* cells, int columns,
                                                       int rows) {
  if (cells == nullptr || columns <= 0 || rows <= 0) return ArrangeResult::Arranged;
  BusyScope busy;
  ActiveFrameState active;
  double cellWidth = 0, cellHeight = 0;
  ComputeCellSize(columns, rows, 0.0, kMargin, kMargin, cellWidth, cellHeight);
  if (TooSmall(cellWidth, cellHeight)) return ArrangeResult::NoRoom;  // see ComputeCellSize
  const int64_t total = static_cast<int64_t>(columns) * rows;
  bool refused = false;
  for (int64_t i = 0; i < total; ++i) {
    if (cells[i] == NoFrame || !PrepareToPlace(cells[i], refused)) continue;
    const int64_t column = i % columns;
    const int64_t row = i / columns;
    QvxUtilFrameSetPosAndSize(kMargin + column * cellWidth, kMargin + row * cellHeight, cellWidth,
                              cellHeight);
  }
  QvxUtilWorkViewFitPaper();
  return Result(refused);
}

// A negative gap overlaps the cells and so enlarges them, but only in a
// direction with more than one cell. When a direction of one cell is too small
// the loop stops with the size under the minimum, and the caller refuses.
void CQXFrameMgmt::ComputeCellSize(int columns, int rows, double gap, double marginX,
                                   double marginY, double& cellWidth, double& cellHeight) {
  double paperWidth = 0, paperHeight = 0;
  QvxUtilPaperGetDimensions(&paperWidth, &paperHeight);
  if (columns <= 0 || rows <= 0) {
    cellWidth = cellHeight = 0;
    return;
  }
  for (;;) {
    cellWidth = (paperWidth - 2 * marginX - (columns - 1) * gap) / columns;
    cellHeight = (paperHeight - 2 * marginY - (rows - 1) * gap) / rows;
    if (!TooSmall(cellWidth, cellHeight)) return;
    // A paper of no finite size never fits; refused like a direction of one cell.
    if (!std::isfinite(cellWidth) || !std::isfinite(cellHeight)) return;
    const bool widthStuck = cellWidth < kMinimumSize && columns == 1;
    const bool heightStuck = cellHeight < kMinimumSize && rows == 1;
    if (widthStuck || heightStuck) return;
    gap -= kGapDecrement;
  }
}
