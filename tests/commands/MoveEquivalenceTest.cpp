// Move Up and Move Back on the real tree, under every grouping: reading each
// stepped frame's label where it stands must do what the earlier search did,
// which looked every stepped frame's label up by its identifier. Both run from
// the same layout, drawing order and active frame, and the writes (every step
// and move of the drawing order, with its arguments, in order), the state
// changes the host delivered, the drawing order and the active frame must be
// the same, in fewer host calls.
#include "TreeFixture.h"

#include "ActiveFrameState.h"
#include "BusyScope.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "support/EarlierMoveSearch.h"
#include "support/HostRecording.h"

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using Side = CQXFrameMgmt::Side;

// The earlier command, step by step.
void EarlierMoveWithinGroup(CQXTreeCtrl& tree, Side side) {
  LockGuard lock;
  BusyScope busy;
  ActiveFrameState active;
  const QvxUniqueID id = tree.GetSelectedFrameId();
  CQXFrameMgmt frames;
  const QvxUniqueID reference = earlier::FindMoveReference(id, side, [&](QvxUniqueID frame) {
    HostString label(tree.GetFrameGroupLabel(frame));
    return label ? std::optional<std::string>(label.Get()) : std::nullopt;
  });
  if (reference == 0) return;
  if (side == Side::InFront) {
    frames.MoveFrameInFrontOf(id, reference);
  } else {
    frames.MoveFrameBehind(id, reference);
  }
}

const std::set<std::string> kWrites = {"FramePop",           "FramePush",
                                       "FramePushTop",       "FramePopByUniqueID",
                                       "FramePushByUniqueID", "FrameSetPosAndSize",
                                       "FrameSetPlotType",   "LinkingSetValue",
                                       "AuxDataSetStrItem",  "PleaseWait",
                                       "DialogMessageBox"};

struct Outcome : HostRecording {
  std::vector<QvxUniqueID> order;
  QvxUniqueID active = 0;
};

class MoveEquivalenceTest : public TreeFixture, public ::testing::WithParamInterface<unsigned> {
 protected:
  // Puts the drawing order and the active frame back, then runs and records.
  Outcome RunMove(const std::vector<QvxUniqueID>& order, QvxUniqueID user,
                  const std::function<void()>& move) {
    for (const QvxUniqueID id : order) QvxUtilFramePopByUniqueID(id);
    EXPECT_TRUE(qvx::ActivateFrame(user));
    Outcome outcome;
    RecordHost(kWrites, outcome, move);
    outcome.order = qvx::DrawingOrder();
    outcome.active = qvx::ActiveFrame();
    ExpectAuditClean();
    return outcome;
  }

  HTREEITEM LeafOf(HTREEITEM item, QvxUniqueID id) {
    for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
      if (!tree.ItemHasChildren(item) && static_cast<QvxUniqueID>(tree.GetItemData(item)) == id) {
        return item;
      }
      if (const HTREEITEM found = LeafOf(tree.GetChildItem(item), id)) return found;
    }
    return nullptr;
  }

  void Compare(const std::vector<QvxUniqueID>& order, QvxUniqueID user) {
    for (const Side side : {Side::InFront, Side::Behind}) {
      SCOPED_TRACE(side == Side::InFront ? "Move Up" : "Move Back");
      const Outcome a = RunMove(order, user, [&] { EarlierMoveWithinGroup(tree, side); });
      const Outcome b = RunMove(order, user, [&] {
        side == Side::InFront ? tree.OnMoveFrameUp() : tree.OnMoveFrameBack();
      });
      EXPECT_EQ(a.writes, b.writes);
      EXPECT_EQ(a.stateChanges, b.stateChanges);
      EXPECT_EQ(a.order, b.order);
      EXPECT_EQ(a.active, b.active);
      EXPECT_LE(b.calls, a.calls) << "fewer host calls, never more";
    }
  }
};

// Frames of a few plot types, link groups, datasets (one without a title) and
// categories ("Category", "ChartID" alone, empty, none), so that every
// grouping's groups interleave in the drawing order.
TEST_P(MoveEquivalenceTest, MoveUpAndBackDoWhatTheEarlierSearchDid) {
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
      Compare(order, user);
    }
  }
  // A leaf whose frame the host deleted before the tree followed.
  if (ids.size() > 1) {
    const QvxUniqueID gone = order.front() == user ? order.back() : order.front();
    tree.SelectItem(LeafOf(tree.GetRootItem(), gone));
    ASSERT_TRUE(qvx::DeleteFrame(gone));
    SCOPED_TRACE("a deleted frame");
    Compare(qvx::DrawingOrder(), user);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, MoveEquivalenceTest, ::testing::Range(1u, 13u));

// The labels of the frames met are read as text, so a host that cannot hand
// out strings no longer makes them look like frames of another group (the
// earlier search then moved nothing).
TEST_F(TreeFixture, MoveUpFindsItsGroupWhenTheHostHandsOutNoStrings) {
  const QvxUniqueID c = AddFrame({.name = "C", .plotType = QvxPlotType_XY});
  const QvxUniqueID b = AddFrame({.name = "B", .plotType = QvxPlotType_2D});
  const QvxUniqueID a = AddFrame({.name = "A", .plotType = QvxPlotType_XY});
  InitTree();
  tree.SetGroupingMode(GroupingMode::PlotType);
  tree.SelectItem(Item({"All Frames", "XY", "C"}));
  // The moved frame's own label is the last string the host hands out.
  qvx::InjectFault(qvx::Fault::StringAllocFails, -1, {}, 1);
  tree.OnMoveFrameUp();
  qvx::ClearFaults();
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{b, a, c}));
  EXPECT_EQ(qvx::ActiveFrame(), a);
}

}  // namespace
