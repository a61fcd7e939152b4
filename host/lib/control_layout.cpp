// control_layout.cpp: the control interface's layout part: changes as the
// host's user makes them, reading the layout, and layout files.
#include "host_state.h"

#include <layout_file.h>

#include <set>
#include <string_view>

namespace qvx {

using lib::Host;

void ResetHost() { Host().Reset(); }
void RestartIdentifiersForTesting() { model::Layout::RestartIdsForTesting(); }
void SetLayoutFileLimitForTesting(std::uintmax_t bytes) { model::SetLayoutFileLimit(bytes); }

void SetHostVersion(int version) { Host().version = version; }
void SetBatchMode(bool on) { Host().batch = on; }

QvxUniqueID AddDataset(std::optional<std::string> title) {
  auto& host = Host();
  // Checked before the title is moved into the layout, while its text is still there to read. The
  // reason is used only if the layout returns 0; an empty one then means that the identifiers ran
  // out.
  std::string reason = title ? model::CheckText(*title, "the title") : std::string();
  QvxUniqueID id = host.layout.AddDataset(std::move(title));
  if (id == 0) host.Log("AddDataset: " + (reason.empty() ? "no identifier is left for a new dataset" : "title: " + reason));
  return id;
}

// Returns the new frame's identifier, or 0 after logging why it was refused. Nothing reaches the
// layout until the duplicate check and CheckFrame have both passed.
QvxUniqueID AddFrame(const Frame& frame) {
  auto& host = Host();
  // The views point into the caller's frame, which stays unchanged while the set is in use. The
  // copy that gets sorted is made only afterwards.
  std::set<std::string_view> names;
  for (const AuxItem& item : frame.aux) {
    if (!names.insert(item.name).second) {
      host.Log("AddFrame: duplicate auxiliary item \"" + item.name + "\"");
      return 0;
    }
  }
  Frame added = frame;
  model::SortAux(added.aux);
  std::string reason = host.layout.CheckFrame(added);
  if (!reason.empty()) {
    host.Log("AddFrame: " + reason);
    return 0;
  }
  QvxUniqueID id = host.layout.AddFrame(std::move(added), true);
  if (id == 0) host.Log("AddFrame: no identifier is left for a new frame");
  return id;
}

bool DeleteFrame(QvxUniqueID id) { return Host().layout.Delete(id); }
bool ActivateFrame(QvxUniqueID id) { return Host().layout.Activate(id); }

// Changes the position and passes the current size along, since SetGeometry takes all four values.
// An unknown identifier gives false.
bool MoveFrame(QvxUniqueID id, double x, double y) {
  auto& layout = Host().layout;
  const auto* frame = layout.Find(id);
  return frame && layout.SetGeometry(id, x, y, frame->width, frame->height);
}

bool ResizeFrame(QvxUniqueID id, double width, double height) {
  auto& layout = Host().layout;
  const auto* frame = layout.Find(id);
  return frame && layout.SetGeometry(id, frame->x, frame->y, width, height);
}

bool RenameFrame(QvxUniqueID id, const std::string& name) { return Host().layout.SetName(id, name); }
bool SetFramePlotType(QvxUniqueID id, int plotType) { return Host().layout.SetPlotType(id, plotType); }
bool SetFrameLinkGroup(QvxUniqueID id, int linkGroup) { return Host().layout.SetLinkGroup(id, linkGroup); }
bool SetFrameDataset(QvxUniqueID id, QvxUniqueID dataset) { return Host().layout.SetDataset(id, dataset); }

bool SetFrameAux(QvxUniqueID id, const AuxItem& item) { return Host().layout.SetAux(id, item); }

bool RemoveFrameAux(QvxUniqueID id, const std::string& name) { return Host().layout.RemoveAux(id, name); }
bool SetPaperSize(double width, double height) { return Host().layout.SetPaper(width, height); }
bool SetWorkAreaSize(int width, int height) { return Host().layout.SetWorkArea(width, height); }

// Walks the positions, which count from 1, downwards: with three frames it returns 3, 2, 1,
// front-most first. The work area's hit testing takes the first match and so depends on this
// order. The frames are copies, so later layout changes do not affect them.
std::vector<Frame> Frames() {
  const auto& layout = Host().layout;
  std::vector<Frame> result;
  result.reserve(layout.Count());
  for (int position = layout.Count(); position >= 1; --position) result.push_back(layout.At(position));
  return result;
}

std::vector<QvxUniqueID> DrawingOrder() { return Host().layout.Order(); }

// Returns a copy, so a caller may go on using it after changing the layout, but it does not follow
// those changes.
std::optional<Frame> FindFrame(QvxUniqueID id) {
  const Frame* frame = Host().layout.Find(id);
  if (!frame) return std::nullopt;
  return *frame;
}

// Searches from the front, so if several frames share the name the front-most one is returned.
std::optional<Frame> FindFrameByName(const std::string& name) {
  const auto& layout = Host().layout;
  for (int position = layout.Count(); position >= 1; --position)
    if (layout.At(position).name == name) return layout.At(position);
  return std::nullopt;
}

std::vector<Dataset> Datasets() { return Host().layout.Datasets(); }

QvxUniqueID ActiveFrame() { return Host().layout.ActiveId(); }
std::vector<QvxUniqueID> PickedFrames() { return Host().layout.Picked(); }

// Either pointer may be null when the caller wants only the other value.
void PaperSize(double* width, double* height) {
  if (width) *width = Host().layout.PaperWidth();
  if (height) *height = Host().layout.PaperHeight();
}

void WorkAreaSize(int* width, int* height) {
  if (width) *width = Host().layout.WorkAreaWidth();
  if (height) *height = Host().layout.WorkAreaHeight();
}

View CurrentView() { return Host().layout.View(); }
bool SetView(const View& view) { return Host().layout.SetView(view); }
bool ZoomView(double factor) { return Host().layout.ZoomAboutCentre(factor); }

// Returns nothing on success and a message on failure. The file is read into a local object and
// checked before Replace, so a refused file leaves both the layout and the current path as they
// were.
std::optional<std::string> LoadLayout(const std::string& path) {
  auto& host = Host();
  model::LayoutContents contents;
  try {
    if (auto error = model::ReadLayoutFile(path, &contents)) return error;
  } catch (const std::exception& error) {
    // Whatever the reader did not foresee (memory, the file system) is still
    // a refused file, never a crash of the host.
    return path + ": (file): " + error.what();
  }
  std::string reason = host.layout.CheckContents(contents);
  if (!reason.empty()) return path + ": " + reason;
  // The step that commits the load: every refusal has returned by now, and the path is recorded
  // only once the contents are in place.
  host.layout.Replace(std::move(contents));
  host.currentLayoutPath = path;
  return std::nullopt;
}

std::optional<std::string> SaveLayout(const std::string& path) {
  auto& host = Host();
  try {
    if (auto error = model::WriteLayoutFile(path, host.layout.Contents())) return error;
  } catch (const std::exception& error) {
    return path + ": (file): " + error.what();
  }
  // Reached only after a successful write, so a failed save keeps the earlier path as the current
  // one.
  host.currentLayoutPath = path;
  return std::nullopt;
}

std::string CurrentLayoutPath() { return Host().currentLayoutPath; }

bool NewLayout(double paperWidth, double paperHeight) {
  auto& host = Host();
  // An invalid size is refused before anything changes, so the open layout and its path survive a
  // false result.
  if (!model::IsValidPaperSize(paperWidth, paperHeight)) return false;
  model::LayoutContents empty;
  empty.paperWidth = paperWidth;
  empty.paperHeight = paperHeight;
  // The same replacement a load makes, so an add-on hears of a new layout
  // exactly as it hears of an opened one.
  host.layout.Replace(std::move(empty));
  // A new layout belongs to no file yet, so CurrentLayoutPath returns an empty string until a load
  // or save succeeds.
  host.currentLayoutPath.clear();
  return true;
}

}  // namespace qvx
