// EarlierMoveSearch.h: how Move Up and Move Back used to find the frame to
// move beside, kept as the reference that the tests compare the search with
// and that the benchmark measures it against.
//
// The same rotation through the drawing order as CQXFrameMgmt::FindNearestFrame,
// but every stepped frame's label is looked up anew by its identifier, a walk
// over all frames each: quadratic in the frames.
#pragma once

#include <qvx.h>

#include "HostGuards.h"
#include "QXFrameMgmt.h"

namespace earlier {

// labelOf(id) gives the label of frame id as something that tests false when
// there is none and compares with ==. A moved frame without a label takes the
// nearest frame, any; one with a label the nearest with the same label.
template <class LabelOf>
QvxUniqueID FindMoveReference(QvxUniqueID id, CQXFrameMgmt::Side side, LabelOf labelOf) {
  const int count = QvxUtilFrameGetCount();
  const auto label = labelOf(id);
  QvxUniqueID reference = 0;
  QvxUtilFrameActivateTop();
  // Move Up steps the back frame to the front, Move Back the front one to the
  // back; N steps bring the order back.
  walk_detail::RotationScope stepper(
      count, side == CQXFrameMgmt::Side::InFront ? +[] { QvxUtilFramePop(1); }
                                                  : +[] { QvxUtilFramePushTop(); });
  while (!stepper.Done() && QvxUtilFrameGetUniqueID() != id) stepper.MakeStep();
  while (!stepper.Done()) {
    stepper.MakeStep();
    if (reference != 0) continue;
    const QvxUniqueID visited = QvxUtilFrameGetUniqueID();
    if (!label || labelOf(visited) == label) reference = visited;
  }
  return reference;
}

}  // namespace earlier
