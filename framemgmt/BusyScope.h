// BusyScope.h: the scoped guard of batch work.
//
// Every scope takes the host lock; only the outermost of nested scopes shows
// the host's busy indicator and suspends drawing, so a command that opens a
// scope around an operation with its own shows the indicator once. The depth
// is module-wide and returns to 0 whenever the outermost scope leaves, on every
// path, exceptions included.
#pragma once

#include <cstdint>

class BusyScope {
 public:
  BusyScope();   // enter
  ~BusyScope();  // leave
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // How many scopes are open now, in the whole module.
  static int32_t Depth();

 private:
  bool ownsLock = false;
};
