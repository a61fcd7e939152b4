// BenchLayout.h: the host and the frames the frame benchmarks start from.
#pragma once

#include <qvx.h>
#include <qvx_control.h>

#include <string>

#include "AddOnID.h"

// A fresh host with the add-on registered.
inline void ResetBenchHost() {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel bench");
}

// The i-th frame: "F<i>", 2 x 2, placed on a small grid of the paper.
inline qvx::Frame BenchFrame(int i) {
  qvx::Frame frame;
  // Appended rather than "F" + to_string(i), which g++ 12 at -O3 flags with a
  // false -Wrestrict.
  frame.name = "F";
  frame.name += std::to_string(i);
  frame.x = 1 + (i % 7) * 0.5;
  frame.y = 1 + (i % 5) * 0.5;
  frame.width = frame.height = 2;
  return frame;
}
