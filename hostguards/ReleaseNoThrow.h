// ReleaseNoThrow.h: runs the host calls that give a resource back, from a
// destructor.
//
// Destructors run while an exception unwinds, and a second exception there
// would end the process. A release that fails is reported through the host's
// log instead; there is nothing else left to do with it.
#pragma once

#include <qvx.h>

template <class Release>
void ReleaseNoThrow(Release release) noexcept {
  try {
    release();
  } catch (...) {
    try {
      QvxUtilLogError("Varnel: a host call failed while giving back a host resource");
    } catch (...) {
    }
  }
}
