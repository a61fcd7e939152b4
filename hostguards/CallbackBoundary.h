// CallbackBoundary.h: where the host's calls into the add-on begin.
//
// No exception may cross back into the host: whatever the work lets out is
// reported through the host's log, and the scoped guards it unwound through
// have already given the host back its locks, drawing and busy indicator.
#pragma once

#include <qvx.h>

#include <exception>
#include <string>

// Reports "Varnel: WHAT failed: REASON" through the host's log.
inline void ReportFailure(const char* what, const char* reason) noexcept {
  try {
    QvxUtilLogError((std::string("Varnel: ") + what + " failed: " + reason).c_str());
  } catch (...) {
    // Nothing left to report with.
  }
}

// Runs work; an exception it lets out is reported as the failure of `what` and
// goes no further. Returns whether the work completed.
template <typename Work>
bool AtCallbackBoundary(const char* what, Work&& work) noexcept {
  try {
    work();
    return true;
  } catch (const std::exception& e) {
    ReportFailure(what, e.what());
  } catch (...) {
    ReportFailure(what, "unknown exception");
  }
  return false;
}
