// FrameGeometry.h: rectangles in paper units and the rule that tells a shown
// frame from a hidden one. Pure: no host call.
//
// A frame covers X to X + Width and Y to Y + Height, the paper 0 to its width
// and 0 to its height. A frame is shown exactly when its rectangle overlaps the
// open rectangle of the paper; the add-on hides a frame by moving it to
// X = Y = -100 with its size kept.
#pragma once

struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  // Exact comparison: a NaN compares unequal, so a rectangle holding one is
  // always written.
  bool operator==(const Rect&) const = default;
};

struct PaperSize {
  double width = 0;
  double height = 0;
};

inline constexpr double kHiddenPosition = -100.0;

// Touching an edge of the paper is not overlapping it.
constexpr bool OverlapsPaper(const Rect& r, const PaperSize& paper) {
  return !(r.y >= paper.height || r.x >= paper.width || r.y + r.height <= 0 || r.x + r.width <= 0);
}

// Where a hidden frame of that size stands.
constexpr Rect HiddenRect(const Rect& r) { return {kHiddenPosition, kHiddenPosition, r.width, r.height}; }
