// layout_ops.h: the layout as a document of the sandbox host.
//
// Loads, saves and clears go through here so that the window's title and the
// Save command know which file the layout belongs to ("untitled" after New or
// the demo), and whether it changed since.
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

// Whether the layout changed since it was loaded, saved or made: a frame made,
// deleted, moved, resized, renamed, regrouped, reordered or given other
// auxiliary data, or the paper resized (state changes 5, 7, 41, 42 and 43).
// Which frame is active, the view and the work area are not part of it.
bool DocumentChanged();
// Every state change the host delivers (its observer).
void NoteStateChange(int code);
// The layout as it stands is the document: at start-up, and after each
// successful open, save and clear.
void MarkDocumentUnchanged();

// The dataset with that title, made when there is none. An empty title makes
// a new dataset without a title. 0 when the host refuses to make one.
QvxUniqueID DatasetByTitle(const std::string& title);

}  // namespace qvxhost
