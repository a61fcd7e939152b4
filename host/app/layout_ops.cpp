/*
 * Tracks whether the layout differs from its document with one flag for the process.
 * NoteStateChange sets it, and a successful load or save, or a clear, resets it; the path itself
 * is asked from the host.
 */
#include "layout_ops.h"

#include <qvx_control.h>

namespace qvxhost {

namespace {
bool changed = false;

// Runs after the load or save has finished, so changes noted during it are cleared too. On failure
// the flag stays as it was.
std::optional<std::string> Unchanged(std::optional<std::string> error) {
  if (!error) MarkDocumentUnchanged();
  return error;
}
}  // namespace

// The host keeps the path: a load or save that succeeds sets it, a new
// layout clears it.
std::string DocumentPath() { return qvx::CurrentLayoutPath(); }

std::optional<std::string> OpenDocument(const std::string& path) { return Unchanged(qvx::LoadLayout(path)); }

std::optional<std::string> SaveDocument(const std::string& path) { return Unchanged(qvx::SaveLayout(path)); }

void ClearLayout() {
  qvx::NewLayout();
  MarkDocumentUnchanged();
}

bool DocumentChanged() { return changed; }

void NoteStateChange(int code) {
  switch (code) {
    case QvxStateChange_FrameCreatedOrDeleted:
    case QvxStateChange_DrawingOrder:
    case QvxStateChange_FrameGeometry:
    case QvxStateChange_FrameAttributes:
    case QvxStateChange_FrameAuxData: changed = true; break;
    default: break;
  }
}

void MarkDocumentUnchanged() { changed = false; }

QvxUniqueID DatasetByTitle(const std::string& title) {
  if (!title.empty())
    for (const auto& d : qvx::Datasets())
      if (d.title && *d.title == title) return d.id;
  return qvx::AddDataset(title.empty() ? std::nullopt : std::optional<std::string>(title));
}

}  // namespace qvxhost
