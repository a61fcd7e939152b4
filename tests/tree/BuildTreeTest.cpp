// Building the frame tree from the host under each grouping and sort order.
#include "TreeFixture.h"

#include "AddOnID.h"

#include <map>
#include <string>
#include <vector>

namespace {

class BuildTreeTest : public TreeFixture {
 protected:
  // Group the tree; the refresh this runs is a build under the new mode.
  void GroupBy(GroupingMode mode) { tree.SetGroupingMode(mode); }

  // The texts of the children of an item, top to bottom.
  std::vector<std::string> Children(HTREEITEM item) {
    std::vector<std::string> texts;
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr;
         child = tree.GetNextSiblingItem(child)) {
      texts.push_back(tree.GetItemText(child).Str());
    }
    return texts;
  }
  using Texts = std::vector<std::string>;
};

TEST_F(BuildTreeTest, NoneListsLeavesUnderTheRootInFrameOrderOrByName) {
  AddFrame({.name = "b"});
  AddFrame({.name = "c"});
  const QvxUniqueID a = AddFrame({.name = "a"});  // front
  InitTree();  // a build alone marks nothing bold; the refresh does
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {expanded}\n"
            "  [x] a\n"
            "  [x] c\n"
            "  [x] b\n");
  EXPECT_EQ(tree.GetItemData(Item({"All Frames", "a"})), a);

  owner.sortMode = SortByName;
  tree.BuildTree();
  EXPECT_EQ(Children(tree.GetRootItem()), (Texts{"a", "b", "c"}));
}

TEST_F(BuildTreeTest, PlotTypeGroupsSortAsBytes) {
  AddFrame({.name = "xy back", .plotType = QvxPlotType_XY});
  AddFrame({.name = "wing", .plotType = QvxPlotType_3D});
  AddFrame({.name = "xy front", .plotType = QvxPlotType_XY});
  InitTree();
  GroupBy(GroupingMode::PlotType);
  const HTREEITEM root = tree.GetRootItem();
  EXPECT_EQ(Children(root), (Texts{"3D", "XY"}));
  EXPECT_EQ(Children(Item({"All Frames", "XY"})), (Texts{"xy front", "xy back"}));
  owner.sortMode = SortByName;
  tree.BuildTree();
  EXPECT_EQ(Children(Item({"All Frames", "XY"})), (Texts{"xy back", "xy front"}));
  // Group items carry 0 as their data; the frame leaves their identifiers.
  EXPECT_EQ(tree.GetItemData(Item({"All Frames", "3D"})), 0u);
}

TEST_F(BuildTreeTest, EveryPlotTypeHasALabel) {
  AddFrame({.name = "f3", .plotType = QvxPlotType_3D});
  AddFrame({.name = "f2", .plotType = QvxPlotType_2D});
  AddFrame({.name = "fx", .plotType = QvxPlotType_XY});
  AddFrame({.name = "fs", .plotType = QvxPlotType_Sketch});
  AddFrame({.name = "fp", .plotType = QvxPlotType_Polar});
  InitTree();
  GroupBy(GroupingMode::PlotType);
  EXPECT_EQ(Children(tree.GetRootItem()), (Texts{"2D", "3D", "Polar", "Sketch", "XY"}));
}

TEST_F(BuildTreeTest, LinkGroupTenComesBeforeTwo) {
  AddFrame({.name = "two", .linkGroup = 2});
  AddFrame({.name = "ten", .linkGroup = 10});
  InitTree();
  GroupBy(GroupingMode::LinkGroup);
  EXPECT_EQ(Children(tree.GetRootItem()), (Texts{"Link Group 10", "Link Group 2"}));
}

TEST_F(BuildTreeTest, UpperCaseNamesComeBeforeLowerCase) {
  for (const char* name : {"beta", "Alpha", "alpha", "Beta", "_x"}) AddFrame({.name = name});
  owner.sortMode = SortByName;
  InitTree();
  EXPECT_EQ(Children(tree.GetRootItem()), (Texts{"Alpha", "Beta", "_x", "alpha", "beta"}));
}

TEST_F(BuildTreeTest, CategoryFromTheCategoryOrTheChartIdItem) {
  AddFrame({.name = "plain"});
  AddFrame({.name = "charted", .chartId = std::string("Chart 7")});
  AddFrame({.name = "both", .category = std::string("Results"), .chartId = std::string("Chart 7")});
  AddFrame({.name = "result", .category = std::string("Results")});
  InitTree();
  GroupBy(GroupingMode::Category);
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] Chart 7\n"
            "    [x] charted\n"
            "  [x] Results {bold}\n"
            "    [x] result {bold}\n"
            "    [x] both\n"
            "  [x] Uncategorized\n"
            "    [x] plain\n");
}

TEST_F(BuildTreeTest, DatasetLabelsCarryTheWhole64BitIdentifier) {
  const QvxUniqueID titled = AddDataset(std::string("Wind tunnel"));
  const QvxUniqueID untitled = AddDataset(std::nullopt);
  ASSERT_GT(titled, 0xFFFFFFFFull) << "the host's identifiers start above 2^32";
  AddFrame({.name = "none"});
  AddFrame({.name = "untitled", .dataset = untitled});
  AddFrame({.name = "titled", .dataset = titled});
  InitTree();
  GroupBy(GroupingMode::Dataset);
  EXPECT_NE(Item({"All Frames", "Wind tunnel: " + std::to_string(titled), "titled"}), nullptr)
      << PrintTree();
  EXPECT_NE(Item({"All Frames", "Id: " + std::to_string(untitled), "untitled"}), nullptr);
  EXPECT_NE(Item({"All Frames", "No Dataset", "none"}), nullptr);
}

TEST_F(BuildTreeTest, AnOverlongDatasetTitleIsCutToTheLabelBuffer) {
  // 3 bytes per character, so a plain cut at 4,095 bytes would split one.
  std::string title;
  for (int i = 0; i < 2000; ++i) title += "\xE2\x82\xAC";  // the euro sign
  const QvxUniqueID dataset = AddDataset(title);
  AddFrame({.name = "long", .dataset = dataset});
  InitTree();
  GroupBy(GroupingMode::Dataset);
  const HTREEITEM group = tree.GetChildItem(tree.GetRootItem());
  ASSERT_NE(group, nullptr);
  const std::string label = tree.GetItemText(group).Str();
  const std::string suffix = ": " + std::to_string(dataset);
  EXPECT_LE(label.size(), 4095u);
  EXPECT_GT(label.size(), 4095u - 3);
  ASSERT_GE(label.size(), suffix.size());
  EXPECT_EQ(label.substr(label.size() - suffix.size()), suffix);
  EXPECT_EQ((label.size() - suffix.size()) % 3, 0u) << "cut inside a character";
}

TEST_F(BuildTreeTest, AHiddenFrameIsUncheckedAndItsGroupPartlyChecked) {
  AddFrame({.name = "shown", .plotType = QvxPlotType_XY});
  AddFrame({.name = "hidden", .plotType = QvxPlotType_XY, .hidden = true});
  AddFrame({.name = "wing", .plotType = QvxPlotType_3D});
  InitTree();
  GroupBy(GroupingMode::PlotType);
  EXPECT_EQ(PrintTree(),
            "[~] All Frames {bold,expanded}\n"
            "  [x] 3D {bold}\n"
            "    [x] wing {bold}\n"
            "  [~] XY\n"
            "    [ ] hidden\n"
            "    [x] shown\n");
}

TEST_F(BuildTreeTest, ALayoutWithNoFramesGivesTheRootAlone) {
  InitTree();
  EXPECT_EQ(PrintTree(), "[x] All Frames\n");
  EXPECT_EQ(tree.GetCount(), 1u);
}

TEST_F(BuildTreeTest, FramesWithTheSameNameBothAppear) {
  const QvxUniqueID first = AddFrame({.name = "twin"});
  const QvxUniqueID second = AddFrame({.name = "twin"});
  for (SortMode sort : {SortByFrameOrder, SortByName}) {
    owner.sortMode = sort;
    InitTree();
    const HTREEITEM a = tree.GetChildItem(tree.GetRootItem());
    const HTREEITEM b = tree.GetNextSiblingItem(a);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tree.GetItemText(a).Str(), "twin");
    EXPECT_EQ(tree.GetItemText(b).Str(), "twin");
    const QvxUniqueID ids[] = {tree.GetItemData(a), tree.GetItemData(b)};
    EXPECT_TRUE((ids[0] == first && ids[1] == second) || (ids[0] == second && ids[1] == first));
  }
}

TEST_F(BuildTreeTest, AFrameWithoutANameShowsAVisibleText) {
  AddFrame({.name = ""});
  InitTree();
  EXPECT_EQ(Children(tree.GetRootItem()), (Texts{"(unnamed frame)"}));
}

TEST_F(BuildTreeTest, TheBuildLeavesTheHostAsItWas) {
  const QvxUniqueID back = AddFrame({.name = "back"});
  AddFrame({.name = "middle"});
  AddFrame({.name = "front"});
  qvx::ActivateFrame(back);
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  InitTree();
  GroupBy(GroupingMode::Category);
  EXPECT_EQ(qvx::ActiveFrame(), back);
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_FALSE(qvx::DrawingSuspended());
  ExpectAuditClean();
}

TEST_F(BuildTreeTest, AHostFaultDuringTheBuildLeavesLocksAndDrawingBalanced) {
  AddFrame({.name = "a"});
  AddFrame({.name = "b"});
  InitTree();
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetName", 1);
  EXPECT_THROW(tree.RefreshTree(false), qvx::InjectedFault);
  qvx::ClearFaults();
  ExpectAuditClean();
  // The next refresh builds the whole tree again.
  tree.RefreshTree(false);
  EXPECT_EQ(Children(tree.GetRootItem()), (Texts{"b", "a"}));
}

}  // namespace

