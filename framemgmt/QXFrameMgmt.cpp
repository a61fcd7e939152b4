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
      shown = OverlapsPaper(x, y, width, height, paperWidth, paperHeight);
    });
  });
  return shown;
}

bool CQXFrameMgmt::OverlapsPaper(double x, double y, double width, double height,
                                 double paperWidth, double paperHeight) {
  // Touching an edge of the paper is not overlapping it.
  return !(y >= paperHeight || x >= paperWidth || y + height <= 0 || x + width <= 0);
}

// No drawing bracket and no active-frame guard: the host picks the frame that
// becomes active after a deletion.
void CQXFrameMgmt::DeleteFrame(QvxUniqueID id) {
  LockGuard lock;
  if (QvxUtilFrameActivateByUniqueID(id)) {
    QvxUtilFrameDeleteActive();
  }
}
