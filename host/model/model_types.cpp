#include "model_types.h"

#include <charconv>
#include <cmath>

namespace qvx::model {

namespace {
constexpr const char* kPlotTypeNames[] = {"3D", "2D", "XY", "Sketch", "Polar"};
}

bool IsValidPlotType(int plotType) {
  return plotType >= QvxPlotType_3D && plotType <= QvxPlotType_Polar;
}

bool IsValidSize(double width, double height) {
  return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

bool IsValidPosition(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

bool IsValidLinkGroup(int linkGroup) { return linkGroup >= 1; }

std::string CheckAuxItem(const std::string& name, const AuxEntry& entry) {
  if (name.empty()) return "empty item name";
  if (entry.type < 0) return "negative item type";
  if (entry.type != QvxAuxDataType_Text) {
    // A number item hands out its value as an integer, so it must be one.
    long long number = 0;
    const char* first = entry.value.data();
    const char* last = first + entry.value.size();
    auto [end, error] = std::from_chars(first, last, number);
    if (entry.value.empty() || error != std::errc() || end != last)
      return "value of a number item is not a decimal integer";
  }
  return {};
}

const char* PlotTypeName(int plotType) {
  return IsValidPlotType(plotType) ? kPlotTypeNames[plotType - 1] : nullptr;
}

int PlotTypeFromName(const std::string& name) {
  for (int i = 0; i < 5; ++i)
    if (name == kPlotTypeNames[i]) return i + 1;
  return 0;
}

}  // namespace qvx::model
