// layout_ops.h: the layout as a document of the sandbox host.
//
// Loads, saves and clears go through here so that the window's title and the
// Save command know which file the layout belongs to ("untitled" after New or
// the demo).
#pragma once

#include <qvx.h>

#include <optional>
#include <string>

namespace qvxhost {

// The file the layout was last loaded from or saved to; empty when untitled.
std::string DocumentPath();

// Each returns the host's message on failure; the layout is unchanged then.
std::optional<std::string> OpenDocument(const std::string& path);
std::optional<std::string> SaveDocument(const std::string& path);
// An empty untitled layout on an 11 x 8.5 paper.
void ClearLayout();

// The dataset with that title, made when there is none. An empty title makes
// a new dataset without a title. 0 when the host refuses to make one.
QvxUniqueID DatasetByTitle(const std::string& title);

}  // namespace qvxhost
