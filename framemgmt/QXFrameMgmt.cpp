// The shown test and deletion.
#include "QXFrameMgmt.h"

#include "HostGuards.h"

bool CQXFrameMgmt::IsFrameShown(QvxUniqueID id) {
  bool shown = true;
  WholeLayoutPass([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (!shown || visited != id) return;
      double x = 0, y = 0, width = 0, height = 0;
      QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
      double paperWidth = 0, paperHeight = 0;
      QvxUtilPaperGetDimensions(&paperWidth, &paperHeight);
      // Touching an edge of the paper is not overlapping it.
      if (y >= paperHeight || x >= paperWidth || y + height <= 0 || x + width <= 0) {
        shown = false;
      }
    });
  });
  return shown;
}

// No drawing bracket and no active-frame guard: the host picks the frame that
// becomes active after a deletion.
bool CQXFrameMgmt::DeleteFrame(QvxUniqueID id) {
  LockGuard lock;
  return !QvxUtilFrameActivateByUniqueID(id) || QvxUtilFrameDeleteActive();
}
