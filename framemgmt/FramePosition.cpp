// The saved rectangle, the maximized flag, maximize and restore.
//
// To activate id is QvxUtilFrameActivateByUniqueID(id). Where an identifier
// names no frame the operation stops there: going on would act on whatever
// frame happened to be active.
#include <qvx.h>

#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

namespace {
const char* const kSavedRectItems[4] = {VarnelAuxItem::X, VarnelAuxItem::Y, VarnelAuxItem::Width,
                                        VarnelAuxItem::Height};
}

bool CQXFrameMgmt::SetSavedRect(QvxUniqueID id, double x, double y, double width, double height) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return false;
  const double values[4] = {x, y, width, height};
  CQXAuxData aux;
  for (int i = 0; i < 4; ++i) {
    if (!aux.SetDouble(kSavedRectItems[i], values[i])) return false;  // later items untouched
  }
  return true;
}

bool CQXFrameMgmt::GetSavedRect(QvxUniqueID id, double& x, double& y, double& width,
                                double& height) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return false;
  double* outputs[4] = {&x, &y, &width, &height};
  CQXAuxData aux;
  for (int i = 0; i < 4; ++i) {
    if (!aux.GetDouble(kSavedRectItems[i], *outputs[i])) return false;
  }
  return true;
}

bool CQXFrameMgmt::IsFrameMaximized(QvxUniqueID id) {
  ActiveFrameState active;
  if (id != 0 && id != active.Remembered() && !QvxUtilFrameActivateByUniqueID(id)) return false;
  bool maximized = false;
  CQXAuxData aux;
  if (!aux.GetBool(VarnelAuxItem::IsMaximized, maximized)) return false;  // absent: not maximized
  return maximized;
}

void CQXFrameMgmt::SetMaximizedFlag(QvxUniqueID id, bool value) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return;
  CQXAuxData aux;
  aux.SetBool(VarnelAuxItem::IsMaximized, value);
}

void CQXFrameMgmt::RememberFramePosition(QvxUniqueID id) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return;
  if (IsFrameShown(id) && !IsFrameMaximized(id)) {
    double x = 0, y = 0, width = 0, height = 0;
    QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
    SetSavedRect(id, x, y, width, height);  // a failed save leaves the old one
  }
}

void CQXFrameMgmt::MaximizeFrame(QvxUniqueID id) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return;
  RememberFramePosition(id);
  double x = 0, y = 0, width = 0, height = 0;
  QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  int areaWidth = 0, areaHeight = 0;
  QvxUtilWorkAreaGetDimensions(&areaWidth, &areaHeight);
  // One pixel of border on every side of the work area. A work area of two
  // pixels or less gives a size of zero or less; it is passed on, and the
  // host's refusal keeps the frame unflagged.
  const double xm = QvxUtilConvertXPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0);
  const double ym = QvxUtilConvertYPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0);
  const double wm = QvxUtilConvertXDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper,
                                             static_cast<double>(areaWidth - 2));
  const double hm = QvxUtilConvertYDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper,
                                             static_cast<double>(areaHeight - 2));
  // Exact comparison on purpose: the pre-draw upkeep calls this before every
  // redraw and must cost no write while the rectangle stays the same. A NaN
  // compares unequal and so is written.
  const bool same = x == xm && y == ym && width == wm && height == hm;
  if (same) return;
  if (QvxUtilFrameSetPosAndSize(xm, ym, wm, hm)) {
    SetMaximizedFlag(id, true);
  }
}

void CQXFrameMgmt::RestoreFrame(QvxUniqueID id) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return;
  double x = 0, y = 0, width = 0, height = 0;
  if (IsFrameMaximized(id) && GetSavedRect(id, x, y, width, height)) {
    // A refused write leaves the frame maximized, and flagged so.
    if (QvxUtilFrameSetPosAndSize(x, y, width, height)) {
      SetMaximizedFlag(id, false);
    }
  }
}
