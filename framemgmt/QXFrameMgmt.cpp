// Reading a frame's state and writing its rectangle, saved rectangle and
// maximized flag; the maximized rectangle; deletion.
//
// The host can refuse a write of an auxiliary item. A refusal is reported
// through the host's log with the frame's name, and the operation returns
// false so that the command can put back what it wrote and tell the user.
#include "QXFrameMgmt.h"

#include <qvx.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_set>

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

PaperSize CQXFrameMgmt::GetPaperSize(const HostLock& /*lock*/) {
  PaperSize paper;
  QvxUtilPaperGetDimensions(&paper.width, &paper.height);
  return paper;
}

Rect CQXFrameMgmt::GetRect(const ActiveFrame& /*frame*/) {
  Rect rect;
  QvxUtilFrameGetPosAndSize(&rect.x, &rect.y, &rect.width, &rect.height);
  return rect;
}

bool CQXFrameMgmt::IsFrameMaximized(const ActiveFrame& frame) {
  bool maximized = false;
  if (!CQXAuxData(frame).GetBool(VarnelAuxItem::IsMaximized, maximized)) return false;
  return maximized;
}

std::optional<Rect> CQXFrameMgmt::GetSavedRect(const ActiveFrame& frame) {
  const CQXAuxData aux(frame);
  double values[4] = {};
  for (int i = 0; i < 4; ++i) {
    if (!aux.GetDouble(kSavedRectItems[i], values[i])) return std::nullopt;
  }
  return Rect{values[0], values[1], values[2], values[3]};
}

FrameState CQXFrameMgmt::ReadPlacement(const ActiveFrame& frame, const PaperSize& paper) {
  FrameState state;
  state.id = frame.Id();
  state.rect = GetRect(frame);
  state.shown = OverlapsPaper(state.rect, paper);
  state.maximized = IsFrameMaximized(frame);
  return state;
}

FrameState CQXFrameMgmt::ReadFrameState(const ActiveFrame& frame, const PaperSize& paper) {
  FrameState state = ReadPlacement(frame, paper);
  state.saved = GetSavedRect(frame);
  return state;
}

CQXFrameMgmt::Visibility CQXFrameMgmt::GetVisibility(const HostLock& lock, QvxUniqueID id) {
  const std::optional<ActiveFrame> frame = ActiveFrame::Reach(lock, id);
  if (!frame) return Visibility::NoSuchFrame;
  return IsFrameShown(*frame, GetPaperSize(lock)) ? Visibility::Shown : Visibility::Hidden;
}

std::vector<FrameState> CQXFrameMgmt::ReadFrames(const HostLock& lock,
                                                 std::span<const QvxUniqueID> ids) {
  std::vector<FrameState> states;
  states.reserve(ids.size());
  const PaperSize paper = GetPaperSize(lock);
  ActOnFrames(lock, ids, [&](const ActiveFrame& frame) {
    states.push_back(ReadFrameState(frame, paper));
  });
  return states;
}

std::vector<FrameState> CQXFrameMgmt::ReadAllFrames(const HostLock& lock) {
  std::vector<FrameState> states(static_cast<size_t>(std::max(QvxUtilFrameGetCount(), 0)));
  const PaperSize paper = GetPaperSize(lock);
  ReadDrawingOrder(lock, [&](const ActiveFrame& frame, int position) {
    if (static_cast<size_t>(position) <= states.size()) {
      states[static_cast<size_t>(position - 1)] = ReadFrameState(frame, paper);
    }
  });
  return states;
}

std::vector<QvxUniqueID> CQXFrameMgmt::ShownFrames(const HostLock& lock,
                                                   std::span<const QvxUniqueID> ids) {
  const PaperSize paper = GetPaperSize(lock);
  std::unordered_set<QvxUniqueID> hidden;
  ActOnFrames(lock, ids, [&](const ActiveFrame& frame) {
    if (!IsFrameShown(frame, paper)) hidden.insert(frame.Id());
  });
  std::vector<QvxUniqueID> shown;
  shown.reserve(ids.size());
  for (const QvxUniqueID id : ids) {
    if (!hidden.contains(id)) shown.push_back(id);
  }
  return shown;
}

std::optional<Rect> CQXFrameMgmt::GetMaximizedRect(const HostLock& /*lock*/) {
  int areaWidth = 0, areaHeight = 0;
  QvxUtilWorkAreaGetDimensions(&areaWidth, &areaHeight);
  // One pixel of border on every side of the work area.
  Rect rect;
  rect.x = QvxUtilConvertXPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0);
  rect.y = QvxUtilConvertYPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0);
  rect.width = QvxUtilConvertXDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper,
                                        static_cast<double>(areaWidth - 2));
  rect.height = QvxUtilConvertYDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper,
                                         static_cast<double>(areaHeight - 2));
  const bool usable = std::isfinite(rect.x) && std::isfinite(rect.y) &&
                      std::isfinite(rect.width) && std::isfinite(rect.height) && rect.width > 0 &&
                      rect.height > 0;
  if (!usable) return std::nullopt;
  return rect;
}

bool CQXFrameMgmt::SetRect(const ActiveFrame& /*frame*/, const Rect& rect) {
  return QvxUtilFrameSetPosAndSize(rect.x, rect.y, rect.width, rect.height);
}

bool CQXFrameMgmt::SetSavedRect(const ActiveFrame& frame, const Rect& rect) {
  const double values[4] = {rect.x, rect.y, rect.width, rect.height};
  CQXAuxData aux(frame);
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

std::optional<Rect> CQXFrameMgmt::SavedRectAsStored(const Rect& rect) {
  const std::optional<double> x = CQXAuxData::NumberAsStored(rect.x);
  const std::optional<double> y = CQXAuxData::NumberAsStored(rect.y);
  const std::optional<double> width = CQXAuxData::NumberAsStored(rect.width);
  const std::optional<double> height = CQXAuxData::NumberAsStored(rect.height);
  if (!x || !y || !width || !height) return std::nullopt;
  return Rect{*x, *y, *width, *height};
}

bool CQXFrameMgmt::SetMaximizedFlag(const ActiveFrame& frame, bool value) {
  if (CQXAuxData(frame).SetBool(VarnelAuxItem::IsMaximized, value)) return true;
  LogFrameFailure("saving the maximized state", Refused(VarnelAuxItem::IsMaximized));
  return false;
}

Outcome CQXFrameMgmt::DeleteFrame(const HostLock& lock, QvxUniqueID id) {
  if (!ActiveFrame::Reach(lock, id)) return Outcome::NoSuchFrame;
  return QvxUtilFrameDeleteActive() ? Outcome::Done : Outcome::Refused;
}
