// Moves in the drawing order, built from the host's pops and pushes so that
// every other frame keeps its relative order. Positions are asked of the host
// afresh on every call; stacking position 1 is the back frame, N the front.
#include <qvx.h>

#include "BusyScope.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"

namespace {

struct Positions {
  int count = 0;  // N
  int moved = 0;  // p: stacking position of the frame to move, 0 when absent
  int reference = 0;  // q
};

// One pop walk finds both positions and leaves the order as it was.
Positions FindPositions(QvxUniqueID id, QvxUniqueID referenceId) {
  Positions found;
  found.count = QvxUtilFrameGetCount();
  PopWalk(found.count, [&](QvxUniqueID visited, int visit) {
    if (visited == id) found.moved = visit + 1;
    if (visited == referenceId) found.reference = visit + 1;
  });
  return found;
}

void BackFrameToFront() { QvxUtilFramePop(1); }
void FrontFrameToBack() { QvxUtilFramePushTop(); }

}  // namespace

QvxUniqueID CQXFrameMgmt::FindNearestFrame(QvxUniqueID id, Side side,
                                           const std::function<bool()>& accept) {
  const int count = QvxUtilFrameGetCount();
  QvxUtilFrameActivateTop();
  // Steps through the drawing order one frame at a time, making the stepped
  // frame active: the back frame to the front for the frames in front of id,
  // the front frame to the back for those behind it. N steps bring the order
  // back to where it was; when accept() throws midway, the scope makes the
  // steps still owed.
  walk_detail::RotationScope stepper(
      count, side == Side::InFront ? &BackFrameToFront : &FrontFrameToBack);
  // First pass: bring id to the front. An unknown id is never met: all N steps
  // are made here and the second pass is empty.
  while (!stepper.Done() && QvxUtilFrameGetUniqueID() != id) {
    stepper.MakeStep();
  }
  // Second pass: the frames beyond id, nearest first.
  QvxUniqueID found = 0;
  while (!stepper.Done()) {
    stepper.MakeStep();
    if (found == 0 && accept()) found = QvxUtilFrameGetUniqueID();
  }
  return found;
}

void CQXFrameMgmt::MoveFrameInFrontOf(QvxUniqueID id, QvxUniqueID referenceId) {
  BusyScope busy;
  if (id == referenceId) return;
  ActiveFrameState active;
  const Positions at = FindPositions(id, referenceId);
  if (at.moved == 0 || at.reference == 0 || at.moved >= at.reference) return;
  // id goes to the front; then each frame that stood in front of the reference
  // is popped back over it, in its former order.
  QvxUtilFramePop(at.moved);
  for (int i = 0; i < at.count - at.reference; ++i) QvxUtilFramePop(at.reference);
}

void CQXFrameMgmt::MoveFrameBehind(QvxUniqueID id, QvxUniqueID referenceId) {
  BusyScope busy;
  if (id == referenceId) return;
  ActiveFrameState active;
  const Positions at = FindPositions(id, referenceId);
  if (at.moved == 0 || at.reference == 0 || at.moved <= at.reference) return;
  // id goes to the back; then each frame that stood behind the reference is
  // pushed back under it, nearest first.
  QvxUtilFramePush(at.moved);
  for (int i = 0; i < at.reference - 1; ++i) QvxUtilFramePush(at.reference);
}

int CQXFrameMgmt::GetStackingPosition(QvxUniqueID id) {
  LockGuard lock;
  const int count = QvxUtilFrameGetCount();
  ActiveFrameState active;
  QvxUtilFrameActivateTop();
  const QvxUniqueID front = QvxUtilFrameGetUniqueID();
  if (front != 0 && front == id) return count;
  int position = -1;
  // The lightweight walk visits the front frame first (visit 0, excluded
  // above), then stacking positions 1 to N - 1: the visit number is the
  // position.
  GuardedWalk([&] {
    LightweightWalk([&](QvxUniqueID visited, int visit) {
      if (visited == id && visit != 0 && position == -1) position = visit;
    });
  });
  return position;
}

void CQXFrameMgmt::PlaceAtStackingPosition(QvxUniqueID id, int position) {
  // Below 1 there is no such position; refusing keeps the order whole instead
  // of leaving id at the front.
  if (position < 1) return;
  BusyScope busy;
  ActiveFrameState active;
  // An unknown id must not go on: the pops below would rotate the others.
  if (!QvxUtilFramePopByUniqueID(id)) return;
  // Each pop takes the frame now at `position` back to the front, so the
  // frames that stood from there to N - 1 regain their place in front of id.
  for (int i = position; i < QvxUtilFrameGetCount(); ++i) QvxUtilFramePop(position);
}
