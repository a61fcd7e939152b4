// ReleaseNoThrow.h: the host calls that give a resource back, from a
// destructor.
//
// Destructors run while an exception unwinds, and a second exception there
// would end the process, so a release never throws. A release the host throws
// from is made once more; one that fails again is reported through the host's
// log. A counted resource (the lock, drawing, the busy indicator, a walk) whose
// release failed twice is owed: the host's count would otherwise stay open for
// the rest of the session (a lock left held holds back every state change, a
// drawing suspension every redraw). Owed releases are made again by
// PayOwedReleases, which the add-on calls at its next way in from the host.
#pragma once

#include <qvx.h>

template <class Release>
bool ReleaseNoThrow(Release release) noexcept {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      release();
      return true;
    } catch (...) {
    }
  }
  try {
    QvxUtilLogError("Varnel: a host call failed while giving back a host resource");
  } catch (...) {
  }
  return false;
}

// The host's counted resources the add-on's guards give back.
enum class CountedRelease { LockFinish, LockOff, DrawingResume, BusyOff, WalkEnd };

// Gives back one count, owing it when the host refuses twice.
void GiveBack(CountedRelease release) noexcept;

// Makes each owed release once more; true when nothing is owed afterwards.
// Only where no guard of the add-on is open (HostLock calls it before its
// outermost lock start), since an owed walk end would otherwise end a walk
// that is running.
bool PayOwedReleases() noexcept;
bool ReleasesOwed() noexcept;

// Called each time a release becomes owed, from the destructor that owed it:
// the add-on queues its recovery there. Null by default.
using ReleaseOwedHandler = void (*)() noexcept;
void SetReleaseOwedHandler(ReleaseOwedHandler handler) noexcept;
