// EquivalenceFixture.h: a refresh that sends the control only what changed
// against a tree built anew.
//
// The fixture's tree is refreshed as the add-on refreshes it; a second tree
// window ("fresh", the same size) is built anew from the layout with the view
// the first recorded just before the change, as the dialog's next window
// would be. ChangeAndCompare makes a change and expects both to show the same
// tree: the same items with the same texts, images and data, the same bold,
// expanded and selected items, the same item at the top of the view; and the
// refresh to write nothing to the host. The layouts, host changes and user
// actions are drawn from a seed.
#pragma once

#include "TreeFixture.h"

#include "AddOnID.h"
#include "support/HostRecording.h"

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>


constexpr RECT kRect{11, 33, 11 + 254, 33 + 252};
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS |
                         TVS_HASLINES | TVS_LINESATROOT;

// Everything of the tree a user or a caller can observe, one item a line:
// every item, or (onLines) the items on lines, which is what a user sees of a
// tree that defers the leaves of groups not yet open.
inline std::string Snapshot(CQXTreeCtrl& tree, bool onLines = false) {
  std::ostringstream out;
  int index = 0;
  int topIndex = -1;
  const HTREEITEM top = tree.GetFirstVisibleItem();
  std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM first, int depth) {
    for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
      int image = 0, selectedImage = 0;
      tree.GetItemImage(item, image, selectedImage);
      const UINT state =
          tree.GetItemState(item, TVIS_BOLD | TVIS_EXPANDED | TVIS_SELECTED | TVIS_DROPHILITED);
      if (item == top) topIndex = index;
      out << std::string(static_cast<size_t>(depth) * 2, ' ') << tree.GetItemText(item).Str()
          << " image=" << image << "/" << selectedImage << " data=" << tree.GetItemData(item)
          << " state=" << state << " children=" << tree.ItemHasChildren(item) << "\n";
      ++index;
      if (!onLines || (state & TVIS_EXPANDED) != 0) walk(tree.GetChildItem(item), depth + 1);
    }
  };
  walk(tree.GetRootItem(), 0);
  out << "first visible: " << topIndex << "\n";
  return out.str();
}

inline constexpr GroupingMode kModes[] = {GroupingMode::None, GroupingMode::Dataset, GroupingMode::PlotType,
                               GroupingMode::LinkGroup, GroupingMode::Category};

// The groups under the root that are closed, opened; then closed again.
inline std::vector<HTREEITEM> OpenEveryGroup(CQXTreeCtrl& tree) {
  std::vector<HTREEITEM> opened;
  for (HTREEITEM group = tree.GetChildItem(tree.GetRootItem()); group != nullptr;
       group = tree.GetNextSiblingItem(group)) {
    if (!tree.IsExpanded(group) && tree.Expand(group, TVE_EXPAND)) opened.push_back(group);
  }
  return opened;
}
inline void CloseAgain(CQXTreeCtrl& tree, const std::vector<HTREEITEM>& opened) {
  for (HTREEITEM group : opened) tree.Expand(group, TVE_COLLAPSE);
}

// The parameter: both trees' deferral limit (CQXTreeCtrl's constructor),
// the add-on's own or 0, so that every group not yet open defers its leaves.
class EquivalenceTest : public TreeFixture, public ::testing::WithParamInterface<int32_t> {
 protected:
  EquivalenceTest()
      : TreeFixture({}, GetParam()), fresh({}, GetParam()), deferring(GetParam() < CQXTreeCtrl::kDeferLeavesAbove) {}

  void SetUp() override {
    TreeFixture::SetUp();
    fresh.SetOwner(&freshOwner);
    ASSERT_TRUE(fresh.Create(kStyle, kRect, &parent, 1001));
  }
  void TearDown() override {
    fresh.DestroyWindow();
    TreeFixture::TearDown();
  }

  // A layout of `count` frames drawn from the seed: shown, hidden, off the
  // paper on every side, touching an edge, maximized; datasets with and
  // without titles; names repeated, names equal to group labels and to the
  // root's text; empty categories.
  void MakeLayout(unsigned seed, int count) {
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
    random.seed(seed);
    datasets = {qvx::AddDataset(std::string("Flow")), qvx::AddDataset(std::nullopt),
                qvx::AddDataset(std::string(""))};
    for (int i = 0; i < count; ++i) AddRandomFrame();
    if (Pick(2) == 0) qvx::ActivateFrame(qvx::Frames()[static_cast<size_t>(Pick(count))].id);
  }

  int Pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }
  QvxUniqueID AnyFrame() {
    const std::vector<qvx::Frame> frames = qvx::Frames();
    return frames.empty() ? 0 : frames[static_cast<size_t>(Pick(static_cast<int>(frames.size())))].id;
  }

  void AddRandomFrame() {
    static const char* names[] = {"Wing", "Hull", "XY", "3D", "All Frames", "Link Group 2",
                                  "Uncategorized", "No Dataset", "Aero", "Wing", "b", "B",
                                  "(unnamed frame)", ""};
    struct Place {
      double x, y, width, height;
    };
    static const Place places[] = {{1, 1, 3, 2},  {-100, -100, 3, 2}, {20, 1, 3, 2}, {1, 20, 3, 2},
                                   {-3, 1, 3, 2}, {-1, -1, 3, 2},     {2, 3, 1, 1},  {10.9, 1, 3, 2},
                                   {11, 1, 3, 2}, {1, -2, 3, 2}};
    qvx::Frame frame;
    frame.name = Pick(3) == 0 ? names[Pick(std::size(names))] : "f" + std::to_string(Pick(40));
    frame.plotType = 1 + Pick(5);
    frame.linkGroup = 1 + Pick(4) + (Pick(5) == 0 ? 8 : 0);
    if (Pick(3) != 0) frame.dataset = datasets[static_cast<size_t>(Pick(3))];
    const Place& place = places[Pick(std::size(places))];
    frame.x = place.x;
    frame.y = place.y;
    frame.width = place.width;
    frame.height = place.height;
    switch (Pick(4)) {
      case 0: frame.aux.push_back({"Category", Category()}); break;
      case 1: frame.aux.push_back({"ChartID", "Chart " + std::to_string(Pick(3))}); break;
      default: break;
    }
    if (Pick(6) == 0) frame.aux.push_back({"FramePos.IsMaximized", "TRUE"});
    qvx::AddFrame(frame);
  }
  std::string Category() {
    static const char* categories[] = {"Aero", "All Frames", "XY", "Wing", "", "Thermal"};
    return categories[Pick(std::size(categories))];
  }

  // One host change drawn from the seed, as the host's user makes it.
  std::string RandomChange() {
    const QvxUniqueID id = AnyFrame();
    if (id == 0) {
      AddRandomFrame();
      return "a new frame";
    }
    switch (Pick(14)) {
      case 0: qvx::RenameFrame(id, "XY"); return "renamed like a group";
      case 1: qvx::RenameFrame(id, "f" + std::to_string(Pick(40))); return "renamed";
      case 2: qvx::MoveFrame(id, -100, -100); return "hidden";
      case 3: qvx::MoveFrame(id, 1, 1); return "shown";
      case 4: qvx::SetFramePlotType(id, 1 + Pick(5)); return "plot type";
      case 5: qvx::SetFrameAux(id, {"Category", Category()}); return "category";
      case 6: qvx::RemoveFrameAux(id, "Category"); return "category removed";
      case 7: qvx::SetFrameLinkGroup(id, 1 + Pick(12)); return "link group";
      case 8: qvx::DeleteFrame(id); return "deleted";
      case 9: qvx::ActivateFrame(id); return "activated";
      case 10: QvxUtilFramePopByUniqueID(id); return "popped to the front";
      case 11: QvxUtilFramePushByUniqueID(id); return "pushed to the back";
      case 12: qvx::SetFrameDataset(id, Pick(2) == 0 ? 0 : datasets[static_cast<size_t>(Pick(3))]); return "dataset";
      default: AddRandomFrame(); return "a new frame";
    }
  }

  // Expands, collapses, selects and scrolls as a user would, by position.
  void ActAsUser() {
    std::vector<HTREEITEM> items;
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
      for (HTREEITEM item = first; item != nullptr; item = tree.GetNextSiblingItem(item)) {
        items.push_back(item);
        walk(tree.GetChildItem(item));
      }
    };
    walk(tree.GetRootItem());
    ASSERT_FALSE(items.empty());
    // Expand some items, leaves included (which the control refuses).
    for (HTREEITEM item : items) {
      if (Pick(3) == 0) tree.Expand(item, Pick(4) == 0 ? TVE_COLLAPSE : TVE_EXPAND);
    }
    if (Pick(5) != 0) tree.SelectItem(items[static_cast<size_t>(Pick(static_cast<int>(items.size())))]);
    tree.SelectSetFirstVisible(items[static_cast<size_t>(Pick(static_cast<int>(items.size())))]);
    if (Pick(6) == 0) tree.Expand(tree.GetRootItem(), TVE_COLLAPSE);
  }

  void Configure(GroupingMode mode, SortMode sort) {
    owner.sortMode = sort;
    freshOwner.sortMode = sort;
    tree.InitCheckTree();
    tree.SetGroupingMode(mode);
    fresh.InitCheckTree();
    fresh.SetGroupingMode(mode);
  }

  // Records the view, lets `change` act, and refreshes the tree; the second
  // window is built anew with the recorded view. Both must agree.
  void ChangeAndCompare(const std::string& what, const std::function<void()>& change) {
    freshOwner.records = tree.SaveExpansionState();
    change();
    HostRecording refresh;
    RecordHost({}, refresh, [&] {
      try {
        tree.RefreshTree(false);
      } catch (const std::exception& e) {
        ADD_FAILURE() << what << ": " << e.what();
      }
    });
    EXPECT_TRUE(refresh.stateChanges.empty()) << what << ": the refresh changed the host";
    fresh.RefreshTree(true);
    if (!deferring) {
      ASSERT_EQ(Snapshot(tree), Snapshot(fresh)) << what;
    } else {
      // What the user sees; now and then also what each group shows when
      // opened (which inserts the leaves it deferred).
      ASSERT_EQ(Snapshot(tree, true), Snapshot(fresh, true)) << what;
      if (Pick(3) == 0) {
        const std::vector<HTREEITEM> opened = OpenEveryGroup(tree);
        const std::vector<HTREEITEM> freshOpened = OpenEveryGroup(fresh);
        ASSERT_EQ(Snapshot(tree), Snapshot(fresh)) << what << ", every group opened";
        CloseAgain(tree, opened);
        CloseAgain(fresh, freshOpened);
      }
    }
    ExpectAuditClean();
  }

  void RunSession(GroupingMode mode, SortMode sort, unsigned seed, int frames, int steps) {
    const std::string where = "mode " + std::to_string(int(mode)) + " sort " +
                              std::to_string(int(sort)) + " seed " + std::to_string(seed);
    MakeLayout(seed, frames);
    Configure(mode, sort);
    for (int step = 0; step < steps && !HasFatalFailure(); ++step) {
      if (Pick(3) == 0) ActAsUser();
      std::string what;
      ChangeAndCompare(where + " step " + std::to_string(step), [&] {
        // One change, a few, or none.
        const int changes = Pick(6) == 0 ? 0 : (Pick(4) == 0 ? 1 + Pick(6) : 1);
        for (int i = 0; i < changes; ++i) what += RandomChange() + "; ";
      });
      if (HasFailure()) ADD_FAILURE() << "changes: " << what;
    }
  }

  std::mt19937 random;
  std::vector<QvxUniqueID> datasets;
  TestTreeOwner freshOwner;
  CQXTreeCtrl fresh;
  const bool deferring;  // both trees defer the leaves of groups not yet open
};

// Every test of the fixture runs with trees that insert every leaf and with
// trees that defer them: INSTANTIATE_TEST_SUITE_P(Trees, EquivalenceTest,
// kBothTrees, BothTreesName).
inline const auto kBothTrees = ::testing::Values(CQXTreeCtrl::kDeferLeavesAbove, 0);
inline std::string BothTreesName(const ::testing::TestParamInfo<int32_t>& info) {
  return info.param == 0 ? "Deferring" : "Whole";
}
