// ViewPlan.cpp: see ViewPlan.h.
#include "ViewPlan.h"

#include <algorithm>

ViewPlan PlanView(PriorView& prior, const TreeModel& next, const std::vector<int32_t>& keptFrom) {
  ViewPlan plan;
  auto priorOf = [&](int32_t item) {
    const int32_t kept = keptFrom[static_cast<size_t>(item)];
    return kept >= 0 ? kept : prior.Find(next[item].kind, next[item].text, next[item].frame);
  };
  auto counterpart = [&](int32_t p) { return next.Find(prior.Kind(p), prior.Text(p), prior.Frame(p)); };
  plan.select = prior.Selected() < 0 ? -1 : counterpart(prior.Selected());

  const bool rootExpanded = !next.HasNoFrames();
  auto groupExpanded = [&](int32_t group) {
    // Selecting a leaf opens its group.
    if (plan.select >= 0 && next[plan.select].parent == group) return true;
    const int32_t p = priorOf(group);
    return p >= 0 && prior.Expanded(p);
  };
  auto onLine = [&](int32_t item) {
    if (item == 0) return true;
    const int32_t parent = next[item].parent;
    return rootExpanded && (parent == 0 || groupExpanded(parent));
  };

  // What to expand: the root when it is not (a new tree's root is expanded as
  // it is built), and each new group whose counterpart was expanded; a kept
  // group keeps its state.
  const bool rootIsExpanded = keptFrom.front() >= 0 ? prior.Expanded(0) : rootExpanded;
  if (rootExpanded && !rootIsExpanded) plan.expand.push_back(0);
  for (int32_t i = 1; i < next.Size(); ++i) {
    if (next[i].kind != ItemKind::Group || keptFrom[static_cast<size_t>(i)] >= 0) continue;
    const int32_t p = priorOf(i);
    if (p >= 0 && prior.Expanded(p)) plan.expand.push_back(i);
  }

  const int32_t top = prior.Top();
  if (top >= 0) {
    auto usable = [&](int32_t p) {
      const int32_t c = counterpart(p);
      return c >= 0 && prior.OnLine(p) && onLine(c) ? c : -1;
    };
    int32_t found = usable(top);
    for (int32_t p = top + 1; found < 0 && p < prior.Size(); ++p) found = usable(p);
    for (int32_t p = top - 1; found < 0 && p >= 0; --p) found = usable(p);
    plan.top = std::max(found, 0);
  }
  plan.keepSelectionInView = plan.select >= 0 && prior.SelectionInView();
  return plan;
}
