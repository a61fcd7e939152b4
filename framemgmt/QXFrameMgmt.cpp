// The shown test and deletion.
#include "QXFrameMgmt.h"

#include <unordered_set>

#include "HostGuards.h"

bool CQXFrameMgmt::OverlapsPaper(double x, double y, double width, double height) {
  double paperWidth = 0, paperHeight = 0;
  QvxUtilPaperGetDimensions(&paperWidth, &paperHeight);
  return OverlapsPaper(x, y, width, height, paperWidth, paperHeight);
}

bool CQXFrameMgmt::OverlapsPaper(double x, double y, double width, double height,
                                 double paperWidth, double paperHeight) {
  // Touching an edge of the paper is not overlapping it.
  return !(y >= paperHeight || x >= paperWidth || y + height <= 0 || x + width <= 0);
}

bool CQXFrameMgmt::IsFrameShown(QvxUniqueID id) {
  bool shown = true;
  // The user's frame comes back inside this lock.
  LockGuard lock;
  ActOnFrame(id, [&] {
    double x = 0, y = 0, width = 0, height = 0;
    QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
    shown = OverlapsPaper(x, y, width, height);
  });
  return shown;
}

// One walk finds the hidden frames; every other identifier, an unknown one
// too, counts as shown, as IsFrameShown has it.
std::vector<QvxUniqueID> CQXFrameMgmt::ShownFrames(const QvxUniqueID* ids, int32_t count) {
  std::vector<QvxUniqueID> shown;
  if (ids == nullptr || count <= 0) return shown;
  std::unordered_set<QvxUniqueID> hidden;
  WholeLayoutPass([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      double x = 0, y = 0, width = 0, height = 0;
      QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
      if (!OverlapsPaper(x, y, width, height)) hidden.insert(visited);
    });
  });
  shown.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    if (!hidden.contains(ids[i])) shown.push_back(ids[i]);
  }
  return shown;
}

// No drawing bracket and no active-frame guard: the host picks the frame that
// becomes active after a deletion.
bool CQXFrameMgmt::DeleteFrame(QvxUniqueID id) {
  LockGuard lock;
  return !QvxUtilFrameActivateByUniqueID(id) || QvxUtilFrameDeleteActive();
}
