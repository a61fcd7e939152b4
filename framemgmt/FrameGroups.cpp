// Group labels and the frame attributes behind them.
//
// Choices of ours where the host can give odd values:
//   - a plot type outside 1..5 gets the label "Plot Type N";
//   - a dataset label longer than the 4,096-byte label buffer is cut inside
//     the title, at a UTF-8 character boundary, so the ": <id>" part stays;
//   - the dataset identifier is printed with all its 64 bits.
#include "FrameGroups.h"

#include "QXVarnelAuxData.h"

namespace {

constexpr size_t kLabelBuffer = 4096;  // bytes, with the terminator
// The host's linking attribute that holds a frame's link group.
constexpr const char* kLinkAttribute = "BETWEENFRAMES";
constexpr const char* kLinkGroup = "LINKGROUP";

// The longest prefix of text, at most limit bytes, that does not end inside a
// UTF-8 sequence.
std::string CutUtf8(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text;
  size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::string DatasetLabel() {
  if (!QvxUtilDataSetIsAvailable()) return "No Dataset";
  HostString title;
  QvxUtilDataSetGetInfo(title.Receive(), nullptr, nullptr);
  const std::string id = std::to_string(QvxUtilDataSetGetUniqueID());
  if (!title) return "Id: " + id;
  const std::string suffix = ": " + id;
  return CutUtf8(title.CStr(), kLabelBuffer - 1 - suffix.size()) + suffix;
}

std::string PlotTypeLabel(int plotType) {
  const char* name = PlotTypeName(plotType);
  return name != nullptr ? name : "Plot Type " + std::to_string(plotType);
}

}  // namespace

std::string GroupLabel(const ActiveFrame& frame, GroupingMode mode) {
  switch (mode) {
    case GroupingMode::Dataset:
      return DatasetLabel();
    case GroupingMode::PlotType:
      return PlotTypeLabel(GetPlotType(frame));
    case GroupingMode::LinkGroup:
      return "Link Group " + std::to_string(GetLinkGroup(frame));
    case GroupingMode::Category:
      return CQXVarnelAuxData(frame).CategoryOrUncategorized();
    case GroupingMode::None:
    default:
      return std::string();
  }
}

const char* PlotTypeName(int plotType) {
  switch (plotType) {
    case 1: return "3D";
    case 2: return "2D";
    case 3: return "XY";
    case 4: return "Sketch";
    case 5: return "Polar";
    default: return nullptr;
  }
}

int GetPlotType(const ActiveFrame& /*frame*/) { return QvxUtilFrameGetPlotType(); }

bool SetPlotType(const ActiveFrame& /*frame*/, int plotType) {
  return QvxUtilFrameSetPlotType(plotType);
}

bool HasDataset(const ActiveFrame& /*frame*/) { return QvxUtilDataSetIsAvailable(); }

int32_t GetLinkGroup(const ActiveFrame& /*frame*/) {
  return QvxUtilLinkingGetValue(kLinkAttribute, kLinkGroup);
}

bool SetLinkGroup(const ActiveFrame& /*frame*/, int32_t linkGroup) {
  return QvxUtilLinkingSetValue(kLinkAttribute, kLinkGroup, linkGroup) == 0;
}
