// RefreshScheduling.cpp: bursts of host state changes become one rebuild of
// the frame tree at the host's next idle moment, and frames marked maximized
// are kept fitted to the work area before each redraw.
#include "HostGuards.h"
#include "MaximizedUpkeep.h"
#include "Messages.h"
#include "ReleaseNoThrow.h"
#include "VarnelApp.h"
#include "VarnelModule.h"

#include <utility>

bool RefreshQueued = false;
bool PreDrawActive = false;
bool IgnoreStateChanges = false;
bool RefreshNeedsRebuild = false;

namespace {

commands::MaximizedUpkeep s_maximizedUpkeep;

// The codes that can change what the tree shows: frames created or deleted,
// the active frame, the drawing order, a frame's geometry, attributes or
// auxiliary data. View and work-area changes do not.
bool ChangesTheTree(int code) {
  switch (code) {
    case QvxStateChange_FrameCreatedOrDeleted:
    case QvxStateChange_ActiveFrame:
    case QvxStateChange_DrawingOrder:
    case QvxStateChange_FrameGeometry:
    case QvxStateChange_FrameAttributes:
    case QvxStateChange_FrameAuxData:
      return true;
    default:
      return false;
  }
}

// Sets both pre-draw flags for its lifetime, and clears them on every way out:
// a flag left set would silence the add-on for the rest of the session.
class PreDrawFlags {
 public:
  PreDrawFlags() { IgnoreStateChanges = PreDrawActive = true; }
  ~PreDrawFlags() { PreDrawActive = IgnoreStateChanges = false; }
  PreDrawFlags(const PreDrawFlags&) = delete;
  PreDrawFlags& operator=(const PreDrawFlags&) = delete;
};

}  // namespace

void StateChangeCallback(int code) {
  if (IgnoreStateChanges) {
    return;
  }
  AtHostEntry("StateChangeCallback", [code] {
    // Frames created or deleted, or items changed: which frames are flagged
    // maximized is read again at the next redraw.
    if (code == QvxStateChange_FrameCreatedOrDeleted || code == QvxStateChange_FrameAuxData) {
      s_maximizedUpkeep.Invalidate();
    }
    if (code == QvxStateChange_ActiveFrame) {
      // Only the bold marks follow the active frame; nothing else of the
      // tree depends on it.
      QueueActiveFrameMark();
    } else if (ChangesTheTree(code)) {
      QueueTreeRefresh();
    }
  });
}

void QueueTreeRefresh() {
  RefreshNeedsRebuild = true;
  QueueActiveFrameMark();
}

void QueueActiveFrameMark() {
  if (RefreshQueued) {
    return;
  }
  RefreshQueued = true;
  bool queued = false;
  try {
    queued = QvxUtilOnIdleQueueAddCallback(&IdleRefreshCallback, 0);
  } catch (...) {
    RefreshQueued = false;
    throw;
  }
  // Not queued means no callback will ever clear the flag, and every later
  // change would be swallowed: leave it clear so the next change tries again.
  if (!queued) {
    RefreshQueued = false;
  }
}

void IdleRefreshCallback(QvxArbParam /*clientData*/) {
  // Taken first: a change that arrives while the tree is refreshed leaves its
  // rebuild to the next refresh.
  const bool rebuild = std::exchange(RefreshNeedsRebuild, false);
  AtHostEntry("IdleRefreshCallback", [rebuild] {
    CDlgVarnel* dialog = theApp.GetDialog();
    if (dialog != nullptr && dialog->IsShown()) {
      if (rebuild) {
        dialog->RefreshTree(false);
      } else {
        dialog->Tree().MarkActiveFrame();
      }
    }
  });
  RefreshQueued = false;
}

bool PreDrawCallback(QvxArbParam /*clientData*/) {
  // The host may draw again while the upkeep changes frames.
  if (PreDrawActive) {
    return true;
  }
  PreDrawFlags flags;
  AtHostEntry("PreDrawCallback", [] { s_maximizedUpkeep.Run(); });
  return true;
}

namespace {

// While a release is owed, the recovery runs once at once and then every
// second, until the host takes everything back. A thread timer, because the
// host holds back the state changes (and so the refreshes and redraws) that
// would otherwise bring the add-on its next lock.
constexpr UINT kRecoveryRetry = 1000;  // ms
UINT_PTR s_recoveryTimer = 0;
bool s_toldHostKeeps = false;

void CALLBACK RecoveryTimerProc(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/,
                                DWORD /*time*/) {
  AtHostEntry("the recovery of a resource the host kept", [] {
    { HostLock lock; }  // the outermost lock makes the owed releases first
    const bool owed = ReleasesOwed();
    if (!owed) {
      ::KillTimer(nullptr, s_recoveryTimer);
      s_recoveryTimer = 0;
    } else {
      s_recoveryTimer = ::SetTimer(nullptr, s_recoveryTimer, kRecoveryRetry, &RecoveryTimerProc);
    }
    // A lock left open held back every state change, which now arrive with
    // the lock's finish; while the host keeps it, none arrives, and the tree
    // is rebuilt from what the host has.
    CDlgVarnel* dialog = theApp.GetDialog();
    if (owed && dialog != nullptr && dialog->IsShown()) dialog->RefreshTree(false);
    if (owed && !s_toldHostKeeps) {
      s_toldHostKeeps = true;
      QvxUtilDialogMessageBox(Message::HostKeepsAResource, QvxMessageBox_Warning);
    }
  });
}

}  // namespace

void OnReleaseOwed() noexcept {
  // From the destructor that owed it, the recovery's own included.
  if (s_recoveryTimer == 0) s_recoveryTimer = ::SetTimer(nullptr, 0, 0, &RecoveryTimerProc);
}
