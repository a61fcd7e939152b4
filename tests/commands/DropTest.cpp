// The host side of a drop: a dragged frame regrouped and moved in the drawing
// order, or refused, under every grouping, against the real host library.
// The tree's part (which item is under the pointer) arrives as a DropPlace,
// as the tree gathers it.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <map>
#include <string>
#include <vector>

#include "Drop.h"
#include "DropRules.h"
#include "Messages.h"
#include "support/HostFixture.h"

namespace {

using commands::DropFrames;

// Where the drop lands, as the tree sees it.
enum class Target { Leaf, Group, Root };

struct DropCase {
  const char* name;
  GroupingMode grouping;
  char dragged;
  Target target;
  char representative;  // the target leaf's frame, or the group's first; 0 for the root
  bool sameParent;      // a leaf beside the dragged one, or the dragged leaf's own group
  bool draggedUnderRoot;  // the dragged leaf stands directly under the root
  const char* category;   // what the tree passes for a regrouping under Category
  const char* order;      // back to front afterwards
  const char* attributes;  // the dragged frame's plot type, link group and category afterwards
  const char* message;
  bool refresh;
};

// Back to front: A, B, C, D, E.
//   A  XY   dataset 1  link 1  "Aero"
//   B  2D   dataset 1  link 2  "Flow"
//   C  XY   none       link 1  (no category: "Uncategorized")
//   D  2D   dataset 2  link 2  "" (its leaf stands directly under the root)
//   E  XY   dataset 1  link 1  "Aero"
class DropFixture : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    const QvxUniqueID one = qvx::AddDataset("one");
    const QvxUniqueID two = qvx::AddDataset("two");
    Make('A', QvxPlotType_XY, one, 1, "Aero");
    Make('B', QvxPlotType_2D, one, 2, "Flow");
    Make('C', QvxPlotType_XY, 0, 1, nullptr);
    Make('D', QvxPlotType_2D, two, 2, "");
    Make('E', QvxPlotType_XY, one, 1, "Aero");
    ASSERT_TRUE(qvx::ActivateFrame(frames['C']));  // the user's frame
  }
  void Make(char name, int plotType, QvxUniqueID dataset, int link, const char* category) {
    qvx::Frame frame;
    frame.name = std::string(1, name);
    frame.plotType = plotType;
    frame.dataset = dataset;
    frame.linkGroup = link;
    if (category) frame.aux = {{"Category", category}};
    frames[name] = qvx::AddFrame(frame);
  }
  std::string Order() const {
    std::string letters;
    for (const QvxUniqueID id : qvx::DrawingOrder()) {
      for (const auto& [name, frame] : frames) {
        if (frame == id) letters += name;
      }
    }
    return letters;
  }
  static std::string Attributes(QvxUniqueID id) {
    const qvx::Frame frame = Get(id);
    std::string category = "-";
    for (const qvx::AuxItem& item : frame.aux) {
      if (item.name == "Category") category = "\"" + item.value + "\"";
    }
    return "plot " + std::to_string(frame.plotType) + " link " + std::to_string(frame.linkGroup) +
           " category " + category;
  }

  std::map<char, QvxUniqueID> frames;
};

class DropTest : public DropFixture, public ::testing::WithParamInterface<DropCase> {
 protected:
  static DropPlace PlaceOf(const DropCase& c) {
    DropPlace place;
    place.grouping = c.grouping;
    place.targetIsDragged = c.target == Target::Leaf && c.representative == c.dragged;
    place.targetIsRoot = c.target == Target::Root;
    place.targetIsGroup = c.target != Target::Leaf;
    place.targetIsDraggedGroup =
        (c.target == Target::Group && c.sameParent) || (c.target == Target::Root && c.draggedUnderRoot);
    place.targetBesideDragged = (c.target == Target::Leaf && c.sameParent) ||
                                (c.target == Target::Group && c.draggedUnderRoot);
    return place;
  }
};

TEST_P(DropTest, Drop) {
  const DropCase& c = GetParam();
  DropFrames dropped;
  dropped.dragged = frames[c.dragged];
  dropped.representative = c.representative ? frames[c.representative] : 0;
  dropped.category = c.category;
  const std::string before = Attributes(dropped.dragged);
  qvx::ClearTrace();
  const commands::CommandResult result = commands::DropFrame(PlaceOf(c), dropped);
  EXPECT_EQ(result.message, c.message);
  EXPECT_EQ(result.refresh, c.refresh);
  EXPECT_EQ(Order(), c.order);
  EXPECT_EQ(Attributes(dropped.dragged), c.attributes);
  // A group attribute is written to move the frame into another group. A drop
  // on its own group item counts as one: its link group or category is
  // written again as it stands (a plot type only when it changes); a drop
  // beside a leaf of its own group writes none.
  const bool rewritesItsOwn = c.target == Target::Group && c.sameParent &&
                              (c.grouping == GroupingMode::LinkGroup || c.grouping == GroupingMode::Category);
  EXPECT_EQ(Calls("FrameSetPlotType") + Calls("LinkingSetValue") + Calls("AuxDataSetStrItem"),
            before == c.attributes && !rewritesItsOwn ? 0 : 1);
  EXPECT_EQ(qvx::ActiveFrame(), frames['C']) << "the user's frame stays active";
  // The order is read once, in one walk that pops nothing.
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 1);
  EXPECT_EQ(Calls("FramePushTop"), 0);
}

constexpr GroupingMode kNone = GroupingMode::None;
constexpr GroupingMode kDataset = GroupingMode::Dataset;
constexpr GroupingMode kPlotType = GroupingMode::PlotType;
constexpr GroupingMode kLinkGroup = GroupingMode::LinkGroup;
constexpr GroupingMode kCategory = GroupingMode::Category;

const char* const kA = "plot 3 link 1 category \"Aero\"";
const char* const kB = "plot 2 link 2 category \"Flow\"";
const char* const kC = "plot 3 link 1 category -";
const char* const kD = "plot 2 link 2 category \"\"";
const char* const kE = "plot 3 link 1 category \"Aero\"";

INSTANTIATE_TEST_SUITE_P(
    Groupings, DropTest,
    ::testing::Values(
        // On a leaf: directly behind it, whichever side the frame came from.
        DropCase{"leafFrontOntoBack", kNone, 'E', Target::Leaf, 'A', true, true, "", "EABCD", kE, "", true},
        DropCase{"leafBackOntoFront", kNone, 'A', Target::Leaf, 'E', true, true, "", "BCDAE", kA, "", true},
        DropCase{"rootToTheFront", kNone, 'B', Target::Root, 0, false, true, "", "ACDEB", kB, "", true},
        DropCase{"ontoItself", kNone, 'B', Target::Leaf, 'B', true, true, "", "ABCDE", kB,
                 Message::DropOntoItself, false},
        // Dataset: only within the frame's own dataset.
        DropCase{"datasetOwnLeaf", kDataset, 'E', Target::Leaf, 'A', true, false, "", "EABCD", kE, "", true},
        DropCase{"datasetOwnGroupInFrontOfItsFirst", kDataset, 'A', Target::Group, 'E', true, false, "",
                 "BCDEA", kA, "", true},
        DropCase{"datasetOtherLeaf", kDataset, 'E', Target::Leaf, 'D', false, false, "", "ABCDE", kE,
                 Message::DropAcrossDatasets, false},
        DropCase{"datasetRoot", kDataset, 'E', Target::Root, 0, false, false, "", "ABCDE", kE,
                 Message::DropAcrossDatasets, false},
        // Plot type: the group's type first, then the move.
        DropCase{"plotTypeOtherLeaf", kPlotType, 'E', Target::Leaf, 'B', false, false, "", "AEBCD",
                 "plot 2 link 1 category \"Aero\"", "", true},
        DropCase{"plotTypeOtherGroupAlreadyInFront", kPlotType, 'E', Target::Group, 'B', false, false, "",
                 "ABCDE", "plot 2 link 1 category \"Aero\"", "", true},
        DropCase{"plotTypeWithoutDataset", kPlotType, 'C', Target::Leaf, 'B', false, false, "", "ABCDE",
                 kC, Message::PlotTypeNeedsDataset, false},
        // Its own group: nothing is written, the frame only moves.
        DropCase{"plotTypeOwnGroup", kPlotType, 'A', Target::Group, 'E', true, false, "", "BCDEA", kA, "",
                 true},
        DropCase{"plotTypeOwnGroupWithoutDataset", kPlotType, 'C', Target::Group, 'E', true, false, "",
                 "ABDEC", kC, "", true},
        DropCase{"plotTypeRoot", kPlotType, 'E', Target::Root, 0, false, false, "", "ABCDE", kE,
                 Message::DropOnRootByPlotType, false},
        // Link group.
        DropCase{"linkGroupOtherLeaf", kLinkGroup, 'C', Target::Leaf, 'B', false, false, "", "ACBDE",
                 "plot 3 link 2 category -", "", true},
        DropCase{"linkGroupOwnGroup", kLinkGroup, 'C', Target::Group, 'E', true, false, "", "ABDEC", kC,
                 "", true},
        DropCase{"linkGroupRoot", kLinkGroup, 'C', Target::Root, 0, false, false, "", "ABCDE", kC,
                 Message::DropOnRootByLinkGroup, false},
        // Category: the group's text; "Uncategorized" on the root.
        DropCase{"categoryRoot", kCategory, 'B', Target::Root, 0, false, false, "Uncategorized", "ACDEB",
                 "plot 2 link 2 category \"Uncategorized\"", "", true},
        DropCase{"categoryOtherGroup", kCategory, 'C', Target::Group, 'E', false, false, "Aero", "ABDEC",
                 "plot 3 link 1 category \"Aero\"", "", true},
        DropCase{"categoryOtherLeaf", kCategory, 'E', Target::Leaf, 'B', false, false, "Flow", "AEBCD",
                 "plot 3 link 1 category \"Flow\"", "", true},
        DropCase{"categoryOwnGroup", kCategory, 'A', Target::Group, 'E', true, false, "Aero", "BCDEA", kA,
                 "", true},
        DropCase{"categoryOwnLeaf", kCategory, 'A', Target::Leaf, 'E', true, false, "Aero", "BCDAE", kA,
                 "", true},
        // A frame with an empty category stands directly under the root, as
        // the groups do: dropped on one, it takes that category.
        DropCase{"categoryEmptyOntoGroup", kCategory, 'D', Target::Group, 'E', false, true, "Aero", "ABCED",
                 "plot 2 link 2 category \"Aero\"", "", true},
        DropCase{"categoryEmptyOntoGroupBehindIt", kCategory, 'D', Target::Group, 'B', false, true, "Flow",
                 "ABCDE", "plot 2 link 2 category \"Flow\"", "", true},
        DropCase{"categoryEmptyOntoRoot", kCategory, 'D', Target::Root, 0, false, true, "Uncategorized",
                 "ABCED", "plot 2 link 2 category \"Uncategorized\"", "", true},
        DropCase{"categoryOntoTheEmptyLeaf", kCategory, 'E', Target::Leaf, 'D', false, false, "", "ABCED",
                 "plot 3 link 1 category \"\"", "", true}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

// ---- Refused regroupings and frames gone ------------------------------------------

class DropRefusalTest : public DropTest {
 protected:
  commands::CommandResult Drop(GroupingMode grouping, char dragged, char onto) {
    DropCase c{};
    c.grouping = grouping;
    c.target = Target::Leaf;
    c.dragged = dragged;
    c.representative = onto;
    DropFrames dropped;
    dropped.dragged = frames[dragged];
    dropped.representative = frames[onto];
    dropped.category = "Flow";
    return commands::DropFrame(PlaceOf(c), dropped);
  }
};

// The host refuses the regrouping: the user is told, nothing moves, and the
// tree is not rebuilt.
TEST_F(DropRefusalTest, ARefusedRegroupingChangesNothing) {
  struct Case {
    GroupingMode grouping;
    qvx::Fault fault;
    const char* message;
  };
  for (const Case& c : {Case{kPlotType, qvx::Fault::PlotTypeChangeRefused, Message::PlotTypeNotChanged},
                        Case{kLinkGroup, qvx::Fault::LinkGroupChangeRefused, Message::LinkGroupNotChanged},
                        Case{kCategory, qvx::Fault::AuxWriteRefused, Message::CategoryNotChanged}}) {
    SCOPED_TRACE(c.message);
    qvx::InjectFault(c.fault, 1);
    const commands::CommandResult result = Drop(c.grouping, 'E', 'B');
    EXPECT_EQ(result.message, c.message);
    EXPECT_FALSE(result.refresh);
    EXPECT_EQ(Order(), "ABCDE");
    EXPECT_EQ(Attributes(frames['E']), kE);
    ExpectBalanced();
  }
}

// The tree showed frames the host no longer has: the drop is cancelled, the
// user told which, and the tree rebuilt.
TEST_F(DropRefusalTest, AFrameGoneCancelsTheDrop) {
  ASSERT_TRUE(qvx::DeleteFrame(frames['D']));
  commands::CommandResult result = Drop(kCategory, 'E', 'D');
  EXPECT_EQ(result.message, Message::TargetFrameGone);
  EXPECT_TRUE(result.refresh);
  result = Drop(kCategory, 'D', 'E');
  EXPECT_EQ(result.message, Message::DraggedFrameGone);
  EXPECT_TRUE(result.refresh);
  EXPECT_EQ(Order(), "ABCE");
  EXPECT_EQ(Attributes(frames['E']), kE);
  // Gone from the tree already (a refresh during the drag).
  DropPlace place;
  place.draggedGone = true;
  DropFrames dropped;
  dropped.dragged = frames['E'];
  dropped.representative = frames['A'];
  EXPECT_EQ(commands::DropFrame(place, dropped).message, Message::DraggedFrameGone);
  EXPECT_EQ(Order(), "ABCE");
}

// ---- Which drops regroup ----------------------------------------------------------

// A drop regroups when it lands on the root or anywhere outside the dragged
// leaf's own group; a leaf directly under the root is outside every group.
TEST(DropRegroups, OutsideItsOwnGroup) {
  struct Case {
    const char* name;
    DropPlace place;
    bool regroups;
  };
  const auto place = [](bool root, bool group, bool draggedGroup, bool beside) {
    DropPlace p;
    p.targetIsRoot = root;
    p.targetIsGroup = group;
    p.targetIsDraggedGroup = draggedGroup;
    p.targetBesideDragged = beside;
    return p;
  };
  const Case cases[] = {
      {"leafOfItsOwnGroup", place(false, false, false, true), false},
      {"leafOfAnotherGroup", place(false, false, false, false), true},
      {"itsOwnGroup", place(false, true, true, false), true},
      {"anotherGroup", place(false, true, false, false), true},
      {"aGroupFromUnderTheRoot", place(false, true, false, true), true},
      {"theRoot", place(true, true, false, false), true},
      {"theRootFromUnderIt", place(true, true, true, false), true},
  };
  for (const Case& c : cases) EXPECT_EQ(DropRegroups(c.place), c.regroups) << c.name;
}

}  // namespace

// ---- Several frames dragged together -----------------------------------------

namespace {

// One dragged frame of several: its letter and how its leaf stands to the target.
struct Dragged {
  char frame;
  bool sameParent = true;  // beside the target leaf, or in the target group
  bool ontoItself = false;
};

struct ListCase {
  const char* name;
  GroupingMode grouping;
  std::vector<Dragged> dragged;  // in tree order
  Target target;
  char representative;
  const char* category;
  const char* order;                           // back to front afterwards
  std::map<char, const char*> attributes;      // of frames afterwards
  const char* message;
  bool refresh;
};

class DropListTest : public DropFixture, public ::testing::WithParamInterface<ListCase> {};

TEST_P(DropListTest, DropTogether) {
  const ListCase& c = GetParam();
  std::vector<commands::DraggedFrame> dragged;
  for (const Dragged& d : c.dragged) {
    DropPlace place;
    place.grouping = c.grouping;
    place.targetIsDragged = d.ontoItself;
    place.targetIsRoot = c.target == Target::Root;
    place.targetIsGroup = c.target != Target::Leaf;
    place.targetIsDraggedGroup = c.target == Target::Group && d.sameParent;
    place.targetBesideDragged = c.target == Target::Leaf && d.sameParent;
    dragged.push_back({frames[d.frame], place});
  }
  DropFrames target;
  target.representative = c.representative ? frames[c.representative] : 0;
  target.category = c.category;
  qvx::ClearTrace();
  const commands::CommandResult result = commands::DropFrameList(dragged, target);
  EXPECT_EQ(result.message, c.message);
  EXPECT_EQ(result.refresh, c.refresh);
  EXPECT_EQ(Order(), c.order);
  for (const auto& [frame, attributes] : c.attributes) EXPECT_EQ(Attributes(frames[frame]), attributes) << frame;
  EXPECT_EQ(qvx::ActiveFrame(), frames['C']) << "the user's frame stays active";
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 1) << "the order is read once";
}

const char* const kA2 = "plot 2 link 1 category \"Aero\"";
const char* const kE2 = "plot 2 link 1 category \"Aero\"";

INSTANTIATE_TEST_SUITE_P(
    Together, DropListTest,
    ::testing::Values(
        // A block behind the leaf dropped on, their order kept.
        ListCase{"behindALeafFromBothSides", kNone, {{'A'}, {'C'}}, Target::Leaf, 'E', "", "BDACE", {}, "", true},
        ListCase{"behindALeafFromTheFront", kNone, {{'D'}, {'E'}}, Target::Leaf, 'B', "", "ADEBC", {}, "", true},
        ListCase{"toTheFrontOnTheRoot", kNone, {{'A'}, {'C'}}, Target::Root, 0, "", "BDEAC", {}, "", true},
        // One refusal refuses all.
        ListCase{"oneOntoItself", kNone, {{'A'}, {'C', true, true}}, Target::Leaf, 'C', "", "ABCDE", {},
                 Message::DropOntoItself, false},
        ListCase{"oneAcrossDatasets", kDataset, {{'A'}, {'D', false}}, Target::Leaf, 'E', "", "ABCDE", {},
                 Message::DropAcrossDatasets, false},
        // Each regrouped, then the block in front of the group's first frame.
        ListCase{"plotTypeForEach", kPlotType, {{'A', false}, {'E', false}}, Target::Group, 'B', "", "BAECD",
                 {{'A', kA2}, {'E', kE2}}, "", true},
        // The host refuses one: the frame changed before it gets its type back.
        ListCase{"plotTypeOneWithoutDataset", kPlotType, {{'A', false}, {'C', false}}, Target::Group, 'B', "",
                 "ABCDE", {{'A', kA}, {'C', kC}}, Message::PlotTypeNeedsDataset, false},
        ListCase{"linkGroupForEach", kLinkGroup, {{'A', false}, {'C', false}}, Target::Leaf, 'D', "", "BACDE",
                 {{'A', "plot 3 link 2 category \"Aero\""}, {'C', "plot 3 link 2 category -"}}, "", true},
        ListCase{"categoryForEach", kCategory, {{'B', false}, {'C', false}}, Target::Group, 'A', "Aero",
                 "ABCDE", {{'B', "plot 2 link 2 category \"Aero\""}, {'C', "plot 3 link 1 category \"Aero\""}},
                 "", true}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

}  // namespace
