// TreeChanges.cpp: see TreeChanges.h.
#include "TreeChanges.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Positions in `values` (distinct) of a longest increasing subsequence.
std::vector<size_t> LongestIncreasing(const std::vector<int32_t>& values) {
  std::vector<size_t> tails;  // tails[k]: position of the least last value of a run of k + 1
  std::vector<size_t> before(values.size(), SIZE_MAX);
  for (size_t i = 0; i < values.size(); ++i) {
    const auto at = std::lower_bound(tails.begin(), tails.end(), values[i],
                                     [&](size_t t, int32_t v) { return values[t] < v; });
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<size_t> run;
  for (size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = before[i]) run.push_back(i);
  std::reverse(run.begin(), run.end());
  return run;
}

}  // namespace

TreeChanges CompareModels(const TreeModel& prior, const TreeModel& next) {
  TreeChanges changes;
  changes.keptFrom.assign(static_cast<size_t>(next.Size()), -1);
  changes.keptFrom.front() = 0;
  // Of the new children of a parent whose prior counterparts are children of
  // the parent's prior counterpart, those in their prior order stay.
  auto keepChildren = [&](int32_t parent, int32_t priorParent) {
    std::vector<int32_t> children;
    std::vector<int32_t> priorPlaces;
    for (int32_t child = parent + 1; child < next[parent].end; child = next[child].end) {
      const TreeModel::Item& item = next[child];
      const int32_t p = prior.Find(item.kind, item.text, item.frame);
      if (p < 0 || prior[p].parent != priorParent) continue;
      children.push_back(child);
      priorPlaces.push_back(p);
    }
    for (const size_t i : LongestIncreasing(priorPlaces)) {
      changes.keptFrom[static_cast<size_t>(children[i])] = priorPlaces[i];
    }
  };
  keepChildren(0, 0);
  for (int32_t i = 1; i < next.Size(); ++i) {
    if (next[i].kind == ItemKind::Group && changes.keptFrom[static_cast<size_t>(i)] >= 0) {
      keepChildren(i, changes.keptFrom[static_cast<size_t>(i)]);
    }
  }
  changes.keptPrior.assign(static_cast<size_t>(prior.Size()), false);
  for (const int32_t p : changes.keptFrom) {
    if (p >= 0) changes.keptPrior[static_cast<size_t>(p)] = true;
  }
  // A group that goes takes its leaves along.
  for (int32_t p = 1; p < prior.Size();) {
    if (changes.keptPrior[static_cast<size_t>(p)]) {
      ++p;
      continue;
    }
    changes.removed.push_back(p);
    changes.count += prior[p].end - p;
    p = prior[p].end;
  }
  for (const int32_t p : changes.keptFrom) changes.count += p < 0 ? 1 : 0;
  for (size_t i = 0; i < changes.keptFrom.size(); ++i) {
    const int32_t p = changes.keptFrom[i];
    if (p >= 0 && prior[p].check != next[static_cast<int32_t>(i)].check) changes.boxes = true;
  }
  changes.rootText = prior[0].text != next[0].text;
  return changes;
}
