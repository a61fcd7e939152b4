#include "state_changes.h"

namespace qvx::model {

void StateChangeBook::Record(int code) {
  if (depth_ > 0) {
    pending_.insert(code);
    return;
  }
  Deliver(code);
}

void StateChangeBook::Hold() {
  if (depth_++ == 0) {
    pending_.clear();
    activeAtHold_ = active_ ? active_() : 0;
    orderTaken_ = false;
    orderAtHold_.clear();
  }
}

void StateChangeBook::OrderAboutToChange() {
  if (depth_ == 0 || orderTaken_) return;
  orderAtHold_ = order_ ? order_() : std::vector<QvxUniqueID>{};
  orderTaken_ = true;
}

void StateChangeBook::Release() {
  if (depth_ == 0) return;  // the caller reports the imbalance
  if (--depth_ > 0) return;
  std::set<int> codes;
  codes.swap(pending_);
  if (codes.count(QvxStateChange_ActiveFrame) && (active_ ? active_() : 0) == activeAtHold_)
    codes.erase(QvxStateChange_ActiveFrame);
  // 7 is recorded only after the order was taken; an order never taken never changed.
  if (codes.count(QvxStateChange_DrawingOrder) &&
      (!orderTaken_ || (order_ ? order_() : std::vector<QvxUniqueID>{}) == orderAtHold_))
    codes.erase(QvxStateChange_DrawingOrder);
  orderAtHold_.clear();
  // Delivery may re-enter the host (a callback may lock and change things);
  // the collected set was moved out first, so such changes start afresh.
  for (int code : codes) Deliver(code);
}

void StateChangeBook::Reset() {
  depth_ = 0;
  pending_.clear();
  activeAtHold_ = 0;
  orderTaken_ = false;
  orderAtHold_.clear();
}

void StateChangeBook::Deliver(int code) {
  if (sink_) sink_(code);
}

}  // namespace qvx::model
