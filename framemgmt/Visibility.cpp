// Showing and hiding frames, and fitting the view to shown frames.
//
// A frame is hidden by moving it to (-100, -100) with its size kept, after its
// rectangle was saved; it is shown by moving it back to the saved rectangle.
// None of these changes the drawing order. A frame whose rectangle could not
// be saved is not hidden: the operations then return false.
#include <qvx.h>

#include "BusyScope.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"

void CQXFrameMgmt::ShowFrame(QvxUniqueID id) { ShowFrames(&id, 1); }

bool CQXFrameMgmt::HideFrame(QvxUniqueID id) { return HideFrames(&id, 1); }

// Each entry looks at its own frame as it stands then, so a frame listed
// twice is seen as the first entry left it.
void CQXFrameMgmt::ShowFrames(const QvxUniqueID* ids, int32_t count) {
  // The user's frame comes back inside this lock.
  LockGuard lock;
  ActOnFrames(ids, count, [&](QvxUniqueID id) {
    double x = 0, y = 0, width = 0, height = 0;
    QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
    if (OverlapsPaper(x, y, width, height)) return;
    // Without a saved rectangle the frame stays where it is.
    if (GetSavedRect(id, x, y, width, height)) {
      QvxUtilFrameSetPosAndSize(x, y, width, height);
    }
  });
}

// The user's frame comes back only after the lock is finished, as it did when
// this was a walk over all frames.
bool CQXFrameMgmt::HideFrames(const QvxUniqueID* ids, int32_t count) {
  bool allHidden = true;
  ActOnFrames(ids, count, [&](QvxUniqueID id) { allHidden = HideVisited(id) && allHidden; });
  return allHidden;
}

bool CQXFrameMgmt::HideAllFrames() {
  bool allHidden = true;
  GuardedWalk([&] {
    CountedWalk([&](QvxUniqueID visited, int) { allHidden = HideVisited(visited) && allHidden; });
  });
  return allHidden;
}

// The frame id is the active one. Restored first, so the saved rectangle is
// never the maximized one; a shown frame's rectangle is saved, one already
// hidden keeps its own. A frame that could not be restored, or whose
// rectangle could not be saved, stays where it is: moved, it could not be
// brought back.
bool CQXFrameMgmt::HideVisited(QvxUniqueID id) {
  if (IsFrameMaximized(id) && !RestoreFrame(id)) return false;
  double x = 0, y = 0, width = 0, height = 0;
  QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  if (OverlapsPaper(x, y, width, height) && !SetSavedRect(id, x, y, width, height)) return false;
  QvxUtilFrameSetPosAndSize(HiddenPosition, HiddenPosition, width, height);
  return true;
}

void CQXFrameMgmt::FitFramesToWorkArea(const QvxUniqueID* ids, int32_t count) {
  BusyScope busy;
  QvxUtilPickDeselectAll();
  for (const QvxUniqueID id : ShownFrames(ids, count)) QvxUtilPickAddFrameByUniqueID(true, id);
  // Asked even when nothing is picked.
  QvxUtilWorkViewFitSelectFrames();
  QvxUtilPickDeselectAll();
}
