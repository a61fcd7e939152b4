// qvx_frames.cpp: the C operations on the active frame, the walks and the
// drawing order.
#include "host_state.h"

using qvx::lib::Call;
using qvx::lib::Host;
using qvx::lib::Op;

extern "C" {

QvxUniqueID QvxUtilFrameGetUniqueID(void) {
  // The call is recorded before any work is done, here and in the other operations, so one that
  // goes on to fail still appears in the trace.
  Call(Op::FrameGetUniqueID).Go();
  return Host().layout.ActiveId();
}

bool QvxUtilFrameActivateByUniqueID(QvxUniqueID id) {
  Call(Op::FrameActivateByUniqueID).Id(id).Go();
  return Host().layout.Activate(id);
}

bool QvxUtilFrameActivateTop(void) {
  Call(Op::FrameActivateTop).Go();
  return Host().layout.ActivateTop();
}

int QvxUtilFrameGetCount(void) {
  Call(Op::FrameGetCount).Go();
  return Host().layout.Count();
}

bool QvxUtilFramePushTop(void) {
  Call(Op::FramePushTop).Go();
  return Host().layout.PushTop();
}

void QvxUtilFrameLightweightPopStart(void) {
  Call(Op::FrameLightweightPopStart).Go();
  Host().layout.WalkStart();
}

bool QvxUtilFrameLightweightPopNext(void) {
  Call(Op::FrameLightweightPopNext).Go();
  bool noWalk = false;
  // WalkNext reports a missing start through noWalk, apart from its result. That lets the normal
  // end of a walk return false without being audited as an error.
  bool more = Host().layout.WalkNext(&noWalk);
  if (noWalk) Host().AuditError("FrameLightweightPopNext without FrameLightweightPopStart");
  return more;
}

void QvxUtilFrameLightweightPopEnd(void) {
  Call(Op::FrameLightweightPopEnd).Go();
  // A false result means no walk was open. It is audited but not returned, since the C function
  // has no result.
  if (!Host().layout.WalkEnd())
    Host().AuditError("FrameLightweightPopEnd without FrameLightweightPopStart");
}

bool QvxUtilFramePop(int frameNumber) {
  Call(Op::FramePop).Int(frameNumber).Go();
  return Host().layout.Pop(frameNumber);
}

bool QvxUtilFramePush(int frameNumber) {
  Call(Op::FramePush).Int(frameNumber).Go();
  return Host().layout.Push(frameNumber);
}

bool QvxUtilFramePopByUniqueID(QvxUniqueID id) {
  Call(Op::FramePopByUniqueID).Id(id).Go();
  auto& layout = Host().layout;
  // Pop works on a place in the drawing order, not on an identifier, so the place is looked up at
  // the time of the call. PositionOf gives 0 for an identifier it does not find, and that 0 must
  // not reach Pop.
  int position = layout.PositionOf(id);
  return position != 0 && layout.Pop(position);
}

bool QvxUtilFramePushByUniqueID(QvxUniqueID id) {
  Call(Op::FramePushByUniqueID).Id(id).Go();
  auto& layout = Host().layout;
  // Same translation as in QvxUtilFramePopByUniqueID: 0 means not found and ends the call with
  // false.
  int position = layout.PositionOf(id);
  return position != 0 && layout.Push(position);
}

bool QvxUtilFrameDeleteActive(void) {
  Call(Op::FrameDeleteActive).Go();
  auto& host = Host();
  // The fault is consulted before anything is known about the active frame, unlike in
  // QvxUtilFrameSetPlotType, which first makes sure there is one.
  if (host.faults.Strike(static_cast<int>(qvx::Fault::DeleteRefused))) return false;
  return host.layout.Delete(host.layout.ActiveId());
}

bool QvxUtilFrameGetName(char** name) {
  Call(Op::FrameGetName).Go();
  auto& host = Host();
  const auto* frame = host.layout.ActiveFrame();
  // Both tests come before HandOut, so a failing call creates no string that nobody would release.
  // On success the caller owns the string until QvxUtilStringDealloc.
  if (!name || !frame) return false;
  *name = host.HandOut(frame->name);
  return true;
}

int QvxUtilFrameGetPlotType(void) {
  Call(Op::FrameGetPlotType).Go();
  const auto* frame = Host().layout.ActiveFrame();
  // With no active frame the result is 0, with nothing logged or audited.
  return frame ? frame->plotType : 0;
}

bool QvxUtilFrameSetPlotType(int plotType) {
  Call(Op::FrameSetPlotType).Int(plotType).Go();
  auto& host = Host();
  if (!host.layout.ActiveFrame()) return false;
  if (host.faults.Strike(static_cast<int>(qvx::Fault::PlotTypeChangeRefused))) return false;
  return host.layout.SetPlotType(host.layout.ActiveId(), plotType);
}

// Each output is optional; a caller passes null for the values it does not need.
void QvxUtilFrameGetPosAndSize(double* x, double* y, double* width, double* height) {
  Call(Op::FrameGetPosAndSize).Go();
  const auto* frame = Host().layout.ActiveFrame();
  // Without an active frame the outputs read 0 rather than being left unset.
  if (x) *x = frame ? frame->x : 0;
  if (y) *y = frame ? frame->y : 0;
  if (width) *width = frame ? frame->width : 0;
  if (height) *height = frame ? frame->height : 0;
}

bool QvxUtilFrameSetPosAndSize(double x, double y, double width, double height) {
  Call(Op::FrameSetPosAndSize).Num(x).Num(y).Num(width).Num(height).Go();
  auto& layout = Host().layout;
  // The geometry is handed on unchecked here, so SetGeometry alone decides whether it is accepted,
  // and its verdict is the result.
  return layout.SetGeometry(layout.ActiveId(), x, y, width, height);
}

}  // extern "C"
