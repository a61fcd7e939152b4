// addon_loader.h: loading add-on modules the way Quorvix does.
//
// Each module is loaded with LoadLibrary and its InitQvxAddOn113 is called
// once. A module that is missing, is no DLL or lacks the export is refused
// with a message and the host goes on without it. Loaded modules stay loaded
// until the process ends: their callbacks are registered with the host and
// are never withdrawn.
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

// The folder of the running program, with a trailing backslash.
std::string ProgramFolder();

}  // namespace qvxhost
