// layout_data.h: the plain data of a frame, a dataset and the view, one type
// each for the layout model, the host library and its control interface.
//
// Portable (no platform headers) and header-only: the model keeps its layout
// in these types, and the control interface (qvx_control.h) hands them to the
// host application and the tests as they are, with nothing converted between.
#pragma once

#include <qvx.h>

#include <optional>
#include <string>
#include <vector>

namespace qvx {

// One auxiliary data item of a frame.
struct AuxItem {
  std::string name;
  std::string value;  // the text; other types keep their number in decimal
  int type = QvxAuxDataType_Text;
  bool retain = true;
};

struct Dataset {
  QvxUniqueID id = 0;
  std::optional<std::string> title;  // none: a dataset without a title
};

struct Frame {
  QvxUniqueID id = 0;
  std::string name;
  int plotType = QvxPlotType_XY;
  double x = 0, y = 0, width = 1, height = 1;  // paper units
  int linkGroup = 1;
  QvxUniqueID dataset = 0;  // 0: no dataset
  // A frame of the layout keeps its items sorted by name (bytes as unsigned
  // characters, as std::string compares), each name once.
  std::vector<AuxItem> aux;
};

struct View {
  double zoom = 1;     // pixels per paper unit
  double offsetX = 0;  // work-area pixel of paper X = 0
  double offsetY = 0;  // work-area pixel of paper Y = 0
};

}  // namespace qvx
