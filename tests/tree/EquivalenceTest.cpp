// A refresh that sends only changes leaves the tree of a new build: random
// sessions of host changes and user actions under every grouping and both
// sort orders (EquivalenceFixture.h).
#include "EquivalenceFixture.h"

namespace {

TEST_P(EquivalenceTest, RefreshesAfterHostChangesLeaveTheTreeOfANewBuild) {
  for (GroupingMode mode : kModes) {
    for (SortMode sort : {SortByName, SortByFrameOrder}) {
      const unsigned seed = 31 + static_cast<unsigned>(mode) * 2 + static_cast<unsigned>(sort);
      RunSession(mode, sort, seed, 24, 10);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, EquivalenceTest, kBothTrees, BothTreesName);

}  // namespace
