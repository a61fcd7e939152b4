// addon_loader.h: loading add-on modules the way Quorvix does.
//
// Each module is loaded with its own folder searched first for the DLLs it
// needs (an add-on ships its own beside it), and its InitQvxAddOn113 is called
// once. A module that is missing, is no DLL or lacks the export is refused
// with a message and the host goes on without it. Loaded modules stay loaded
// until the host shuts down: their callbacks are registered with the host and
// are never withdrawn, so the host forgets them all before it unloads the
// modules.
#pragma once

#include <string>
#include <vector>

namespace qvxhost {

struct AddOnLoadResult {
  std::string path;
  bool loaded = false;
  std::string error;  // why it was refused
};

// Loads and starts one module. `path` is UTF-8.
AddOnLoadResult LoadAddOn(const std::string& path);
// At shut-down: the host forgets every add-on's callbacks (qvx::ResetHost),
// then the modules are unloaded, last loaded first; each writes what it keeps
// (its settings) as it goes.
void UnloadAddOns();

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

}  // namespace qvxhost
