// The drop's decision on its own: each rule from a DropPlace alone, without a
// window or a host. The drops through the real tree are in DropRulesTest.cpp.
#include "DropRules.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kDraggedGone = "The dragged frame no longer exists; the drop was cancelled.";
constexpr const char* kTargetGone =
    "The frame it was dropped on no longer exists; the drop was cancelled.";
constexpr const char* kOntoItself = "An item can't be dropped onto itself";
constexpr const char* kOntoChild = "An item can't be dropped onto one of its children";
constexpr const char* kDataset =
    "Cannot drop item onto a different parent while arranging by dataset.";
constexpr const char* kPlotRoot =
    "Cannot drop item onto the root item while arranging by plot type.";
constexpr const char* kLinkRoot =
    "Cannot drop item onto the root item while arranging by link group.";

// Where a leaf lies, as the handler would see it.
DropPlace Root(GroupingMode grouping) {
  DropPlace p;
  p.grouping = grouping;
  p.targetIsRoot = true;
  p.targetIsGroup = true;
  return p;
}
DropPlace OwnGroup(GroupingMode grouping) {
  DropPlace p;
  p.grouping = grouping;
  p.targetIsGroup = true;
  p.targetIsDraggedGroup = true;
  return p;
}
DropPlace OtherGroup(GroupingMode grouping) {
  DropPlace p;
  p.grouping = grouping;
  p.targetIsGroup = true;
  return p;
}
DropPlace Sibling(GroupingMode grouping) {
  DropPlace p;
  p.grouping = grouping;
  p.targetBesideDragged = true;
  return p;
}
DropPlace LeafElsewhere(GroupingMode grouping) {
  DropPlace p;
  p.grouping = grouping;
  return p;
}
DropPlace Itself(GroupingMode grouping) {
  DropPlace p = Sibling(grouping);
  p.targetIsDragged = true;
  return p;
}
template <class Change>
DropPlace With(DropPlace p, Change change) {
  change(p);
  return p;
}

struct Case {
  const char* name;
  DropPlace place;
  DropOutcome outcome;
  const char* message;  // null when accepted
  bool regroups;        // only read when accepted
};

constexpr auto kNone = GroupingMode::None;
constexpr auto kByDataset = GroupingMode::Dataset;
constexpr auto kByPlot = GroupingMode::PlotType;
constexpr auto kByLink = GroupingMode::LinkGroup;
constexpr auto kByCategory = GroupingMode::Category;

const Case kCases[] = {
    // A frame gone cancels before any other rule, the dragged one first.
    {"DraggedGone", With(Itself(kByDataset), [](DropPlace& p) { p.draggedGone = p.targetGone = true; }),
     DropOutcome::Cancelled, kDraggedGone, false},
    {"TargetGone", With(Root(kByPlot), [](DropPlace& p) { p.targetGone = true; }),
     DropOutcome::Cancelled, kTargetGone, false},
    // Onto itself and onto its own children, under any grouping.
    {"ItselfNone", Itself(kNone), DropOutcome::Refused, kOntoItself, false},
    {"ItselfDataset", Itself(kByDataset), DropOutcome::Refused, kOntoItself, false},
    {"ItselfCategory", Itself(kByCategory), DropOutcome::Refused, kOntoItself, false},
    {"InsideDragged", With(OtherGroup(kByDataset), [](DropPlace& p) { p.targetInsideDragged = true; }),
     DropOutcome::Refused, kOntoChild, false},
    // Dataset: only within the dragged leaf's own group.
    {"DatasetRoot", Root(kByDataset), DropOutcome::Refused, kDataset, false},
    {"DatasetOtherGroup", OtherGroup(kByDataset), DropOutcome::Refused, kDataset, false},
    {"DatasetLeafElsewhere", LeafElsewhere(kByDataset), DropOutcome::Refused, kDataset, false},
    {"DatasetOwnGroup", OwnGroup(kByDataset), DropOutcome::Accepted, nullptr, true},
    {"DatasetSibling", Sibling(kByDataset), DropOutcome::Accepted, nullptr, false},
    // Plot type and link group: anywhere but the root.
    {"PlotRoot", Root(kByPlot), DropOutcome::Refused, kPlotRoot, false},
    {"PlotOtherGroup", OtherGroup(kByPlot), DropOutcome::Accepted, nullptr, true},
    {"PlotLeafElsewhere", LeafElsewhere(kByPlot), DropOutcome::Accepted, nullptr, true},
    {"PlotSibling", Sibling(kByPlot), DropOutcome::Accepted, nullptr, false},
    {"LinkRoot", Root(kByLink), DropOutcome::Refused, kLinkRoot, false},
    {"LinkOwnGroup", OwnGroup(kByLink), DropOutcome::Accepted, nullptr, true},
    // Category and no grouping: the root too; a leaf directly under the root
    // is beside the root's other leaves, yet a drop on the root regroups.
    {"CategoryRoot", Root(kByCategory), DropOutcome::Accepted, nullptr, true},
    {"CategoryRootBeside", With(Root(kByCategory), [](DropPlace& p) { p.targetBesideDragged = true; }),
     DropOutcome::Accepted, nullptr, true},
    {"CategoryOtherGroup", OtherGroup(kByCategory), DropOutcome::Accepted, nullptr, true},
    // A leaf of no category stands under the root beside the groups: dropped
    // on a group it moves into it.
    {"CategoryGroupFromUnderTheRoot",
     With(OtherGroup(kByCategory), [](DropPlace& p) { p.targetBesideDragged = true; }),
     DropOutcome::Accepted, nullptr, true},
    {"NoneRoot", With(Root(kNone), [](DropPlace& p) { p.targetIsDraggedGroup = true; }),
     DropOutcome::Accepted, nullptr, true},
    {"NoneSibling", Sibling(kNone), DropOutcome::Accepted, nullptr, false},
};

class DropDecisionTable : public ::testing::TestWithParam<Case> {};

TEST_P(DropDecisionTable, DecidesFromThePlaceAlone) {
  const Case& c = GetParam();
  const DropDecision decision = DecideDrop(c.place);
  EXPECT_EQ(decision.outcome, c.outcome);
  if (c.message == nullptr) {
    EXPECT_EQ(decision.message, nullptr);
    EXPECT_EQ(DropRegroups(c.place), c.regroups);
  } else {
    ASSERT_NE(decision.message, nullptr);
    EXPECT_STREQ(decision.message, c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Places, DropDecisionTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
