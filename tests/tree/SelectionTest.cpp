// Frame identifiers from the selection, in tree order.
#include "TreeFixture.h"

#include <vector>

namespace {

class SelectionTest : public TreeFixture {
 protected:
  using Ids = std::vector<QvxUniqueID>;
  Ids Selected() { return tree.GetSelectedFrameIds(); }
};

TEST_F(SelectionTest, RootGroupAndLeafSelectionsInTreeOrder) {
  const QvxUniqueID wing = AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
  const QvxUniqueID map = AddFrame({.name = "Map", .plotType = QvxPlotType_2D});
  const QvxUniqueID spectrum = AddFrame({.name = "Spectrum", .plotType = QvxPlotType_XY});
  const QvxUniqueID pressure = AddFrame({.name = "Pressure", .plotType = QvxPlotType_XY});
  InitTree();
  tree.SetGroupingMode(GroupingMode::PlotType);

  struct Case {
    std::initializer_list<std::string> path;
    Ids expected;
  };
  const Case cases[] = {
      {{"All Frames"}, {map, wing, pressure, spectrum}},
      {{"All Frames", "XY"}, {pressure, spectrum}},
      {{"All Frames", "3D"}, {wing}},
      {{"All Frames", "XY", "Spectrum"}, {spectrum}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(tree.SelectItem(Item(c.path)));
    EXPECT_EQ(Selected(), c.expected) << *c.path.begin() << " ... " << *(c.path.end() - 1);
  }
  EXPECT_EQ(tree.GetSelectedFrameId(), spectrum);
  tree.SelectItem(Item({"All Frames", "XY"}));
  EXPECT_EQ(tree.GetSelectedFrameId(), 0u);
}

TEST_F(SelectionTest, TheRootOfOneFrameYieldsThatFrame) {
  const QvxUniqueID only = AddFrame({.name = "only"});
  InitTree();
  tree.SelectItem(tree.GetRootItem());
  const Ids list = Selected();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], only);
}

// The root is a group even without frames: it holds none, not a frame 0.
TEST_F(SelectionTest, AnEmptyLayoutsRootYieldsNoFrame) {
  InitTree();
  tree.SelectItem(tree.GetRootItem());
  EXPECT_EQ(Selected(), (Ids{}));
  EXPECT_TRUE(tree.IsGroupItem(tree.GetRootItem()));
}

TEST_F(SelectionTest, NoSelectionYieldsAnEmptyList) {
  AddFrame({.name = "a"});
  InitTree();
  tree.SelectItem(nullptr);
  ASSERT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(tree.GetSelectedFrameId(), 0u);
}

TEST_F(SelectionTest, ListsAreReadFromTheTreeWithoutHostCalls) {
  AddFrame({.name = "a"});
  AddFrame({.name = "b"});
  InitTree();
  tree.SelectItem(tree.GetRootItem());
  qvx::ClearTrace();
  EXPECT_EQ(Selected().size(), 2u);
  EXPECT_EQ(qvx::TotalCalls(), 0);
}

}  // namespace
