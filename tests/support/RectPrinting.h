// RectPrinting.h: how a test failure shows a rectangle of the frame code.
#pragma once

#include <ostream>

#include "FrameGeometry.h"

inline void PrintTo(const Rect& r, std::ostream* out) {
  *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
