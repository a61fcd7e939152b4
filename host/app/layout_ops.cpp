#include "layout_ops.h"

#include <qvx_control.h>

namespace qvxhost {

namespace {

std::string& Path() {
  static std::string path;
  return path;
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

void ClearLayout() {
  qvx::NewLayout();
  Path().clear();
}

QvxUniqueID DatasetByTitle(const std::string& title) {
  if (!title.empty())
    for (const auto& d : qvx::Datasets())
      if (d.title && *d.title == title) return d.id;
  return qvx::AddDataset(title.empty() ? std::nullopt : std::optional<std::string>(title));
}

}  // namespace qvxhost
