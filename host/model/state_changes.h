// state_changes.h: the host's bookkeeping of state changes.
//
// Every change of the layout is recorded here, and only here (Record); every
// code leaves the host through one place (Deliver, which calls the sink).
//
// Outside any hold a recorded code is delivered at once. While a hold is open
// (the host's locks hold it) codes are collected; when the outermost hold ends
// each collected code is delivered once, in ascending order, except that 6
// (active frame) and 7 (drawing order) are dropped when the active frame,
// respectively the drawing order, equals what it was when the hold began. So a
// walk inside a lock that leaves everything as it was reports nothing.
#pragma once

#include <qvx.h>

#include <functional>
#include <set>
#include <vector>

namespace qvx::model {

// What the 6/7 comparison looks at.
struct OrderSnapshot {
  QvxUniqueID active = 0;
  std::vector<QvxUniqueID> order;  // back to front
  bool operator==(const OrderSnapshot&) const = default;
};

class StateChangeBook {
 public:
  using Sink = std::function<void(int code)>;
  using SnapshotSource = std::function<OrderSnapshot()>;

  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void SetSnapshotSource(SnapshotSource source) { snapshot_ = std::move(source); }

  // The one place a change is recorded.
  void Record(int code);

  // Holds nest; the outermost Release delivers what was collected.
  void Hold();
  void Release();
  int HoldDepth() const { return depth_; }

  // Forgets collected codes and open holds, delivering nothing.
  void Reset();

 private:
  // The one place a change is delivered.
  void Deliver(int code);

  Sink sink_;
  SnapshotSource snapshot_;
  int depth_ = 0;
  std::set<int> pending_;
  OrderSnapshot atHold_;
};

}  // namespace qvx::model
