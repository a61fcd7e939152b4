#include "BusyScope.h"

#include <qvx.h>

#include "AddOnID.h"
#include "ReleaseNoThrow.h"

namespace {
int32_t g_busyDepth = 0;
}

BusyScope::BusyScope() {
  QvxUtilLockStart(AddOnID);
  ownsLock = true;
  if (g_busyDepth == 0) {
    // A throw part-way through entering runs no destructor, so whatever was
    // already taken is given back here before the exception goes on.
    try {
      QvxUtilPleaseWait(nullptr, true);
      try {
        QvxUtilDrawGraphics(false);
      } catch (...) {
        ReleaseNoThrow([] { QvxUtilPleaseWait(nullptr, false); });
        throw;
      }
    } catch (...) {
      ReleaseNoThrow([] { QvxUtilLockFinish(AddOnID); });
      throw;
    }
  }
  ++g_busyDepth;
}

BusyScope::~BusyScope() {
  --g_busyDepth;
  if (g_busyDepth == 0) {
    ReleaseNoThrow([] { QvxUtilPleaseWait(nullptr, false); });
    ReleaseNoThrow([] { QvxUtilDrawGraphics(true); });
  }
  if (ownsLock) {
    ReleaseNoThrow([] { QvxUtilLockFinish(AddOnID); });
  }
}

int32_t BusyScope::Depth() { return g_busyDepth; }
