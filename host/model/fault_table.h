// fault_table.h: faults armed by tests, struck by the host operations.
//
// A fault is armed for a kind (and, for some kinds, an operation name), lets
// `after` matching calls pass, then strikes for `times` calls (-1: until
// cleared). Cheap when nothing is armed, since every host call asks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qvx::model {

class FaultTable {
 public:
  void Arm(int kind, int times, std::string op, int after);
  void Clear() { armed_.clear(); }
  // True when an armed fault of that kind (and op, when it names one) strikes now.
  bool Strike(int kind, std::string_view op = {});
  bool Empty() const { return armed_.empty(); }

 private:
  struct Armed {
    int kind;
    int times;   // -1: unlimited
    std::string op;
    int after;
  };
  std::vector<Armed> armed_;
};

}  // namespace qvx::model
