// RefreshSchedule.h: the state the host callbacks of varnel.dll share, in the
// objects the application owns (VarnelAddOnApp.h).
//
// RefreshSchedule turns bursts of host state changes into one refresh of the
// frame tree at the host's next idle moment, and keeps frames marked
// maximized fitted to the work area before each redraw. ReleaseRecovery
// brings back what the host kept of a release it refused (ReleaseNoThrow.h).
// Everything runs on the host's one user-interface thread, but the callbacks
// nest.
#pragma once

#include <qvx.h>
#include <windows.h>

#include <cstdint>

#include "MaximizedUpkeep.h"

class RefreshSchedule {
 public:
  // A state change heard from the host. Changes heard while the pre-draw
  // upkeep works are the upkeep's own and dropped.
  void OnStateChange(int code);
  // Queues the idle refresh that brings the tree up to date. A queueing the
  // host refuses leaves a shown tree to catch up by itself later.
  void QueueRefresh();
  // Queues the idle refresh, for a change of the active frame alone: unless
  // another change asks for more before it runs, it only moves the bold marks.
  void QueueActiveFrameMark();
  // The idle callback's work: the refresh, or the marks, of a shown tree.
  void RunIdleRefresh();
  // The pre-draw callback's work, the maximized frames fitted again, for
  // the object's lifetime: changes heard meanwhile are the upkeep's own, and
  // a redraw it causes runs no second upkeep. The flag is cleared on every
  // way out: left set, it would silence the add-on for the rest of the
  // session.
  class PreDrawWork {
   public:
    explicit PreDrawWork(RefreshSchedule& schedule);
    ~PreDrawWork();
    PreDrawWork(const PreDrawWork&) = delete;
    PreDrawWork& operator=(const PreDrawWork&) = delete;
    void Run();

   private:
    RefreshSchedule& m_schedule;
  };
  // Whether changes are heard at all: not while the pre-draw upkeep works.
  bool IgnoringChanges() const { return m_preDrawRunning; }

 private:
  void Refused();
  static uint64_t TreeLayoutReads();

  bool m_queued = false;           // an idle refresh was requested and has not run yet
  bool m_needsRefresh = false;     // a change since the last idle refresh needs more than the marks
  uint64_t m_readsAtChange = 0;    // the tree's layout reads at the last such change
  bool m_preDrawRunning = false;   // a PreDrawWork is alive
  commands::MaximizedUpkeep m_maximizedUpkeep;
};

// While a release is owed, the recovery runs once at once and then every
// second, until the host takes everything back; the user is told once.
class ReleaseRecovery {
 public:
  // From the destructor that owed a release (the recovery's own included).
  void OnReleaseOwed() noexcept;
  // The timer's work.
  void Run();

 private:
  UINT_PTR m_timer = 0;
  bool m_toldHostKeeps = false;
};
