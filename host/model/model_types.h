// model_types.h: the plain data of a layout, as the host keeps it.
//
// Portable (no platform headers). The library converts these to the types of
// its control interface; keeping them separate lets the model stay below the
// library in the dependency order.
#pragma once

#include <qvx.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qvx::model {

struct AuxEntry {
  std::string value;  // the text; other types keep their number in decimal
  int type = QvxAuxDataType_Text;
  bool retain = true;
};

// std::map orders names by bytes as unsigned characters (char_traits<char>::lt).
using AuxMap = std::map<std::string, AuxEntry>;

struct FrameData {
  QvxUniqueID id = 0;
  std::string name;
  int plotType = QvxPlotType_XY;
  double x = 0, y = 0, width = 1, height = 1;
  int linkGroup = 1;
  QvxUniqueID dataset = 0;
  AuxMap aux;
};

struct DatasetData {
  QvxUniqueID id = 0;
  std::optional<std::string> title;
};

struct ViewData {
  double zoom = 1;
  double offsetX = 0;
  double offsetY = 0;
};

// What a layout file holds: everything but the work area and the view.
struct LayoutContents {
  double paperWidth = 11, paperHeight = 8.5;
  std::vector<DatasetData> datasets;
  std::vector<FrameData> frames;  // back (stacking position 1) to front
  QvxUniqueID active = 0;         // 0: the front frame, or none without frames
};

// Identifiers of frames and datasets: one sequence from kFirstId to kLastId.
// Above 2^32, so that a 32-bit truncation anywhere shows at once; at most
// 2^63 - 1, so that every identifier also fits a signed 64-bit integer.
constexpr QvxUniqueID kFirstId = (QvxUniqueID{1} << 32) + 1;
constexpr QvxUniqueID kLastId = (QvxUniqueID{1} << 63) - 1;

// Checks shared by the C operations, the control interface and the file loader.
// Text the host keeps must be valid UTF-8 without NUL characters: anything
// else could not be saved, or would reach the add-on cut short.
bool IsValidUtf8(const std::string& text);
// Empty when acceptable, else the reason: "WHAT is not valid UTF-8" or
// "WHAT contains a NUL character".
std::string CheckText(const std::string& text, const char* what = "text");
bool IsValidPlotType(int plotType);
bool IsValidSize(double width, double height);   // finite and positive
bool IsValidPosition(double x, double y);        // finite
bool IsValidLinkGroup(int linkGroup);            // 1 or more
// Empty when the item is acceptable (name and value as CheckText), else the reason.
std::string CheckAuxItem(const std::string& name, const AuxEntry& entry);

// The text in double quotes, as JSON writes it (\" \\ and control characters
// escaped), with bytes that are not UTF-8 as \xNN: fit for one line of a
// message whatever the text holds.
std::string QuotedText(const std::string& text);

const char* PlotTypeName(int plotType);          // "3D" ... "Polar", or null
int PlotTypeFromName(const std::string& name);   // 0 when unknown

}  // namespace qvx::model
