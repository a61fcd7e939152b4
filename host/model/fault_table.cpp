/*
 * Keeps armed faults in arming order and lets the first match decide each call.
 */
#include "fault_table.h"

namespace qvx::model {

void FaultTable::Arm(int kind, int times, std::string op, int after) {
  if (times == 0) return;
  armed_.push_back({kind, times < 0 ? -1 : times, std::move(op), after < 0 ? 0 : after});
}

bool FaultTable::Strike(int kind, std::string_view op) {
  for (size_t i = 0; i < armed_.size(); ++i) {
    Armed& fault = armed_[i];
    if (fault.kind != kind || (!fault.op.empty() && fault.op != op)) continue;
    // With after 2 and times 1, two calls pass, the third strikes and the fault is removed.
    if (fault.after > 0) {
      --fault.after;
      return false;
    }
    if (fault.times > 0 && --fault.times == 0) armed_.erase(armed_.begin() + i);
    return true;
  }
  return false;
}

}  // namespace qvx::model
