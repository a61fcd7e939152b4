// Move Up and Move Back on the real tree, under every grouping: the selected
// frame moves directly past the nearest frame on that side of the drawing
// order that stands in the same group of the tree (any frame under None), and
// nothing else changes: the other frames keep their order, the user's frame
// stays active. The expected order is worked out from the tree as the user
// sees it, not from the add-on's own labels.
#include "TreeFixture.h"

#include "resource.h"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

class MoveUpBackTest : public TreeFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  HTREEITEM LeafOf(HTREEITEM item, QvxUniqueID id) {
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
      if (!tree.ItemHasChildren(item) && static_cast<QvxUniqueID>(tree.GetItemData(item)) == id) {
        return item;
      }
      if (const HTREEITEM found = LeafOf(tree.GetChildItem(item), id)) return found;
    }
    return nullptr;
  }

  // The group a frame's leaf stands in, as the tree shows it: its parent's
  // text, or nothing for a leaf directly under the root.
  std::optional<std::string> GroupOf(QvxUniqueID id) {
    const HTREEITEM parent = tree.GetParentItem(LeafOf(tree.GetRootItem(), id));
    if (parent == nullptr || parent == tree.GetRootItem()) return std::nullopt;
    return tree.GetItemText(parent).Str();
  }

  // The order (back to front) the move should give.
  std::vector<QvxUniqueID> Expected(std::vector<QvxUniqueID> order, QvxUniqueID id, bool up) {
    const auto at = std::find(order.begin(), order.end(), id);
    if (at == order.end()) return order;
    const std::optional<std::string> group = GroupOf(id);
    const auto sameGroup = [&](QvxUniqueID other) { return GroupOf(other) == group; };
    const size_t p = static_cast<size_t>(at - order.begin());
    std::optional<size_t> q;
    if (up) {
      for (size_t i = p + 1; i < order.size() && !q; ++i) {
        if (sameGroup(order[i])) q = i;
      }
    } else {
      for (size_t i = p; i-- > 0 && !q;) {
        if (sameGroup(order[i])) q = i;
      }
    }
    if (!q) return order;
    const QvxUniqueID reference = order[*q];
    order.erase(at);
    const auto ref = std::find(order.begin(), order.end(), reference);
    order.insert(up ? ref + 1 : ref, id);
    return order;
  }

  void Move(const std::vector<QvxUniqueID>& order, QvxUniqueID user, QvxUniqueID id) {
    for (const bool up : {true, false}) {
      SCOPED_TRACE(up ? "Move Up" : "Move Back");
      for (const QvxUniqueID frame : order) QvxUtilFramePopByUniqueID(frame);
      ASSERT_TRUE(qvx::ActivateFrame(user));
      const std::vector<QvxUniqueID> expected = Expected(order, id, up);
      tree.SendMessage(WM_COMMAND, up ? ID_FRAME_MOVEUP : ID_FRAME_MOVEBACK);
      EXPECT_EQ(qvx::DrawingOrder(), expected);
      EXPECT_EQ(qvx::ActiveFrame(), user);
      ExpectAuditClean();
    }
  }
};

// Frames of a few plot types, link groups, datasets (one without a title) and
// categories ("Category", "ChartID" alone, empty, none), so that every
// grouping's groups interleave in the drawing order.
TEST_P(MoveUpBackTest, MovesPastTheNearestFrameOfItsGroup) {
  std::mt19937 random(GetParam());
  const QvxUniqueID datasets[] = {0, AddDataset("one"), AddDataset("two"),
                                  AddDataset(std::nullopt)};
  const int plotTypes[] = {QvxPlotType_XY, QvxPlotType_2D, QvxPlotType_3D};
  const char* const categories[] = {"Odd", "Even", ""};
  std::vector<QvxUniqueID> ids;
  const int count = 1 + static_cast<int>(random() % 16);
  for (int i = 0; i < count; ++i) {
    FrameSpec spec;
    spec.name = "F";
    spec.name += std::to_string(i);
    spec.plotType = plotTypes[random() % 3];
    spec.linkGroup = 1 + static_cast<int>(random() % 3);
    spec.dataset = datasets[random() % 4];
    switch (random() % 4) {
      case 0: break;
      case 1: spec.chartId = categories[random() % 2]; break;
      default: spec.category = categories[random() % 3]; break;
    }
    ids.push_back(AddFrame(spec));
  }
  InitTree();
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  const QvxUniqueID user = ids[random() % ids.size()];
  std::vector<QvxUniqueID> moved = {order.front(), order.back()};
  for (int k = 0; k < 3; ++k) moved.push_back(ids[random() % ids.size()]);
  for (const GroupingMode mode : {GroupingMode::None, GroupingMode::Dataset, GroupingMode::PlotType,
                                  GroupingMode::LinkGroup, GroupingMode::Category}) {
    tree.SetGroupingMode(mode);
    for (const QvxUniqueID id : moved) {
      SCOPED_TRACE("grouping " + std::to_string(static_cast<int>(mode)) + ", frame " +
                   std::to_string(id));
      const HTREEITEM leaf = LeafOf(tree.GetRootItem(), id);
      ASSERT_NE(leaf, nullptr);
      tree.SelectItem(leaf);
      Move(order, user, id);
    }
  }
  // A leaf whose frame the host deleted before the tree followed: nothing moves.
  if (ids.size() > 1) {
    const QvxUniqueID gone = order.front() == user ? order.back() : order.front();
    tree.SelectItem(LeafOf(tree.GetRootItem(), gone));
    ASSERT_TRUE(qvx::DeleteFrame(gone));
    SCOPED_TRACE("a deleted frame");
    Move(qvx::DrawingOrder(), user, gone);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MoveUpBackTest, ::testing::Range(1u, 13u));

// The labels of the frames met are compared as text, so a host that cannot
// hand out strings does not make them look like frames of another group.
TEST_F(TreeFixture, MoveUpFindsItsGroupWhenTheHostHandsOutNoStrings) {
  const QvxUniqueID c = AddFrame({.name = "C", .plotType = QvxPlotType_XY});
  const QvxUniqueID b = AddFrame({.name = "B", .plotType = QvxPlotType_2D});
  const QvxUniqueID a = AddFrame({.name = "A", .plotType = QvxPlotType_XY});
  InitTree();
  tree.SetGroupingMode(GroupingMode::PlotType);
  tree.SelectItem(Item({"All Frames", "XY", "C"}));
  qvx::InjectFault(qvx::Fault::StringAllocFails, -1);
  tree.SendMessage(WM_COMMAND, ID_FRAME_MOVEUP);
  qvx::ClearFaults();
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{b, a, c}));
  EXPECT_EQ(qvx::ActiveFrame(), a);
}

}  // namespace
