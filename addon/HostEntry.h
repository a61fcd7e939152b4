// HostEntry.h: the one way in from the host.
//
// Every call the host makes into the add-on (its entry point, the menu, macro,
// state-change, idle and pre-draw callbacks) runs with the add-on's own
// class-library state current, so that its resources and application object
// are found, and lets no exception back into the host.
#pragma once

#include "CallbackBoundary.h"

#include "classlib/classlib.h"

#include <utility>

// Runs work with this module's state current, at the callback boundary:
// whatever it lets out is reported as the failure of `what`. Returns whether
// the work completed. Inline, so that the state is the calling module's own.
template <typename Work>
bool AtHostEntry(const char* what, Work&& work) noexcept {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  return AtCallbackBoundary(what, std::forward<Work>(work));
}
