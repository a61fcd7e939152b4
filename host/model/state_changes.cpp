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
    atHold_ = snapshot_ ? snapshot_() : OrderSnapshot{};
  }
}

void StateChangeBook::Release() {
  if (depth_ == 0) return;  // the caller reports the imbalance
  if (--depth_ > 0) return;
  std::set<int> codes;
  codes.swap(pending_);
  if (codes.count(QvxStateChange_ActiveFrame) || codes.count(QvxStateChange_DrawingOrder)) {
    OrderSnapshot now = snapshot_ ? snapshot_() : OrderSnapshot{};
    if (now.active == atHold_.active) codes.erase(QvxStateChange_ActiveFrame);
    if (now.order == atHold_.order) codes.erase(QvxStateChange_DrawingOrder);
  }
  // Delivery may re-enter the host (a callback may lock and change things);
  // the collected set was moved out first, so such changes start afresh.
  for (int code : codes) Deliver(code);
}

void StateChangeBook::Reset() {
  depth_ = 0;
  pending_.clear();
  atHold_ = {};
}

void StateChangeBook::Deliver(int code) {
  if (sink_) sink_(code);
}

}  // namespace qvx::model
