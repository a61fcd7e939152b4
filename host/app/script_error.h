// script_error.h: a failed script step.
//
// Thrown only inside the script runner's own code (never through a window
// procedure or a host callback) and turned into "FILE:LINE: error: REASON".
#pragma once

#include <stdexcept>
#include <string>

namespace qvxhost {

struct ScriptError : std::runtime_error {
  explicit ScriptError(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace qvxhost
