// The drop: refusals, regrouping under Plot Type, Link Group and Category, the
// move in the host's drawing order, and the refresh.
#include "DragFixture.h"

#include <optional>

namespace {

const char* const kOntoItself = "An item can't be dropped onto itself";
const char* const kDataset = "Cannot drop item onto a different parent while arranging by dataset.";
const char* const kPlotRoot = "Cannot drop item onto the root item while arranging by plot type.";
const char* const kLinkRoot = "Cannot drop item onto the root item while arranging by link group.";
const char* const kNoDataset =
    "The frame you are attempting to move has no dataset, cannot switch plot type.";
const char* const kDraggedGone = "The dragged frame no longer exists; the drop was cancelled.";
const char* const kTargetGone = "The frame it was dropped on no longer exists; the drop was cancelled.";

using Names = std::vector<std::string>;
const Names kStart{"P", "Q", "R", "S", "T"};

// Five frames, P at the back to T at the front (and active):
//   name  plot  dataset  link  category
//   P     XY    Alpha    1     Red
//   Q     2D    Alpha    2     Blue
//   R     XY    Beta     1     Red
//   S     2D    Beta     2     (none: Uncategorized)
//   T     XY    Alpha    2     Blue
class DropFixture : public DragFixture {
 protected:
  void SetUp() override {
    DragFixture::SetUp();
    const QvxUniqueID alpha = AddDataset("Alpha");
    const QvxUniqueID beta = AddDataset("Beta");
    AddFrame({.name = "P", .plotType = QvxPlotType_XY, .dataset = alpha, .linkGroup = 1, .category = "Red"});
    AddFrame({.name = "Q", .plotType = QvxPlotType_2D, .dataset = alpha, .linkGroup = 2, .category = "Blue"});
    AddFrame({.name = "R", .plotType = QvxPlotType_XY, .dataset = beta, .linkGroup = 1, .category = "Red"});
    AddFrame({.name = "S", .plotType = QvxPlotType_2D, .dataset = beta, .linkGroup = 2});
    AddFrame({.name = "T", .plotType = QvxPlotType_XY, .dataset = alpha, .linkGroup = 2, .category = "Blue"});
    InitTree();
    ASSERT_EQ(Order(), kStart);
  }

  void Group(GroupingMode mode) {
    tree.SetGroupingMode(mode);
    ExpandAll();
  }

  void ExpandAll() {
    const HTREEITEM root = tree.GetRootItem();
    for (HTREEITEM g = tree.GetChildItem(root); g != nullptr; g = tree.GetNextSiblingItem(g)) {
      if (tree.ItemHasChildren(g)) tree.Expand(g, TVE_EXPAND);
    }
  }

  // "root", "group:X" (the group that holds leaf X) or a leaf's name.
  HTREEITEM Target(const std::string& target) {
    if (target == "root") return tree.GetRootItem();
    if (target.rfind("group:", 0) == 0) return tree.GetParentItem(Find(target.substr(6)));
    return Find(target);
  }

  bool SetCategory(const std::string& name, const std::string& category) {
    qvx::AuxItem item;
    item.name = "Category";
    item.value = category;
    return qvx::SetFrameAux(Frame(name), item);
  }

  std::optional<std::string> Category(const std::string& name) {
    const std::optional<qvx::Frame> frame = qvx::FindFrame(Frame(name));
    if (!frame) return std::nullopt;
    for (const qvx::AuxItem& item : frame->aux) {
      if (item.name == "Category") return item.value;
    }
    return std::nullopt;
  }

  // Drags `dragged` onto `target`, expecting one refusal or failure message and
  // nothing changed: drawing order, frame, tree (not even rebuilt).
  void ExpectRefused(const std::string& dragged, const std::string& target, const char* message) {
    const qvx::Frame frameBefore = *qvx::FindFrame(Frame(dragged));
    const QvxUniqueID active = qvx::ActiveFrame();
    modal.Clear();
    const HTREEITEM item = Find(dragged);
    Press(item);
    ASSERT_TRUE(Dragging());
    const std::string shown = PrintTree();
    const CPoint at = TextPoint(Target(target));
    MoveTo(at);
    Release(at);

    EXPECT_EQ(Messages(), Names{message});
    ASSERT_FALSE(modal.Events().empty());
    EXPECT_EQ(modal.Events().back().type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(Order(), kStart);
    EXPECT_EQ(qvx::ActiveFrame(), active);
    const qvx::Frame frameAfter = *qvx::FindFrame(Frame(dragged));
    EXPECT_EQ(frameAfter.plotType, frameBefore.plotType);
    EXPECT_EQ(frameAfter.linkGroup, frameBefore.linkGroup);
    EXPECT_EQ(frameAfter.aux.size(), frameBefore.aux.size());
    EXPECT_EQ(Category(dragged), [&]() -> std::optional<std::string> {
      for (const qvx::AuxItem& aux : frameBefore.aux)
        if (aux.name == "Category") return aux.value;
      return std::nullopt;
    }());
    EXPECT_EQ(PrintTree(), shown);
    EXPECT_EQ(Find(dragged), item) << "the tree was rebuilt";
    ExpectDragEnded();
  }
};

// ---- What each grouping allows ---------------------------------------------

struct DropCase {
  const char* name;
  GroupingMode grouping;
  const char* dragged;
  const char* target;  // as DropFixture::Target reads it
  Names order;         // back to front, afterwards
  const char* message = nullptr;     // a refusal, or none
  const char* groupAfter = nullptr;  // the dragged leaf's parent after the refresh
  int plotType = 0;                  // the dragged frame's, when not 0
  int linkGroup = 0;
  const char* category = nullptr;
};

void PrintTo(const DropCase& c, std::ostream* out) { *out << c.name; }

class DropTable : public DropFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DropTable, DropsAsTheGroupingAllows) {
  const DropCase& c = GetParam();
  Group(c.grouping);
  if (c.message != nullptr) {
    ExpectRefused(c.dragged, c.target, c.message);
    return;
  }
  const QvxUniqueID active = qvx::ActiveFrame();
  modal.Clear();
  DragOnto(Find(c.dragged), Target(c.target));

  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Order(), c.order);
  EXPECT_EQ(qvx::ActiveFrame(), active) << "the active frame changed";
  const qvx::Frame frame = *qvx::FindFrame(Frame(c.dragged));
  if (c.plotType != 0) {
    EXPECT_EQ(frame.plotType, c.plotType);
  }
  if (c.linkGroup != 0) {
    EXPECT_EQ(frame.linkGroup, c.linkGroup);
  }
  if (c.category != nullptr) {
    EXPECT_EQ(Category(c.dragged), std::optional<std::string>(c.category));
  }
  // The refresh shows the new groups and keeps the dragged leaf selected.
  if (c.groupAfter != nullptr) {
    EXPECT_EQ(GroupOf(c.dragged), c.groupAfter);
  }
  EXPECT_EQ(tree.GetSelectedItem(), Find(c.dragged));
  ExpectDragEnded();
}

const DropCase kDropCases[] = {
    // None: one level of leaves under the root.
    {"None_RootBringsToFront", GroupingMode::None, "Q", "root", {"P", "R", "S", "T", "Q"}, nullptr, "All Frames"},
    {"None_FrontOntoBackBecomesBack", GroupingMode::None, "T", "P", {"T", "P", "Q", "R", "S"}},
    {"None_BackOntoFrontBecomesSecond", GroupingMode::None, "P", "T", {"Q", "R", "S", "P", "T"}},
    {"None_LeafGoesDirectlyBehind", GroupingMode::None, "S", "Q", {"P", "S", "Q", "R", "T"}},
    // Dataset: Alpha {P, Q, T}, Beta {R, S}; only reordering inside a group.
    {"Dataset_RootRefused", GroupingMode::Dataset, "P", "root", kStart, kDataset},
    {"Dataset_OtherGroupRefused", GroupingMode::Dataset, "P", "group:S", kStart, kDataset},
    {"Dataset_LeafOfOtherGroupRefused", GroupingMode::Dataset, "P", "S", kStart, kDataset},
    {"Dataset_OwnGroupInFrontOfItsFirst", GroupingMode::Dataset, "P", "group:P", {"Q", "R", "S", "T", "P"}},
    {"Dataset_OwnGroupFirstFrameStays", GroupingMode::Dataset, "T", "group:T", kStart},
    {"Dataset_OwnLeafDirectlyBehind", GroupingMode::Dataset, "P", "T", {"Q", "R", "S", "P", "T"}},
    // Plot Type: 2D {Q, S}, XY {P, R, T}.
    {"PlotType_RootRefused", GroupingMode::PlotType, "P", "root", kStart, kPlotRoot},
    {"PlotType_GroupGivesItsType", GroupingMode::PlotType, "P", "group:Q", {"Q", "R", "S", "P", "T"},
     nullptr, "2D", QvxPlotType_2D},
    {"PlotType_XYOntoA2DLeaf", GroupingMode::PlotType, "T", "Q", {"P", "T", "Q", "R", "S"}, nullptr, "2D",
     QvxPlotType_2D},
    {"PlotType_OwnLeafDirectlyBehind", GroupingMode::PlotType, "R", "P", {"R", "P", "Q", "S", "T"}, nullptr,
     "XY", QvxPlotType_XY},
    {"PlotType_OwnGroupInFrontOfItsFirst", GroupingMode::PlotType, "P", "group:P", {"Q", "R", "S", "T", "P"},
     nullptr, "XY", QvxPlotType_XY},
    // Link Group: 1 {P, R}, 2 {Q, S, T}.
    {"LinkGroup_RootRefused", GroupingMode::LinkGroup, "P", "root", kStart, kLinkRoot},
    {"LinkGroup_GroupGivesItsLinkGroup", GroupingMode::LinkGroup, "P", "group:Q", {"Q", "R", "S", "T", "P"},
     nullptr, "Link Group 2", 0, 2},
    {"LinkGroup_LeafOfOtherGroup", GroupingMode::LinkGroup, "S", "R", {"P", "Q", "S", "R", "T"}, nullptr,
     "Link Group 1", 0, 1},
    {"LinkGroup_OwnLeafDirectlyBehind", GroupingMode::LinkGroup, "Q", "T", {"P", "R", "S", "Q", "T"}, nullptr,
     "Link Group 2", 0, 2},
    // Category: Blue {Q, T}, Red {P, R}, Uncategorized {S}.
    {"Category_RootUncategorizedToFront", GroupingMode::Category, "R", "root", {"P", "Q", "S", "T", "R"},
     nullptr, "Uncategorized", 0, 0, "Uncategorized"},
    {"Category_GroupGivesItsLabel", GroupingMode::Category, "P", "group:Q", {"Q", "R", "S", "T", "P"}, nullptr,
     "Blue", 0, 0, "Blue"},
    {"Category_LeafOfOtherGroupGivesItsGroup", GroupingMode::Category, "T", "R", {"P", "Q", "T", "R", "S"},
     nullptr, "Red", 0, 0, "Red"},
    {"Category_OwnLeafDirectlyBehind", GroupingMode::Category, "P", "R", {"Q", "P", "R", "S", "T"}, nullptr,
     "Red", 0, 0, "Red"},
    // Its own group counts as a move into it: the label is written even when
    // the frame only had it by default.
    {"Category_OwnUncategorizedGroupWritesIt", GroupingMode::Category, "S", "group:S", kStart, nullptr,
     "Uncategorized", 0, 0, "Uncategorized"},
};

INSTANTIATE_TEST_SUITE_P(Groupings, DropTable, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// ---- Refusals and failures ---------------------------------------------------

TEST_F(DropFixture, NothingDropsOntoItselfUnderAnyGrouping) {
  for (GroupingMode mode : {GroupingMode::None, GroupingMode::Dataset, GroupingMode::PlotType,
                            GroupingMode::LinkGroup, GroupingMode::Category}) {
    SCOPED_TRACE(static_cast<int>(mode));
    Group(mode);
    ExpectRefused("R", "R", kOntoItself);
  }
}

TEST_F(DropFixture, AFrameWithoutADatasetKeepsItsPlotType) {
  ASSERT_TRUE(qvx::SetFrameDataset(Frame("T"), 0));
  Group(GroupingMode::PlotType);
  ExpectRefused("T", "Q", kNoDataset);
  ExpectRefused("T", "group:S", kNoDataset);
  EXPECT_EQ(qvx::FindFrame(Frame("T"))->plotType, QvxPlotType_XY);
}

// On its own plot-type group no switch is needed: a frame without a dataset
// is reordered there like any other.
TEST_F(DropFixture, AFrameWithoutADatasetReordersInItsOwnPlotTypeGroup) {
  ASSERT_TRUE(qvx::SetFrameDataset(Frame("P"), 0));
  Group(GroupingMode::PlotType);
  modal.Clear();
  DragOnto(Find("P"), Target("group:P"));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Order(), (Names{"Q", "R", "S", "T", "P"})) << "in front of T, the group's first";
  EXPECT_EQ(qvx::FindFrame(Frame("P"))->plotType, QvxPlotType_XY);
  EXPECT_EQ(GroupOf("P"), "XY");
  ExpectDragEnded();
}

// A frame whose category is empty stands directly under the root; a frame
// dropped on it takes its category, the empty one, not the root's text.
TEST_F(DropFixture, DroppedOnALeafUnderTheRootTheFrameTakesItsEmptyCategory) {
  ASSERT_TRUE(SetCategory("P", ""));
  Group(GroupingMode::Category);
  ASSERT_EQ(GroupOf("P"), "All Frames");
  modal.Clear();
  DragOnto("T", "P");
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Category("T"), std::optional<std::string>(""));
  EXPECT_EQ(GroupOf("T"), "All Frames");
  for (HTREEITEM g = tree.GetChildItem(tree.GetRootItem()); g != nullptr; g = tree.GetNextSiblingItem(g)) {
    EXPECT_NE(tree.GetItemText(g).Str(), "All Frames") << "a group took the root's text";
  }
  EXPECT_EQ(Order(), (Names{"T", "P", "Q", "R", "S"}));
  ExpectDragEnded();
}

// A frame of no category stands directly under the root, beside the category
// groups; dropped on one of them it takes that group's category, as a frame of
// any other group does.
TEST_F(DropFixture, AFrameUnderTheRootDroppedOnACategoryGroupTakesItsCategory) {
  ASSERT_TRUE(SetCategory("S", ""));
  Group(GroupingMode::Category);
  ASSERT_EQ(GroupOf("S"), "All Frames");
  modal.Clear();
  DragOnto(Find("S"), Target("group:P"));
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Category("S"), std::optional<std::string>("Red"));
  EXPECT_EQ(GroupOf("S"), "Red");
  // S already stands in front of the group's first frame, R: the order stays.
  EXPECT_EQ(Order(), (Names{"P", "Q", "R", "S", "T"}));
  ExpectDragEnded();
}

TEST_F(DropFixture, ARefusedHostChangeLeavesEverything) {
  struct Case {
    const char* what;
    GroupingMode grouping;
    qvx::Fault fault;
    const char* target;
    const char* message;
  };
  const Case cases[] = {
      {"link group", GroupingMode::LinkGroup, qvx::Fault::LinkGroupChangeRefused, "Q", "Failed to change link group."},
      {"category", GroupingMode::Category, qvx::Fault::AuxWriteRefused, "Q", "Failed to change category."},
      {"category on the root", GroupingMode::Category, qvx::Fault::AuxWriteRefused, "root",
       "Failed to change category."},
      // The host may refuse a plot type too; the frame then stays where it was
      // rather than moving in the order as if it had changed group.
      {"plot type", GroupingMode::PlotType, qvx::Fault::PlotTypeChangeRefused, "Q", "Failed to change plot type."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Group(c.grouping);
    qvx::InjectFault(c.fault);
    ExpectRefused("P", c.target, c.message);
    qvx::ClearFaults();
  }
}

// ---- The frames the tree shows may have left the host --------------------------

// Without a refresh between, the tree may still show a frame the host has
// deleted; its position is then unknown and nothing is placed by it.
class DropOfDeletedFrame : public DropFixture {
 protected:
  void DropWithDeleted(const char* dragged, const char* target, const char* deleted) {
    Press(Find(dragged));
    ASSERT_TRUE(Dragging());
    ASSERT_TRUE(qvx::DeleteFrame(Frame(deleted)));
    const CPoint at = TextPoint(Find(target));
    MoveTo(at);
    Release(at);
    EXPECT_EQ(Find(deleted), nullptr) << "the drop refreshes the tree";
    ExpectDragEnded();
  }
};

TEST_F(DropOfDeletedFrame, TheDraggedFrameGoneMovesNoOther) {
  DropWithDeleted("P", "T", "P");
  EXPECT_EQ(Messages(), Names{kDraggedGone});
  EXPECT_EQ(Order(), (Names{"Q", "R", "S", "T"}));
}

TEST_F(DropOfDeletedFrame, TheTargetFrameGoneMovesNothing) {
  DropWithDeleted("P", "S", "S");
  EXPECT_EQ(Messages(), Names{kTargetGone});
  EXPECT_EQ(Order(), (Names{"P", "Q", "R", "T"}));
}

// The target's plot type cannot be read from a frame that is gone: the drop
// says so, rather than that the plot type could not be changed.
TEST_F(DropOfDeletedFrame, TheTargetGoneUnderPlotTypeIsSaidSo) {
  Group(GroupingMode::PlotType);
  DropWithDeleted("P", "Q", "Q");
  EXPECT_EQ(Messages(), Names{kTargetGone});
  EXPECT_EQ(qvx::FindFrame(Frame("P"))->plotType, QvxPlotType_XY);
  EXPECT_EQ(Order(), (Names{"P", "R", "S", "T"}));
}

// ---- Look-ups ------------------------------------------------------------------

}  // namespace
