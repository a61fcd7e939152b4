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
//
// The active frame is taken when the hold begins; the drawing order only when
// it is about to change while a hold is open (the layout says so before every
// change of its order), so a hold that moves nothing costs nothing per frame.
#pragma once

#include <qvx.h>

#include <functional>
#include <set>
#include <vector>

namespace qvx::model {

class StateChangeBook {
 public:
  using Sink = std::function<void(int code)>;
  using ActiveSource = std::function<QvxUniqueID()>;
  using OrderSource = std::function<std::vector<QvxUniqueID>()>;  // back to front

  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void SetSources(ActiveSource active, OrderSource order) {
    active_ = std::move(active);
    order_ = std::move(order);
  }

  // Called before any change of the drawing order (a move, a frame added or
  // deleted, a new layout): the first in a hold takes the order as it was.
  void OrderAboutToChange();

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
  ActiveSource active_;
  OrderSource order_;
  int depth_ = 0;
  std::set<int> pending_;
  QvxUniqueID activeAtHold_ = 0;
  bool orderTaken_ = false;  // orderAtHold_ holds the order the hold began with
  std::vector<QvxUniqueID> orderAtHold_;
};

}  // namespace qvx::model
