// RefreshSchedule.cpp: bursts of host state changes become one refresh of
// the frame tree at the host's next idle moment, frames marked maximized are
// kept fitted to the work area before each redraw, and a release the host
// kept is recovered. The state lives in the application object (theApp); the
// host's callbacks reach it there.
#include "History.h"
#include "HostGuards.h"
#include "Messages.h"
#include "ReleaseNoThrow.h"
#include "VarnelAddOnApp.h"
#include "VarnelModule.h"

#include <utility>

namespace {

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

}  // namespace

void RefreshSchedule::OnStateChange(int code) {
  // Frames created or deleted, or items changed: which frames are flagged
  // maximized is read again at the next redraw.
  if (code == QvxStateChange_FrameCreatedOrDeleted || code == QvxStateChange_FrameAuxData) {
    m_maximizedUpkeep.Invalidate();
  }
  if (code == QvxStateChange_ActiveFrame) {
    // Only the bold marks follow the active frame; nothing else of the tree
    // depends on it.
    QueueActiveFrameMark();
  } else if (ChangesTheTree(code)) {
    QueueRefresh();
  }
}

void RefreshSchedule::QueueRefresh() {
  m_needsRefresh = true;
  m_readsAtChange = TreeLayoutReads();
  QueueActiveFrameMark();
}

void RefreshSchedule::QueueActiveFrameMark() {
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

void RefreshSchedule::RunIdleRefresh() {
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

RefreshSchedule::PreDrawWork::PreDrawWork(RefreshSchedule& schedule) : m_schedule(schedule) {
  m_schedule.m_preDrawRunning = true;
}

RefreshSchedule::PreDrawWork::~PreDrawWork() { m_schedule.m_preDrawRunning = false; }

void RefreshSchedule::PreDrawWork::Run() { m_schedule.m_maximizedUpkeep.Run(); }

// No callback will run for this change, and none would clear the flag: the
// flag is cleared so the next change tries again, and a tree on show catches
// up by itself at a later idle moment.
void RefreshSchedule::Refused() {
  m_queued = false;
  CDlgVarnel* dialog = theApp.GetDialog();
  if (dialog != nullptr && dialog->IsShown()) dialog->Tree().RefreshLater();
}

// The dialog tree's count of layout reads (CQXTreeCtrl::LayoutReads), shown or
// not; 0 before there is a dialog.
uint64_t RefreshSchedule::TreeLayoutReads() {
  CDlgVarnel* dialog = theApp.GetDialog();
  return dialog != nullptr ? dialog->Tree().LayoutReads() : 0;
}

void StateChangeCallback(int code) {
  // Every change, the upkeep's own too: the history's last check of its
  // entries against the layout holds no longer.
  commands::History::Instance().LayoutChanged();
  if (theApp.Refresh().IgnoringChanges()) return;
  AtHostEntry("StateChangeCallback", [code] { theApp.Refresh().OnStateChange(code); });
}

void IdleRefreshCallback(QvxArbParam /*clientData*/) {
  AtHostEntry("IdleRefreshCallback", [] { theApp.Refresh().RunIdleRefresh(); });
}

bool PreDrawCallback(QvxArbParam /*clientData*/) {
  RefreshSchedule& schedule = theApp.Refresh();
  // The host may draw again while the upkeep changes frames.
  if (schedule.IgnoringChanges()) return true;
  RefreshSchedule::PreDrawWork work(schedule);
  AtHostEntry("PreDrawCallback", [&work] { work.Run(); });
  return true;
}

namespace {

// A thread timer, because the host holds back the state changes (and so the
// refreshes and redraws) that would otherwise bring the add-on its next lock.
constexpr UINT kRecoveryRetry = 1000;  // ms

void CALLBACK RecoveryTimerProc(HWND /*window*/, UINT /*message*/, UINT_PTR /*id*/,
                                DWORD /*time*/) {
  AtHostEntry("the recovery of a resource the host kept", [] { theApp.Recovery().Run(); });
}

}  // namespace

void ReleaseRecovery::Run() {
  { HostLock lock; }  // the outermost lock makes the owed releases first
  const bool owed = ReleasesOwed();
  if (!owed) {
    ::KillTimer(nullptr, m_timer);
    m_timer = 0;
  } else {
    m_timer = ::SetTimer(nullptr, m_timer, kRecoveryRetry, &RecoveryTimerProc);
  }
  // A lock left open held back every state change, which now arrive with the
  // lock's finish; while the host keeps it, none arrives, and the tree is
  // rebuilt from what the host has.
  CDlgVarnel* dialog = theApp.GetDialog();
  if (owed && dialog != nullptr && dialog->IsShown()) dialog->RefreshTree(false);
  if (owed && !m_toldHostKeeps) {
    m_toldHostKeeps = true;
    QvxUtilDialogMessageBox(Message::HostKeepsAResource, QvxMessageBox_Warning);
  }
}

void ReleaseRecovery::OnReleaseOwed() noexcept {
  if (m_timer == 0) m_timer = ::SetTimer(nullptr, 0, 0, &RecoveryTimerProc);
}

void OnReleaseOwed() noexcept { theApp.Recovery().OnReleaseOwed(); }
