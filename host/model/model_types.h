// model_types.h: what the host's layout model adds to the plain data of a
// layout (data/layout_data.h): the contents of a layout file, the identifier
// range, and the checks and names the C operations, the control interface and
// the file loader share.
//
// Portable (no platform headers).
#pragma once

#include <layout_data.h>
#include <qvx.h>

#include <string>
#include <string_view>
#include <vector>

namespace qvx::model {

// A fresh host's paper (paper units) and work area (pixels).
constexpr double kDefaultPaperWidth = 11, kDefaultPaperHeight = 8.5;
constexpr int kDefaultWorkAreaWidth = 800, kDefaultWorkAreaHeight = 600;

// What a layout file holds: everything but the work area and the view.
struct LayoutContents {
  double paperWidth = kDefaultPaperWidth, paperHeight = kDefaultPaperHeight;
  std::vector<Dataset> datasets;
  std::vector<Frame> frames;  // back (stacking position 1) to front
  QvxUniqueID active = 0;     // 0: the front frame, or none without frames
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
// The offset of the first byte that does not start a valid UTF-8 sequence,
// std::string_view::npos when there is none.
size_t FirstInvalidUtf8Byte(std::string_view text);
// Empty when acceptable, else the reason: "WHAT is not valid UTF-8" or
// "WHAT contains a NUL character".
std::string CheckText(const std::string& text, const char* what = "text");
bool IsValidPlotType(int plotType);
bool IsValidSize(double width, double height);   // finite and positive
// A paper's sides are bounded, so that the view fitted to it, and the work
// area converted to paper units and back, stay finite and usable for any
// work area: a paper of 5e-324 would be drawn at an infinite zoom, one of
// 1.7e308 at a zoom of 0.
constexpr double kMinPaperSide = 1e-6, kMaxPaperSide = 1e6;
bool IsValidPaperSize(double width, double height);
// "must be a number from 0.000001 to 1000000", for messages.
std::string PaperSideRule();
bool IsValidPosition(double x, double y);        // finite
bool IsValidLinkGroup(int linkGroup);            // 1 or more
// Empty when the item is acceptable (name and value as CheckText), else the reason.
std::string CheckAuxItem(const AuxItem& item);

// Puts a frame's items in the order the layout keeps them: by name.
void SortAux(std::vector<AuxItem>& aux);

// The text in double quotes, as JSON writes it (\" \\ and control characters
// escaped), with bytes that are not UTF-8 as \xNN: fit for one line of a
// message whatever the text holds.
std::string QuotedText(const std::string& text);

const char* PlotTypeName(int plotType);          // "3D" ... "Polar", or null
int PlotTypeFromName(const std::string& name);   // 0 when unknown
// Every plot type's name, for a message: "3D, 2D, XY, Sketch or Polar".
std::string PlotTypeNameList();

}  // namespace qvx::model
