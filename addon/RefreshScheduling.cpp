// RefreshScheduling.cpp: bursts of host state changes become one refresh of
// the frame tree at the host's next idle moment, and frames marked maximized
// are kept fitted to the work area before each redraw.
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "VarnelApp.h"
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
    if (refresh) {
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

  bool m_queued = false;          // an idle refresh was requested and has not run yet
  bool m_needsRefresh = false;    // a change since the last idle refresh needs more than the marks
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
  AtHostEntry("StateChangeCallback", [code] { s_schedule.OnStateChange(code); });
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
  AtHostEntry("PreDrawCallback", [] {
    CQXFrameMgmt frames;
    // Lock start, drawing off, the active frame remembered; a counted walk;
    // drawing on, lock finish, and only then the remembered frame back.
    GuardedWalk([&frames] {
      CountedWalk([&frames](QvxUniqueID id, int /*visit*/) {
        if (frames.IsFrameMaximized(id)) {
          // Writes only when the frame no longer has the work-area fit.
          frames.MaximizeFrame(id);
        }
      });
    });
  });
  return true;
}
