// Frame identifiers from the selection, in tree order, and the model's other
// answers about items.
#include "TreeFixture.h"

#include <optional>
#include <string>
#include <vector>

namespace {

// Checks which frames a selection stands for and what the tree's item model says about single
// items. Each test adds frames to the host, builds the tree with InitTree and, where groups
// matter, sets a grouping mode before looking items up by path. Selected() then reads the frames
// of the current selection, and Items() is asked directly about an item. Two tests also clear the
// host's trace after the setup, to show that these answers need no host call.
class SelectionTest : public TreeFixture {
 protected:
  using Ids = std::vector<QvxUniqueID>;
  Ids Selected() { return tree.Selection().Frames(); }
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
  // The frames are added in an order that differs from the tree's, so a list in order of creation
  // fails. The groups come as 2D, 3D, XY, and inside XY Pressure precedes Spectrum although it was
  // added later.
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
  // Relies on the last case above having left the leaf "Spectrum" selected. A case added after it
  // would break this line.
  EXPECT_EQ(tree.Items().FrameOf(tree.GetSelectedItem()), spectrum);
  tree.SelectItem(Item({"All Frames", "XY"}));
  // A group stands for no single frame, so the answer is 0 even though the group has frames below
  // it.
  EXPECT_EQ(tree.Items().FrameOf(tree.GetSelectedItem()), 0u);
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
  // Being a group depends on the kind of the item and not on whether it has children.
  EXPECT_TRUE(tree.Items().IsGroup(tree.GetRootItem()));
}

TEST_F(SelectionTest, NoSelectionYieldsAnEmptyList) {
  AddFrame({.name = "a"});
  InitTree();
  // Selecting null clears the selection, and the model must then accept the null item it is asked
  // about.
  tree.SelectItem(nullptr);
  ASSERT_EQ(tree.GetSelectedItem(), nullptr);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(tree.Items().FrameOf(tree.GetSelectedItem()), 0u);
}

TEST_F(SelectionTest, ListsAreReadFromTheTreeWithoutHostCalls) {
  AddFrame({.name = "a"});
  AddFrame({.name = "b"});
  InitTree();
  tree.SelectItem(tree.GetRootItem());
  // Cleared only after the tree is built and the root selected, so that the count covers nothing
  // but reading the list.
  qvx::ClearTrace();
  EXPECT_EQ(Selected().size(), 2u);
  EXPECT_EQ(qvx::TotalCalls(), 0);
}

TEST_F(SelectionTest, WhatEachItemIs) {
  const QvxUniqueID free = AddFrame({.name = "free", .category = std::string("")});
  const QvxUniqueID wing = AddFrame({.name = "Wing", .category = std::string("Aero")});
  const QvxUniqueID lift = AddFrame({.name = "Lift", .category = std::string("Aero")});
  InitTree();
  tree.SetGroupingMode(GroupingMode::Category);
  const HTREEITEM root = tree.GetRootItem();
  const HTREEITEM aero = Item({"All Frames", "Aero"});
  const HTREEITEM wingLeaf = Item({"All Frames", "Aero", "Wing"});
  // The only leaf here that sits directly under the root, which gives the table a leaf whose
  // parent is not a group item.
  const HTREEITEM freeLeaf = Item({"All Frames", "free"});
  ASSERT_NE(aero, nullptr);
  ASSERT_NE(wingLeaf, nullptr);
  ASSERT_NE(freeLeaf, nullptr);
  qvx::ClearTrace();

  struct Case {
    HTREEITEM item;
    // Empty only for the null item, which has no kind at all, as opposed to a group, which has a
    // kind but no frame.
    std::optional<ItemKind> kind;
    QvxUniqueID frame;
    HTREEITEM parent;
    std::string label;
    // The first entry of below, or 0 when there is none. For a leaf it is the leaf's own frame.
    QvxUniqueID first;
    Ids below;
  };
  // The root's list follows the tree from top to bottom: free stands before the group Aero, and in
  // that group Lift comes before Wing although Wing was added first.
  const Case cases[] = {
      {root, ItemKind::Root, 0, nullptr, "All Frames", free, {free, lift, wing}},
      {aero, ItemKind::Group, 0, root, "Aero", lift, {lift, wing}},
      {wingLeaf, ItemKind::Leaf, wing, aero, "Wing", wing, {wing}},
      {freeLeaf, ItemKind::Leaf, free, root, "free", free, {free}},
      {nullptr, std::nullopt, 0, nullptr, "", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(tree.Items().KindOf(c.item), c.kind);
    EXPECT_EQ(tree.Items().FrameOf(c.item), c.frame);
    EXPECT_EQ(tree.Items().ParentOf(c.item), c.parent);
    EXPECT_EQ(tree.Items().LabelOf(c.item), c.label);
    EXPECT_EQ(tree.Items().FirstFrameBelow(c.item), c.first);
    EXPECT_EQ(tree.Items().FramesBelow(c.item), c.below);
    // The root counts as a group too. The has_value test comes first because the null item's kind
    // may not be dereferenced.
    EXPECT_EQ(tree.Items().IsGroup(c.item), c.kind.has_value() && *c.kind != ItemKind::Leaf);
  }
  EXPECT_EQ(tree.ReachLeaf(wing), wingLeaf);
  // An identifier that no leaf carries gives null, so callers must check the result before using
  // it.
  EXPECT_EQ(tree.ReachLeaf(12345), nullptr);
  EXPECT_EQ(qvx::TotalCalls(), 0) << "the model answers, not the host";

  // A refresh that moves the frame makes its leaf anew: the frame's leaf is
  // the new one.
  qvx::SetFrameAux(wing, {"Category", "Zeta"});
  // The new category is only in the host until this call. The handles taken earlier belong to the
  // old layout, so the leaf and its group are both looked up again below.
  Refresh();
  const HTREEITEM moved = tree.ReachLeaf(wing);
  EXPECT_EQ(moved, Item({"All Frames", "Zeta", "Wing"}));
  EXPECT_EQ(tree.Items().ParentOf(moved), Item({"All Frames", "Zeta"}));
}

}  // namespace
