#include "layout_ops.h"

#include "text.h"

#include <qvx_control.h>

#include <windows.h>

#include <cstdio>

namespace qvxhost {

namespace {

std::string& Path() {
  static std::string path;
  return path;
}

std::string TempFile() {
  wchar_t dir[MAX_PATH + 1] = {};
  wchar_t file[MAX_PATH + 1] = {};
  if (!GetTempPathW(MAX_PATH, dir) || !GetTempFileNameW(dir, L"qvx", 0, file)) return {};
  return Narrow(file);
}

}  // namespace

const std::string& DocumentPath() { return Path(); }

std::optional<std::string> OpenDocument(const std::string& path) {
  if (auto error = qvx::LoadLayout(path)) return error;
  Path() = path;
  return std::nullopt;
}

std::optional<std::string> SaveDocument(const std::string& path) {
  if (auto error = qvx::SaveLayout(path)) return error;
  Path() = path;
  return std::nullopt;
}

std::optional<std::string> ClearLayout() {
  // The host library replaces a layout only from a file, so the empty layout
  // is written to a temporary file and read from there.
  const std::string temp = TempFile();
  if (temp.empty()) return std::string("cannot make a temporary file for the new layout");
  FILE* f = _wfopen(Widen(temp).c_str(), L"wb");
  if (!f) return "cannot write " + temp;
  std::fputs("{\"format\": \"qvx-layout\", \"version\": 1, \"paper\": {\"width\": 11, \"height\": 8.5}, "
             "\"frames\": []}\n",
             f);
  std::fclose(f);
  auto error = qvx::LoadLayout(temp);
  DeleteFileW(Widen(temp).c_str());
  if (error) return error;
  Path().clear();
  return std::nullopt;
}

QvxUniqueID DatasetByTitle(const std::string& title) {
  if (!title.empty())
    for (const auto& d : qvx::Datasets())
      if (d.title && *d.title == title) return d.id;
  return qvx::AddDataset(title.empty() ? std::nullopt : std::optional<std::string>(title));
}

std::optional<std::string> ZoomView(double) {
  return std::string("This host fits its view to the paper or to the picked frames only (View > Fit Paper).");
}

}  // namespace qvxhost
