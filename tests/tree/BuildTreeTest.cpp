// Building the frame tree from the host under each grouping and sort order.
#include "TreeFixture.h"

#include "AddOnID.h"

#include <map>
#include <string>
#include <vector>

namespace {

class BuildTreeTest : public TreeFixture {
 protected:
  explicit BuildTreeTest(int32_t deferLeavesAbove = CQXTreeCtrl::kDeferLeavesAbove)
      : TreeFixture({}, deferLeavesAbove) {}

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

// A tree of more items than its limit (here 4) inserts the leaves of a group
// when the group first opens; a smaller one inserts every leaf. The root's
// own leaves are never deferred.
class DeferredLeavesTest : public BuildTreeTest {
 protected:
  DeferredLeavesTest() : BuildTreeTest(4) {}
};

TEST_F(DeferredLeavesTest, AGroupInsertsItsLeavesWhenItFirstOpens) {
  const QvxUniqueID wing = AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
  const QvxUniqueID spectrum = AddFrame({.name = "Spectrum", .hidden = true});
  const QvxUniqueID pressure = AddFrame({.name = "Pressure"});
  // Enough frames that a refresh after two new ones keeps the tree's items.
  for (int i = 0; i < 20; ++i) AddFrame({.name = "Map " + std::to_string(i), .plotType = QvxPlotType_2D});
  qvx::ActivateFrame(spectrum);
  InitTree();
  GroupBy(GroupingMode::PlotType);
  const HTREEITEM xy = Item({"All Frames", "XY"});
  EXPECT_EQ(Children(xy), Texts{});
  EXPECT_TRUE(tree.ItemHasChildren(xy)) << "a closed group with deferred leaves shows its button";
  EXPECT_EQ(tree.Items().FramesBelow(xy), (std::vector<QvxUniqueID>{pressure, spectrum}))
      << "the model lists the deferred leaves";
  EXPECT_EQ(tree.GetItemState(xy, TVIS_BOLD), static_cast<UINT>(TVIS_BOLD));

  ASSERT_TRUE(tree.Expand(xy, TVE_EXPAND));
  EXPECT_EQ(PrintTree(),
            "[~] All Frames {bold,expanded}\n"
            "  [x] 2D\n"
            "  [x] 3D\n"
            "  [~] XY {bold,expanded}\n"
            "    [x] Pressure\n"
            "    [ ] Spectrum {bold}\n");
  EXPECT_EQ(tree.GetItemData(Item({"All Frames", "XY", "Spectrum"})), spectrum);
  EXPECT_EQ(tree.Items().HandleOf(tree.Items().Model().LeafOf(wing)), nullptr) << "3D has not been open";

  // A refresh that changes little (the tree keeps its items) inserts a new
  // frame into the group that was open, and none into the one that was not;
  // closing a group keeps its leaves.
  tree.Expand(xy, TVE_COLLAPSE);
  AddFrame({.name = "Line"});
  AddFrame({.name = "Surface", .plotType = QvxPlotType_3D});
  Refresh();
  EXPECT_EQ(Children(Item({"All Frames", "XY"})), (Texts{"Line", "Pressure", "Spectrum"}));
  EXPECT_EQ(Children(Item({"All Frames", "3D"})), Texts{});
  tree.Expand(Item({"All Frames", "3D"}), TVE_EXPAND);
  EXPECT_EQ(Children(Item({"All Frames", "3D"})), (Texts{"Surface", "Wing"}));

  // Under the limit every leaf is inserted.
  for (const QvxUniqueID id : tree.Items().FramesBelow(tree.GetRootItem())) {
    if (id != wing) qvx::DeleteFrame(id);
  }
  GroupBy(GroupingMode::Dataset);
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] No Dataset {bold}\n"
            "    [x] Wing {bold}\n");
}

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

// The label, ": <id>" included, fills at most the 4,095 bytes of the buffer
// before its terminator; the title is cut before the first character that
// would not fit whole. Each case puts a character of its width across the
// limit, or ends one exactly on it, so a cut a byte too late or too early
// shows.
TEST_F(BuildTreeTest, AnOverlongDatasetTitleIsCutToTheLabelBuffer) {
  struct Case {
    const char* what;
    const char* character;  // repeated after the filler
    size_t overlap;         // bytes of the filler past the room before the first of them
  };
  const Case cases[] = {
      {"one-byte characters", "a", 0},
      {"a two-byte character across the limit", "\xC3\xA9", 1},
      {"a two-byte character ending on the limit", "\xC3\xA9", 0},
      {"a three-byte character across the limit", "\xE2\x82\xAC", 2},
      {"a three-byte character one byte past", "\xE2\x82\xAC", 1},
      {"a four-byte character across the limit", "\xF0\x9F\x93\x88", 3},
      {"a four-byte character ending on the limit", "\xF0\x9F\x93\x88", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
    const std::string placeholder = ": " + std::to_string(AddDataset(std::string("x"))) ;
    // The identifiers count up by one: the next dataset's suffix has the same length.
    const size_t room = 4095 - placeholder.size();
    const std::string character = c.character;
    // ASCII filler, then the characters: the first of them starts `overlap`
    // bytes before the room ends, or on its end when overlap is 0.
    const size_t filler = room - (c.overlap == 0 ? character.size() : c.overlap);
    std::string title(filler, 'f');
    while (title.size() < room + 2 * character.size()) title += character;
    const QvxUniqueID dataset = AddDataset(title);
    const std::string suffix = ": " + std::to_string(dataset);
    ASSERT_EQ(suffix.size(), placeholder.size());
    AddFrame({.name = "long", .dataset = dataset});
    tree.SetGroupingMode(GroupingMode::Dataset);
    const HTREEITEM group = tree.GetChildItem(tree.GetRootItem());
    ASSERT_NE(group, nullptr);
    const std::string expectedTitle = title.substr(0, c.overlap == 0 ? room : filler);
    EXPECT_EQ(tree.Items().LabelOf(group), expectedTitle + suffix);
    EXPECT_EQ(tree.GetItemText(group).Str(), expectedTitle + suffix) << "as the control shows it";
  }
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

// A host call that fails while the tree is built: the tree holds the root
// with the frames read before the failure, says that it is not up to date,
// and the failure goes on to the caller. The host is left balanced.
TEST_F(BuildTreeTest, AHostFaultDuringTheBuildLeavesAUsableTree) {
  AddFrame({.name = "a"});
  AddFrame({.name = "b"});
  AddFrame({.name = "c"});
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetName", 2);
  EXPECT_THROW(InitTree(), qvx::InjectedFault);
  qvx::ClearFaults();
  ExpectAuditClean();
  EXPECT_EQ(PrintTree(),
            "[x] All Frames (not up to date) {expanded}\n"
            "  [x] c\n"
            "  [x] a\n");
  // The next build is whole again.
  tree.BuildTree();
  EXPECT_EQ(Children(tree.GetRootItem()), (Texts{"c", "b", "a"}));
  EXPECT_EQ(tree.GetItemText(tree.GetRootItem()).Str(), "All Frames");
}

}  // namespace

