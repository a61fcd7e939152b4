#include "BusyScope.h"

#include <qvx.h>

#include "ReleaseNoThrow.h"

namespace {
int32_t g_busyDepth = 0;
}

BusyScope::BusyScope() {
  if (g_busyDepth == 0) {
    // A throw part-way through entering runs no destructor of this scope
    // (the lock member's does run), so the indicator already shown is taken
    // down here before the exception goes on.
    QvxUtilPleaseWait(nullptr, true);
    try {
      QvxUtilDrawGraphics(false);
    } catch (...) {
      GiveBack(CountedRelease::BusyOff);
      throw;
    }
  }
  ++g_busyDepth;
}

BusyScope::~BusyScope() {
  --g_busyDepth;
  if (g_busyDepth == 0) {
    GiveBack(CountedRelease::BusyOff);
    GiveBack(CountedRelease::DrawingResume);
  }
}

int32_t BusyScope::Depth() { return g_busyDepth; }
