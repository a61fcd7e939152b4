// qvx_view.cpp: the C operations on the paper, the work area, the view and
// the picked frames.
#include "host_state.h"

using qvx::lib::Call;
using qvx::lib::Host;
using qvx::lib::Op;

namespace {

// Shared by both axes. An unknown coordinate system is logged but not reported to the caller,
// whose C function returns just a number. The op text only names the operation in that log line.
double ConvertPosition(const char* op, bool yAxis, int from, int to, double value) {
  bool known = false;
  double result = Host().layout.ConvertPosition(yAxis, from, to, value, &known);
  if (!known)
    Host().Log(std::string(op) + ": unknown coordinate system (" + std::to_string(from) + " to " +
               std::to_string(to) + "); value returned unchanged");
  return result;
}

// A length is converted without naming an axis, unlike a position. The X and Y dimension
// operations therefore give the same result for the same arguments and differ only in how they are
// traced and logged.
double ConvertDimension(const char* op, int from, int to, double value) {
  bool known = false;
  double result = Host().layout.ConvertDimension(from, to, value, &known);
  if (!known)
    Host().Log(std::string(op) + ": unknown coordinate system (" + std::to_string(from) + " to " +
               std::to_string(to) + "); value returned unchanged");
  return result;
}

}  // namespace

extern "C" {

void QvxUtilPaperGetDimensions(double* width, double* height) {
  Call(Op::PaperGetDimensions).Go();
  // Each output may be null. Paper sizes are handed out as doubles, while the work area below uses
  // integers.
  if (width) *width = Host().layout.PaperWidth();
  if (height) *height = Host().layout.PaperHeight();
}

void QvxUtilWorkAreaGetDimensions(int* width, int* height) {
  Call(Op::WorkAreaGetDimensions).Go();
  if (width) *width = Host().layout.WorkAreaWidth();
  if (height) *height = Host().layout.WorkAreaHeight();
}

double QvxUtilConvertXPosition(int oldCoordSys, int newCoordSys, double value) {
  Call(Op::ConvertXPosition).Int(oldCoordSys).Int(newCoordSys).Num(value).Go();
  // The flag is yAxis, so false selects the X axis.
  return ConvertPosition("ConvertXPosition", false, oldCoordSys, newCoordSys, value);
}

double QvxUtilConvertYPosition(int oldCoordSys, int newCoordSys, double value) {
  Call(Op::ConvertYPosition).Int(oldCoordSys).Int(newCoordSys).Num(value).Go();
  return ConvertPosition("ConvertYPosition", true, oldCoordSys, newCoordSys, value);
}

double QvxUtilConvertXDimension(int oldCoordSys, int newCoordSys, double value) {
  Call(Op::ConvertXDimension).Int(oldCoordSys).Int(newCoordSys).Num(value).Go();
  return ConvertDimension("ConvertXDimension", oldCoordSys, newCoordSys, value);
}

double QvxUtilConvertYDimension(int oldCoordSys, int newCoordSys, double value) {
  Call(Op::ConvertYDimension).Int(oldCoordSys).Int(newCoordSys).Num(value).Go();
  return ConvertDimension("ConvertYDimension", oldCoordSys, newCoordSys, value);
}

bool QvxUtilWorkViewFitPaper(void) {
  Call(Op::WorkViewFitPaper).Go();
  // FitPaper gives no result to pass on, so this operation always returns true.
  Host().layout.FitPaper();
  return true;
}

bool QvxUtilWorkViewFitSelectFrames(void) {
  Call(Op::WorkViewFitSelectFrames).Go();
  // The fit works on the frames picked so far, so QvxUtilPickAddFrameByUniqueID has to be called
  // beforehand. The true returned does not show whether any frame was picked.
  Host().layout.FitPicked();
  return true;
}

void QvxUtilPickDeselectAll(void) {
  Call(Op::PickDeselectAll).Go();
  Host().layout.DeselectAll();
}

bool QvxUtilPickAddFrameByUniqueID(bool collectingObjects, QvxUniqueID id) {
  Call(Op::PickAddFrameByUniqueID).Bool(collectingObjects).Id(id).Go();
  // Pick takes the identifier first and the flag second, the reverse of the C function. Swapped
  // arguments could still compile, because bool and integers convert to each other silently.
  return Host().layout.Pick(id, collectingObjects);
}

}  // extern "C"
