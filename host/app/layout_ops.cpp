#include "layout_ops.h"

#include <qvx_control.h>

namespace qvxhost {

// The host keeps the path: a load or save that succeeds sets it, a new
// layout clears it.
std::string DocumentPath() { return qvx::CurrentLayoutPath(); }

std::optional<std::string> OpenDocument(const std::string& path) { return qvx::LoadLayout(path); }

std::optional<std::string> SaveDocument(const std::string& path) { return qvx::SaveLayout(path); }

void ClearLayout() { qvx::NewLayout(); }

QvxUniqueID DatasetByTitle(const std::string& title) {
  if (!title.empty())
    for (const auto& d : qvx::Datasets())
      if (d.title && *d.title == title) return d.id;
  return qvx::AddDataset(title.empty() ? std::nullopt : std::optional<std::string>(title));
}

}  // namespace qvxhost
