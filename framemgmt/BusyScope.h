// BusyScope.h: the scoped guard of batch work.
//
// Every scope holds the host lock; only the outermost of nested scopes shows
// the host's busy indicator and suspends drawing. The depth is module-wide and
// returns to 0 whenever the outermost scope leaves, on every path, exceptions
// included.
#pragma once

#include <cstdint>

#include "HostGuards.h"

class BusyScope {
 public:
  BusyScope();   // enter
  ~BusyScope();  // leave
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  const HostLock& Lock() const { return m_lock; }

  // How many scopes are open now, in the whole module.
  static int32_t Depth();

 private:
  HostLock m_lock;
};
