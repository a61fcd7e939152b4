// Showing and hiding frames, and fitting the view to shown frames.
//
// A frame is hidden by moving it to (-100, -100) with its size kept, after its
// rectangle was saved; it is shown by moving it back to the saved rectangle.
// None of these changes the drawing order.
#include <qvx.h>

#include "BusyScope.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"

void CQXFrameMgmt::ShowFrame(QvxUniqueID id) {
  WholeLayoutPass([&] {
    CountedWalk([&](QvxUniqueID visited, int) {
      if (visited != id || IsFrameShown(id)) return;
      double x = 0, y = 0, width = 0, height = 0;
      // Without a saved rectangle the frame stays where it is.
      if (GetSavedRect(id, x, y, width, height)) {
        QvxUtilFrameSetPosAndSize(x, y, width, height);
      }
    });
  });
}

void CQXFrameMgmt::HideFrame(QvxUniqueID id) {
  GuardedWalk([&] {
    CountedWalk([&](QvxUniqueID visited, int) {
      if (visited != id) return;
      // Restored first, so the saved rectangle is never the maximized one.
      if (IsFrameMaximized(id)) RestoreFrame(id);
      double x = 0, y = 0, width = 0, height = 0;
      QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
      if (IsFrameShown(id)) SetSavedRect(id, x, y, width, height);
      QvxUtilFrameSetPosAndSize(HiddenPosition, HiddenPosition, width, height);
    });
  });
}

void CQXFrameMgmt::HideAllFrames() {
  GuardedWalk([&] {
    CountedWalk([&](QvxUniqueID visited, int) {
      if (IsFrameMaximized(visited)) RestoreFrame(visited);
      double x = 0, y = 0, width = 0, height = 0;
      QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
      // Saves only a shown frame's rectangle: one already hidden keeps its own.
      RememberFramePosition(visited);
      QvxUtilFrameSetPosAndSize(HiddenPosition, HiddenPosition, width, height);
    });
  });
}

void CQXFrameMgmt::FitFramesToWorkArea(const QvxUniqueID* ids, int32_t count) {
  BusyScope busy;
  QvxUtilPickDeselectAll();
  for (int32_t i = 0; ids != nullptr && i < count; ++i) {
    if (IsFrameShown(ids[i])) QvxUtilPickAddFrameByUniqueID(true, ids[i]);
  }
  // Asked even when nothing is picked.
  QvxUtilWorkViewFitSelectFrames();
  QvxUtilPickDeselectAll();
}
