/*
 * Counts, per kind, the host releases that failed twice, and makes them again on request. GiveBack
 * raises a count and PayOwedReleases lowers it. The counts are plain ints without locking, so
 * calls must not overlap across threads.
 */
#include "ReleaseNoThrow.h"

#include <array>
#include <cstddef>

#include "AddOnID.h"

namespace {

// Must equal the number of CountedRelease enumerators, whose values index s_owed.
constexpr size_t kKinds = 5;
std::array<int, kKinds> s_owed{};
ReleaseOwedHandler s_owedHandler = nullptr;

void Release(CountedRelease release) {
  switch (release) {
    case CountedRelease::LockFinish: QvxUtilLockFinish(AddOnID); break;
    case CountedRelease::LockOff: QvxUtilLockOff(); break;
    case CountedRelease::DrawingResume: QvxUtilDrawGraphics(true); break;
    case CountedRelease::BusyOff: QvxUtilPleaseWait(nullptr, false); break;
    case CountedRelease::WalkEnd: QvxUtilFrameLightweightPopEnd(); break;
  }
}

}  // namespace

void GiveBack(CountedRelease release) noexcept {
  if (ReleaseNoThrow([release] { Release(release); })) return;
  ++s_owed[static_cast<size_t>(release)];
  if (s_owedHandler != nullptr) s_owedHandler();
}

bool PayOwedReleases() noexcept {
  bool allPaid = true;
  for (size_t kind = 0; kind < kKinds; ++kind) {
    // The count drops only after Release returns, so one that throws stays owed and the next kind
    // is tried.
    for (; s_owed[kind] > 0; --s_owed[kind]) {
      try {
        Release(static_cast<CountedRelease>(kind));
      } catch (...) {
        allPaid = false;
        break;
      }
    }
  }
  return allPaid;
}

bool ReleasesOwed() noexcept {
  for (const int owed : s_owed) {
    if (owed > 0) return true;
  }
  return false;
}

void SetReleaseOwedHandler(ReleaseOwedHandler handler) noexcept { s_owedHandler = handler; }
