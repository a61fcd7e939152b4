// The saved rectangle, the maximized flag, maximize and restore.
//
// To activate id is QvxUtilFrameActivateByUniqueID(id). Where an identifier
// names no frame the operation stops there: going on would act on whatever
// frame happened to be active.
//
// The host can refuse a write of an auxiliary item. A frame is only ever moved
// once what brings it back is stored whole: a refused save leaves the frame
// and its old saved rectangle as they were, is reported through the host's
// log, and makes the operation return false so that a command can tell the
// user.
#include <qvx.h>

#include <string>

#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

namespace {
const char* const kSavedRectItems[4] = {VarnelAuxItem::X, VarnelAuxItem::Y, VarnelAuxItem::Width,
                                        VarnelAuxItem::Height};

// "Varnel: WHAT of frame "NAME" failed: REASON", naming the active frame.
void LogFrameFailure(const char* what, const std::string& reason) {
  HostString name;
  QvxUtilFrameGetName(name.Receive());
  QvxUtilLogError((std::string("Varnel: ") + what + " of frame \"" + name.CStr() +
                   "\" failed: " + reason)
                      .c_str());
}

std::string Refused(const char* item) {
  return std::string("the host refused to write \"") + item + "\"";
}
}  // namespace

bool CQXFrameMgmt::SetSavedRect(QvxUniqueID id, double x, double y, double width, double height) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return false;
  const double values[4] = {x, y, width, height};
  CQXAuxData aux;
  // What the items held before, to put back when a later write is refused: a
  // half-written rectangle would bring the frame back somewhere it never was.
  // The last item needs no copy, since a refused write changes nothing.
  HostString before[3];
  bool had[3] = {};
  for (int i = 0; i < 3; ++i) had[i] = aux.GetString(kSavedRectItems[i], before[i]);
  for (int i = 0; i < 4; ++i) {
    if (aux.SetDouble(kSavedRectItems[i], values[i])) continue;
    // An item that was absent cannot be removed again; the rectangle still
    // reads as none then, since the refused item is read before the later ones
    // and was absent or old too.
    bool putBack = true;
    for (int j = 0; j < i; ++j) {
      if (had[j]) putBack = aux.SetString(kSavedRectItems[j], before[j].CStr()) && putBack;
    }
    LogFrameFailure("saving the position",
                    Refused(kSavedRectItems[i]) +
                        (putBack ? "" : ", and the items written before it could not be put back"));
    return false;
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

bool CQXFrameMgmt::SetMaximizedFlag(QvxUniqueID id, bool value) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return false;
  CQXAuxData aux;
  if (aux.SetBool(VarnelAuxItem::IsMaximized, value)) return true;
  LogFrameFailure("saving the maximized state", Refused(VarnelAuxItem::IsMaximized));
  return false;
}

bool CQXFrameMgmt::RememberFramePosition(QvxUniqueID id) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return true;
  // A hidden frame keeps the rectangle it had before it was hidden, a
  // maximized one the rectangle it had before it was maximized.
  double x = 0, y = 0, width = 0, height = 0;
  QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  if (!OverlapsPaper(x, y, width, height) || IsFrameMaximized(id)) return true;
  return SetSavedRect(id, x, y, width, height);
}

bool CQXFrameMgmt::MaximizeFrame(QvxUniqueID id) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return true;
  // Restore needs a way back. A shown frame saves where it stands; a hidden
  // one keeps the rectangle saved when it was hidden, and one with none (moved
  // off the paper in the host) saves where it stands, off the paper. A frame
  // already maximized has its way back saved.
  const bool wasMaximized = IsFrameMaximized(id);
  double x = 0, y = 0, width = 0, height = 0;
  QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  if (!wasMaximized) {
    double savedX = 0, savedY = 0, savedWidth = 0, savedHeight = 0;
    const bool keepSaved = !OverlapsPaper(x, y, width, height) &&
                           GetSavedRect(id, savedX, savedY, savedWidth, savedHeight);
    if (!keepSaved && !SetSavedRect(id, x, y, width, height)) return false;
  }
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
  if (same || !QvxUtilFrameSetPosAndSize(xm, ym, wm, hm)) return true;
  // Unflagged, the frame would not be kept fitted and Restore would not be
  // offered: it goes back to where it stood. An already flagged frame still
  // reads as flagged after a refused write.
  if (!SetMaximizedFlag(id, true) && !wasMaximized) {
    QvxUtilFrameSetPosAndSize(x, y, width, height);
    return false;
  }
  return true;
}

bool CQXFrameMgmt::RestoreFrame(QvxUniqueID id) {
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return true;
  if (!IsFrameMaximized(id)) return true;
  double x = 0, y = 0, width = 0, height = 0;
  if (GetSavedRect(id, x, y, width, height)) {
    double atX = 0, atY = 0, atWidth = 0, atHeight = 0;
    QvxUtilFrameGetPosAndSize(&atX, &atY, &atWidth, &atHeight);
    if (QvxUtilFrameSetPosAndSize(x, y, width, height)) {
      // Still flagged, the upkeep would maximize it again at the next redraw:
      // it stays maximized instead, and the caller is told.
      if (SetMaximizedFlag(id, false)) return true;
      QvxUtilFrameSetPosAndSize(atX, atY, atWidth, atHeight);
      return false;
    }
  }
  // No usable rectangle to go back to: the maximized state still ends, and the
  // frame stays where it is for the user to move.
  return SetMaximizedFlag(id, false);
}
