/*
 * Writes the exception being handled to stderr and the host's log.
 */
#include "log_caught.h"

#include <qvx.h>

#include <cstdio>
#include <exception>
#include <string>

void LogCaught(const char* where) noexcept {
  try {
    std::string reason;
    try {
      // Rethrows the current exception to learn its type, so LogCaught must be called from inside
      // a catch block; elsewhere this ends the process.
      throw;
    } catch (const std::exception& e) {
      reason = e.what();
    } catch (...) {
      reason = "an exception that is not a std::exception";
    }
    const std::string line = std::string("qvxhost: ") + where + ": " + reason;
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    QvxUtilLogError(line.c_str());
  } catch (...) {
    // The log itself failed: nothing is left to report with.
  }
}
