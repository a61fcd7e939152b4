// Moves in the drawing order, built from the host's pops and pushes so that
// every other frame keeps its relative order. The order a move is decided on
// is read once by the caller (ReadDrawingOrder, one walk that reorders
// nothing); stacking position 1 is the back frame, N the front.
#include <qvx.h>

#include <algorithm>

#include "QXFrameMgmt.h"

std::vector<QvxUniqueID> CQXFrameMgmt::ReadDrawingOrder(const HostLock& lock,
                                                        const OrderVisit& visit) {
  const int count = QvxUtilFrameGetCount();
  std::vector<QvxUniqueID> order(static_cast<size_t>(count > 0 ? count : 0), 0);
  // Visit 0 is the front frame, visit k the frame at stacking position k.
  LightweightWalk(lock, [&](const ActiveFrame& frame, int step) {
    const int position = step == 0 ? count : step;
    if (position < 1 || position > count) return;
    order[static_cast<size_t>(position - 1)] = frame.Id();
    if (visit) visit(frame, position);
  });
  return order;
}

int CQXFrameMgmt::GetStackingPosition(std::span<const QvxUniqueID> order, QvxUniqueID id) {
  if (id == 0) return -1;
  const auto found = std::find(order.begin(), order.end(), id);
  return found == order.end() ? -1 : static_cast<int>(found - order.begin()) + 1;
}

std::vector<QvxUniqueID> CQXFrameMgmt::MoveFrameInFrontOf(const HostLock& /*lock*/,
                                                          std::span<const QvxUniqueID> order,
                                                          QvxUniqueID id, QvxUniqueID referenceId) {
  const std::vector<QvxUniqueID> unchanged(order.begin(), order.end());
  if (id == referenceId) return unchanged;
  const int count = static_cast<int>(order.size());
  const int moved = GetStackingPosition(order, id);
  const int reference = GetStackingPosition(order, referenceId);
  if (moved < 1 || reference < 1 || moved >= reference) return unchanged;
  // id goes to the front; then each frame that stood in front of the reference
  // is popped back over it, in its former order.
  QvxUtilFramePop(moved);
  for (int i = 0; i < count - reference; ++i) QvxUtilFramePop(reference);
  // The reference stands at index reference - 2 once id is out.
  return OrderWithFrameAt(order, id, static_cast<size_t>(reference - 1));
}

std::vector<QvxUniqueID> CQXFrameMgmt::MoveFrameBehind(const HostLock& /*lock*/,
                                                       std::span<const QvxUniqueID> order,
                                                       QvxUniqueID id, QvxUniqueID referenceId) {
  const std::vector<QvxUniqueID> unchanged(order.begin(), order.end());
  if (id == referenceId) return unchanged;
  const int moved = GetStackingPosition(order, id);
  const int reference = GetStackingPosition(order, referenceId);
  if (moved < 1 || reference < 1 || moved <= reference) return unchanged;
  // id goes to the back; then each frame that stood behind the reference is
  // pushed back under it, nearest first.
  QvxUtilFramePush(moved);
  for (int i = 0; i < reference - 1; ++i) QvxUtilFramePush(reference);
  return OrderWithFrameAt(order, id, static_cast<size_t>(reference - 1));
}

std::vector<QvxUniqueID> CQXFrameMgmt::PlaceAtStackingPosition(const HostLock& /*lock*/,
                                                               std::span<const QvxUniqueID> order,
                                                               QvxUniqueID id, int position) {
  const std::vector<QvxUniqueID> unchanged(order.begin(), order.end());
  // Below 1 there is no such position; refusing keeps the order whole instead
  // of leaving id at the front.
  if (position < 1) return unchanged;
  // An unknown id must not go on: the pops below would rotate the others.
  if (!QvxUtilFramePopByUniqueID(id)) return unchanged;
  // Each pop takes the frame now at `position` back to the front, so the
  // frames that stood from there to N - 1 regain their place in front of id.
  for (int i = position; i < QvxUtilFrameGetCount(); ++i) QvxUtilFramePop(position);
  return OrderWithFrameAt(order, id, static_cast<size_t>(position - 1));
}

std::vector<QvxUniqueID> CQXFrameMgmt::OrderWithFrameAt(std::span<const QvxUniqueID> order,
                                                        QvxUniqueID id, size_t index) {
  std::vector<QvxUniqueID> result(order.begin(), order.end());
  const auto found = std::find(result.begin(), result.end(), id);
  if (found == result.end()) return result;
  result.erase(found);
  result.insert(result.begin() + static_cast<std::ptrdiff_t>(std::min(index, result.size())), id);
  return result;
}
