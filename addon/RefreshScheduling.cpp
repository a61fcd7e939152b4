// RefreshScheduling.cpp: bursts of host state changes become one refresh of
// the frame tree at the host's next idle moment, and frames marked maximized
// are kept fitted to the work area before each redraw.
#include "HostGuards.h"
#include "MaximizedUpkeep.h"
#include "Messages.h"
#include "ReleaseNoThrow.h"
#include "VarnelApp.h"
#include "VarnelModule.h"

#include <utility>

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

// The refresh state of the module, in one object: whether an idle refresh is
// queued, whether it must bring the whole tree up to date or only move the
// bold marks, and whether state changes are heard at all. Everything runs on
// the host's one user-interface thread, but the callbacks nest.
class RefreshSchedule {
 public:
  void OnStateChange(int code) {
    if (code == QvxStateChange_ActiveFrame) {
      // Only the bold marks follow the active frame; nothing else of the
      // tree depends on it.
      QueueActiveFrameMark();
    } else if (ChangesTheTree(code)) {
      QueueRefresh();
    }
  }

  void QueueRefresh() {
    m_needsRefresh = true;
    m_readsAtChange = TreeLayoutReads();
    QueueActiveFrameMark();
  }

  void QueueActiveFrameMark() {
    if (m_queued) return;
    m_queued = true;
    bool queued = false;
    try {
      queued = QvxUtilOnIdleQueueAddCallback(&IdleRefreshCallback, 0);
    } catch (...) {
      Refused();
      throw;
    }
    if (!queued) Refused();
  }

  void RunIdleRefresh() {
    // Taken first: a change that arrives while the tree is refreshed leaves
    // its refresh to the next idle moment.
    const bool refresh = std::exchange(m_needsRefresh, false);
    struct QueuedEnds {
      bool& queued;
      ~QueuedEnds() { queued = false; }
    } ends{m_queued};
    CDlgVarnel* dialog = theApp.GetDialog();
    if (dialog == nullptr || !dialog->IsShown()) return;
    // A tree that has read the whole layout since the last change that asked
    // for a refresh shows that change already (a drop refreshes the tree at
    // once): it is not read again.
    if (refresh && dialog->Tree().LayoutReads() == m_readsAtChange) {
      dialog->RefreshTree(false);
    } else {
      dialog->Tree().MarkActiveFrame();
    }
  }

  // The pre-draw upkeep's own changes are not the user's.
  void IgnoreChanges(bool ignore) { m_ignoringChanges = ignore; }
  bool IgnoringChanges() const { return m_ignoringChanges; }

 private:
  // No callback will run for this change, and none would clear the flag:
  // the flag is cleared so the next change tries again, and a tree on show
  // catches up by itself at a later idle moment.
  void Refused() {
    m_queued = false;
    CDlgVarnel* dialog = theApp.GetDialog();
    if (dialog != nullptr && dialog->IsShown()) dialog->Tree().RefreshLater();
  }

  // The dialog tree's count of layout reads (CQXTreeCtrl::LayoutReads),
  // shown or not; 0 before there is a dialog.
  static uint64_t TreeLayoutReads() {
    CDlgVarnel* dialog = theApp.GetDialog();
    return dialog != nullptr ? dialog->Tree().LayoutReads() : 0;
  }

  bool m_queued = false;          // an idle refresh was requested and has not run yet
  bool m_needsRefresh = false;    // a change since the last idle refresh needs more than the marks
  uint64_t m_readsAtChange = 0;   // the tree's layout reads at the last such change
  bool m_ignoringChanges = false;  // true exactly while PreDrawCallback does its work
};

RefreshSchedule s_schedule;

bool PreDrawActive = false;  // PreDrawCallback is running

// Sets both pre-draw flags for its lifetime, and clears them on every way out:
// a flag left set would silence the add-on for the rest of the session.
class PreDrawFlags {
 public:
  PreDrawFlags() {
    s_schedule.IgnoreChanges(true);
    PreDrawActive = true;
  }
  ~PreDrawFlags() {
    PreDrawActive = false;
    s_schedule.IgnoreChanges(false);
  }
  PreDrawFlags(const PreDrawFlags&) = delete;
  PreDrawFlags& operator=(const PreDrawFlags&) = delete;
};

}  // namespace

void StateChangeCallback(int code) {
  if (s_schedule.IgnoringChanges()) {
    return;
  }
  AtHostEntry("StateChangeCallback", [code] {
    // Frames created or deleted, or items changed: which frames are flagged
    // maximized is read again at the next redraw.
    if (code == QvxStateChange_FrameCreatedOrDeleted || code == QvxStateChange_FrameAuxData) {
      s_maximizedUpkeep.Invalidate();
    }
    s_schedule.OnStateChange(code);
  });
}

void QueueTreeRefresh() { s_schedule.QueueRefresh(); }

void QueueActiveFrameMark() { s_schedule.QueueActiveFrameMark(); }

void IdleRefreshCallback(QvxArbParam /*clientData*/) {
  AtHostEntry("IdleRefreshCallback", [] { s_schedule.RunIdleRefresh(); });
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
