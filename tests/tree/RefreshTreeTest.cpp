// Refreshing keeps expansion, selection and the top of the view, and shows
// the active frame in bold.
#include "TreeFixture.h"

#include <string>

namespace {

class RefreshTreeTest : public TreeFixture {
 protected:
  bool Expanded(HTREEITEM item) { return (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0; }
  bool Bold(HTREEITEM item) { return (tree.GetItemState(item, TVIS_BOLD) & TVIS_BOLD) != 0; }
  std::string SelectedText() { return tree.GetItemText(tree.GetSelectedItem()).Str(); }

  // Three plot-type groups of two frames each; "Pressure" (XY) is active.
  void ThreeGroups() {
    AddFrame({.name = "Wing", .plotType = QvxPlotType_3D, .category = std::string("Aero")});
    AddFrame({.name = "Hull", .plotType = QvxPlotType_3D});
    AddFrame({.name = "Map", .plotType = QvxPlotType_2D, .category = std::string("Aero")});
    AddFrame({.name = "Contour", .plotType = QvxPlotType_2D});
    AddFrame({.name = "Spectrum", .plotType = QvxPlotType_XY, .category = std::string("Signals")});
    pressure = AddFrame({.name = "Pressure", .plotType = QvxPlotType_XY});
    InitTree();
    tree.SetGroupingMode(GroupingMode::PlotType);
  }
  QvxUniqueID pressure = 0;
};

TEST_F(RefreshTreeTest, AnExpandedGroupStaysExpandedAcrossASortChange) {
  ThreeGroups();
  tree.Expand(Item({"All Frames", "2D"}), TVE_EXPAND);
  owner.sortMode = SortByName;
  Refresh();
  EXPECT_TRUE(Expanded(Item({"All Frames", "2D"})));
  EXPECT_FALSE(Expanded(Item({"All Frames", "3D"})));
  EXPECT_FALSE(Expanded(Item({"All Frames", "XY"})));
  EXPECT_EQ(tree.GetItemText(tree.GetChildItem(Item({"All Frames", "2D"}))).Str(), "Contour");
}

TEST_F(RefreshTreeTest, TheRootIsExpandedAfterEveryRefresh) {
  ThreeGroups();
  tree.Expand(tree.GetRootItem(), TVE_COLLAPSE);
  ASSERT_FALSE(Expanded(tree.GetRootItem()));
  Refresh();
  EXPECT_TRUE(Expanded(tree.GetRootItem()));
}

TEST_F(RefreshTreeTest, ASelectedLeafStaysSelectedWhenAChangeMovesIt) {
  ThreeGroups();
  tree.SelectItem(Item({"All Frames", "XY", "Pressure"}));
  qvx::SetFramePlotType(pressure, QvxPlotType_Polar);
  Refresh();
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "Polar", "Pressure"}));

  tree.SetGroupingMode(GroupingMode::Category);
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "Uncategorized", "Pressure"}));
  qvx::SetFrameAux(pressure, {"Category", "Signals"});
  Refresh();
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "Signals", "Pressure"}));
}

TEST_F(RefreshTreeTest, AfterAGroupingChangeNewGroupsStartCollapsed) {
  ThreeGroups();
  tree.Expand(Item({"All Frames", "3D"}), TVE_EXPAND);
  tree.SelectItem(Item({"All Frames", "3D", "Wing"}));
  tree.SetGroupingMode(GroupingMode::Category);
  EXPECT_EQ(SelectedText(), "Wing");
  // Selecting the leaf again opens its new group; the others stay closed.
  EXPECT_TRUE(Expanded(Item({"All Frames", "Aero"})));
  EXPECT_FALSE(Expanded(Item({"All Frames", "Signals"})));
  EXPECT_FALSE(Expanded(Item({"All Frames", "Uncategorized"})));
  EXPECT_EQ(owner.syncSortButtonsCalls, 2);
}

TEST_F(RefreshTreeTest, BoldIsExactlyTheActiveLeafItsGroupAndTheRoot) {
  ThreeGroups();
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] 2D\n"
            "    [x] Contour\n"
            "    [x] Map\n"
            "  [x] 3D\n"
            "    [x] Hull\n"
            "    [x] Wing\n"
            "  [x] XY {bold}\n"
            "    [x] Pressure {bold}\n"
            "    [x] Spectrum\n");
  qvx::ActivateFrame(qvx::FindFrameByName("Hull")->id);
  Refresh();
  EXPECT_TRUE(Bold(Item({"All Frames", "3D", "Hull"})));
  EXPECT_TRUE(Bold(Item({"All Frames", "3D"})));
  EXPECT_FALSE(Bold(Item({"All Frames", "XY", "Pressure"})));
  EXPECT_FALSE(Bold(Item({"All Frames", "XY"})));
}

TEST_F(RefreshTreeTest, WithNoActiveFrameNothingIsBold) {
  InitTree();
  ASSERT_EQ(qvx::ActiveFrame(), 0u);
  tree.MarkActiveFrame();
  EXPECT_FALSE(Bold(tree.GetRootItem()));
}

TEST_F(RefreshTreeTest, HostStateChangesRefreshTheTreeAtIdle) {
  EnableAutoRefresh();
  ThreeGroups();
  tree.SelectItem(Item({"All Frames", "XY", "Spectrum"}));
  qvx::MoveFrame(qvx::FindFrameByName("Spectrum")->id, -100.0, -100.0);
  RunIdle();
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "XY", "Spectrum"})), Unchecked);
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "XY"})), PartlyChecked);
  EXPECT_EQ(SelectedText(), "Spectrum");
  EXPECT_FALSE(qvx::IdleWorkPending()) << "a refresh must not cause another";
}

TEST_F(RefreshTreeTest, SavedStateIsAppliedToANewTreeWindow) {
  ThreeGroups();
  tree.Expand(Item({"All Frames", "2D"}), TVE_EXPAND);
  tree.SelectItem(Item({"All Frames", "3D", "Hull"}));
  // What the dialog does when it closes and opens again.
  owner.records.reset();
  owner.recordCount = 0;
  tree.SaveExpansionState(owner.records, owner.recordCount, nullptr);
  EXPECT_EQ(owner.recordCount, static_cast<int>(tree.GetCount()));
  const HIMAGELIST images = tree.GetImageList(TVSIL_NORMAL);
  tree.DestroyWindow();
  const RECT rect{11, 33, 11 + 254, 33 + 252};
  ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                              TVS_LINESATROOT,
                          rect, &parent, 1000));
  InitTree();
  EXPECT_EQ(tree.GetImageList(TVSIL_NORMAL), images);
  Refresh(true);
  EXPECT_TRUE(Expanded(Item({"All Frames", "2D"})));
  EXPECT_TRUE(Expanded(Item({"All Frames", "3D"})));  // opened to show the selection
  EXPECT_FALSE(Expanded(Item({"All Frames", "XY"})));
  EXPECT_EQ(SelectedText(), "Hull");
}

TEST_F(RefreshTreeTest, RecordsHoldTextKeyAndTheTwoStateBits) {
  ThreeGroups();
  tree.SelectItem(Item({"All Frames", "XY", "Pressure"}));
  ExpansionList list;
  int count = 0;
  tree.SaveExpansionState(list, count, nullptr);
  ASSERT_EQ(count, 10);
  EXPECT_EQ(list[0].text, "All Frames");
  EXPECT_EQ(list[0].key, "");
  EXPECT_EQ(list[0].state, static_cast<uint64_t>(TVIS_EXPANDED));
  // Pre-order: root, 2D, Contour, Map, 3D, Hull, Wing, XY, Pressure, Spectrum.
  EXPECT_EQ(list[7].text, "XY");
  EXPECT_EQ(list[7].state, static_cast<uint64_t>(TVIS_EXPANDED));
  EXPECT_EQ(list[8].text, "Pressure");
  EXPECT_EQ(list[8].key, std::to_string(pressure));
  EXPECT_EQ(list[8].state, static_cast<uint64_t>(TVIS_SELECTED));
  EXPECT_EQ(list[2].state, 0u);
}

TEST_F(RefreshTreeTest, TheTopOfTheViewIsKeptByItsCounterpart) {
  for (int i = 0; i < 60; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "frame %02d", i);
    AddFrame({.name = name});
  }
  owner.sortMode = SortByName;
  InitTree();
  HTREEITEM top = Item({"All Frames", "frame 30"});
  ASSERT_NE(top, nullptr);
  tree.SelectSetFirstVisible(top);
  ASSERT_EQ(tree.GetItemText(tree.GetFirstVisibleItem()).Str(), "frame 30");
  Refresh();
  EXPECT_EQ(tree.GetItemText(tree.GetFirstVisibleItem()).Str(), "frame 30");

  // Without a counterpart the view starts at the top.
  qvx::DeleteFrame(qvx::FindFrameByName("frame 30")->id);
  Refresh();
  EXPECT_EQ(tree.GetFirstVisibleItem(), tree.GetRootItem());
}

TEST_F(RefreshTreeTest, FindItemByDataStopsAtTheFirstMatchInPreOrder) {
  ThreeGroups();
  HTREEITEM found = nullptr;
  EXPECT_TRUE(tree.FindItemByData(nullptr, found, pressure));
  EXPECT_EQ(found, Item({"All Frames", "XY", "Pressure"}));
  EXPECT_TRUE(tree.FindItemByData(nullptr, found, 0));
  EXPECT_EQ(found, tree.GetRootItem());
  EXPECT_FALSE(tree.FindItemByData(Item({"All Frames", "2D"}), found, pressure));
  EXPECT_EQ(found, nullptr);
}

}  // namespace
