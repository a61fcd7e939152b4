// The linear build, record, restore and bold marks against the reference
// (ReferenceTree.h): on varied layouts, in every grouping mode and both sort
// orders, the two leave the same tree (texts, images, item data, bold,
// expanded, selected, first visible item), the same records, and the host as
// it was, with no host write.
#include "TreeFixture.h"

#include "AddOnID.h"
#include "ReferenceTree.h"

#include <cstdio>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr RECT kRect{11, 33, 11 + 254, 33 + 252};
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS |
                         TVS_HASLINES | TVS_LINESATROOT;

// Everything of the tree a user or a caller can observe, one item a line.
std::string Snapshot(CQXTreeCtrl& tree) {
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
          << " state=" << state << "\n";
      ++index;
      walk(tree.GetChildItem(item), depth + 1);
    }
  };
  walk(tree.GetRootItem(), 0);
  out << "first visible: " << topIndex << "\n";
  return out.str();
}

std::string Records(const ExpansionList& list) {
  std::ostringstream out;
  for (const ExpansionRecord& r : list) {
    out << r.text << " key=" << r.key << " state=" << r.state << " kind=" << int(r.kind)
        << " shown=" << r.shown << " top=" << r.firstVisible << " inView=" << r.inView << "\n";
  }
  return out.str();
}

// The host's layout and every write-like call since the trace was cleared.
std::string HostState() {
  std::ostringstream out;
  for (const qvx::Frame& f : qvx::Frames()) {
    out << f.id << " " << f.name << " " << f.plotType << " " << f.x << "," << f.y << "," << f.width
        << "," << f.height << " link=" << f.linkGroup << " data=" << f.dataset;
    for (const qvx::AuxItem& a : f.aux) out << " " << a.name << "=" << a.value;
    out << "\n";
  }
  out << "active " << qvx::ActiveFrame() << "\n";
  return out.str();
}

std::string Writes() {
  std::string out;
  for (const qvx::TraceEntry& e : qvx::Trace()) {
    const std::string& op = e.op;
    const bool write = op.find("Set") != std::string::npos || op.find("Delete") != std::string::npos ||
                       op.find("Push") != std::string::npos || op == "FramePop" ||
                       op == "FramePopByUniqueID" || op.find("Pick") != std::string::npos ||
                       op.find("Fit") != std::string::npos;
    if (write) out += op + " " + e.args + "\n";
  }
  return out;
}

class EquivalenceTest : public TreeFixture {
 protected:
  void SetUp() override {
    TreeFixture::SetUp();
    tree.DestroyWindow();  // the fixture's own tree is not used here
    fresh.SetOwner(&freshOwner);
    reference.SetOwner(&referenceOwner);
    CreateWindows();
  }
  void TearDown() override {
    fresh.DestroyWindow();
    reference.DestroyWindow();
    TreeFixture::TearDown();
  }
  void CreateWindows() {
    ASSERT_TRUE(fresh.Create(kStyle, kRect, &parent, 1001));
    ASSERT_TRUE(reference.Create(kStyle, kRect, &parent, 1002));
  }

  // A layout of about 24 frames drawn from the seed: shown, hidden,
  // off the paper on every side, touching an edge, maximized; datasets with
  // and without titles; names repeated and names equal to group labels.
  void MakeLayout(unsigned seed) {
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
    std::mt19937 random(seed);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QvxUniqueID datasets[] = {qvx::AddDataset(std::string("Flow")),
                                    qvx::AddDataset(std::nullopt), qvx::AddDataset(std::string(""))};
    const char* names[] = {"Wing", "Hull", "XY", "3D", "All Frames", "Link Group 2", "Uncategorized",
                           "No Dataset", "Aero", "Wing", "b", "B", "(unnamed frame)", ""};
    const char* categories[] = {"Aero", "All Frames", "XY", "Wing", "", "Thermal"};
    struct Place {
      double x, y, width, height;
    };
    const Place places[] = {{1, 1, 3, 2},      {-100, -100, 3, 2}, {20, 1, 3, 2}, {1, 20, 3, 2},
                            {-3, 1, 3, 2},     {-1, -1, 3, 2},     {2, 3, 1, 1},  {10.9, 1, 3, 2},
                            {11, 1, 3, 2},     {1, -2, 3, 2}};
    const int count = 16 + pick(12);
    for (int i = 0; i < count; ++i) {
      qvx::Frame frame;
      frame.name = pick(3) == 0 ? names[pick(std::size(names))] : "f" + std::to_string(pick(40));
      frame.plotType = 1 + pick(5);
      frame.linkGroup = 1 + pick(4) + (pick(5) == 0 ? 8 : 0);
      if (pick(3) != 0) frame.dataset = datasets[pick(3)];
      const Place& place = places[pick(std::size(places))];
      frame.x = place.x;
      frame.y = place.y;
      frame.width = place.width;
      frame.height = place.height;
      switch (pick(4)) {
        case 0: frame.aux.push_back({"Category", categories[pick(std::size(categories))]}); break;
        case 1: frame.aux.push_back({"ChartID", "Chart " + std::to_string(pick(3))}); break;
        default: break;
      }
      if (pick(6) == 0) frame.aux.push_back({"FramePos.IsMaximized", "TRUE"});
      qvx::AddFrame(frame);
    }
    if (pick(2) == 0) qvx::ActivateFrame(qvx::Frames()[static_cast<size_t>(pick(count))].id);
  }

  void Configure(GroupingMode mode, SortMode sort) {
    fresh.Group(mode);
    reference.Group(mode);
    freshOwner.sortMode = sort;
    referenceOwner.sortMode = sort;
    freshOwner.records.clear();
    referenceOwner.records.clear();
  }

  // Opening: the dialog's path (one build, then the saved view) against a
  // build followed by a refresh that keeps the saved records.
  void Open() {
    fresh.InitCheckTree();
    fresh.ApplySavedView();
    reference.InitCheckTree();
    reference.ReferenceRefresh(true);
  }

  // The same user actions on both trees, by position in pre-order.
  void ActAsUser(unsigned seed) {
    std::mt19937 random(seed * 7 + 1);
    for (CQXTreeCtrl* tree : {static_cast<CQXTreeCtrl*>(&fresh), static_cast<CQXTreeCtrl*>(&reference)}) {
      std::mt19937 r = random;
      std::vector<HTREEITEM> items;
      std::function<void(HTREEITEM)> walk = [&](HTREEITEM first) {
        for (HTREEITEM item = first; item != nullptr; item = tree->GetNextSiblingItem(item)) {
          items.push_back(item);
          walk(tree->GetChildItem(item));
        }
      };
      walk(tree->GetRootItem());
      // Expand some items, leaves included (which the control refuses).
      for (HTREEITEM item : items) {
        if (r() % 3 == 0) tree->Expand(item, TVE_EXPAND);
      }
      tree->SelectItem(items[r() % items.size()]);
      tree->SelectSetFirstVisible(items[r() % items.size()]);
      if (r() % 4 == 0) tree->Expand(tree->GetRootItem(), TVE_COLLAPSE);
    }
  }

  // Both refresh; the trees, the host and its write calls must agree.
  void RefreshBoth(const std::string& what) {
    const std::string hostBefore = HostState();
    qvx::ClearTrace();
    reference.ReferenceRefresh(false);
    const std::string referenceWrites = Writes();
    EXPECT_EQ(HostState(), hostBefore) << what;
    qvx::ClearTrace();
    fresh.RefreshTree(false);
    EXPECT_EQ(Writes(), referenceWrites) << what;
    EXPECT_EQ(HostState(), hostBefore) << what;
    EXPECT_EQ(Snapshot(fresh), Snapshot(reference)) << what;
    EXPECT_EQ(Records(freshOwner.records), Records(referenceOwner.records)) << what;
  }

  TestTreeOwner freshOwner;
  TestTreeOwner referenceOwner;
  GroupableTree fresh;
  ReferenceTree reference;
};

const GroupingMode kModes[] = {GroupingMode::None, GroupingMode::Dataset, GroupingMode::PlotType,
                               GroupingMode::LinkGroup, GroupingMode::Category};

TEST_F(EquivalenceTest, RefreshesAfterHostChangesLeaveTheSameTree) {
  for (GroupingMode mode : kModes) {
    for (SortMode sort : {SortByName, SortByFrameOrder}) {
      for (unsigned seed = 1; seed <= 3; ++seed) {
        const std::string what = "mode " + std::to_string(int(mode)) + " sort " +
                                 std::to_string(int(sort)) + " seed " + std::to_string(seed);
        MakeLayout(seed * 31 + static_cast<unsigned>(mode));
        Configure(mode, sort);
        Open();
        ASSERT_EQ(Snapshot(fresh), Snapshot(reference)) << what << " opening";
        ActAsUser(seed);
        RefreshBoth(what + " unchanged");

        const std::vector<qvx::Frame> frames = qvx::Frames();
        const auto nth = [&](size_t i) { return frames[i % frames.size()].id; };
        const std::pair<const char*, std::function<void()>> changes[] = {
            {"rename to a group label", [&] { qvx::RenameFrame(nth(1), "XY"); }},
            {"hide", [&] { qvx::MoveFrame(nth(2), -100, -100); }},
            {"show", [&] { qvx::MoveFrame(nth(3), 1, 1); }},
            {"plot type", [&] { qvx::SetFramePlotType(nth(4), QvxPlotType_Polar); }},
            {"category", [&] { qvx::SetFrameAux(nth(5), {"Category", "Aero"}); }},
            {"link group", [&] { qvx::SetFrameLinkGroup(nth(6), 10); }},
            {"delete", [&] { qvx::DeleteFrame(nth(7)); }},
            {"activate", [&] { qvx::ActivateFrame(nth(8)); }},
        };
        for (const auto& [change, make] : changes) {
          make();
          RefreshBoth(what + " " + change);
        }
        ActAsUser(seed + 11);
        RefreshBoth(what + " new view");
      }
    }
  }
}

TEST_F(EquivalenceTest, ReopeningRestoresTheSameTree) {
  for (GroupingMode mode : kModes) {
    for (unsigned seed = 4; seed <= 6; ++seed) {
      const std::string what = "mode " + std::to_string(int(mode)) + " seed " + std::to_string(seed);
      MakeLayout(seed * 17 + static_cast<unsigned>(mode));
      Configure(mode, seed % 2 == 0 ? SortByName : SortByFrameOrder);
      Open();
      ActAsUser(seed);
      // What the dialog's close saves.
      freshOwner.records = fresh.SaveExpansionState();
      referenceOwner.records = reference.ReferenceSave();
      EXPECT_EQ(Records(freshOwner.records), Records(referenceOwner.records)) << what;
      fresh.DestroyWindow();
      reference.DestroyWindow();
      qvx::DeleteFrame(qvx::Frames().front().id);
      CreateWindows();
      Open();
      EXPECT_EQ(Snapshot(fresh), Snapshot(reference)) << what;
    }
  }
}

// A tree that the last build did not make (here the reference's) is recorded
// and restored item by item: the same records and the same restored tree as
// the forms that know the build.
TEST_F(EquivalenceTest, ATreeOfOtherOriginIsRecordedAndRestoredAlike) {
  for (GroupingMode mode : kModes) {
    for (unsigned seed = 7; seed <= 9; ++seed) {
      const std::string what = "mode " + std::to_string(int(mode)) + " seed " + std::to_string(seed);
      MakeLayout(seed * 13 + static_cast<unsigned>(mode));
      Configure(mode, seed % 2 == 0 ? SortByName : SortByFrameOrder);
      Open();
      ActAsUser(seed);
      freshOwner.records = fresh.SaveExpansionState();
      referenceOwner.records = reference.SaveExpansionState();
      EXPECT_EQ(Records(referenceOwner.records), Records(reference.ReferenceSave())) << what;
      EXPECT_EQ(Records(freshOwner.records), Records(referenceOwner.records)) << what;
      qvx::DeleteFrame(qvx::Frames().back().id);
      fresh.BuildTree();
      fresh.ApplySavedView();
      reference.ReferenceBuild();
      reference.ApplySavedView();
      EXPECT_EQ(Snapshot(fresh), Snapshot(reference)) << what;
    }
  }
}

// A change of the active frame alone: the marks moved on the same tree are
// the marks of a full refresh.
TEST_F(EquivalenceTest, MovedBoldMarksAreThoseOfARefresh) {
  for (GroupingMode mode : kModes) {
    MakeLayout(99 + static_cast<unsigned>(mode));
    Configure(mode, SortByName);
    Open();
    for (const qvx::Frame& frame : qvx::Frames()) {
      qvx::ActivateFrame(frame.id);
      fresh.MarkActiveFrame();
      reference.ReferenceRefresh(false);
      EXPECT_EQ(Snapshot(fresh), Snapshot(reference)) << "mode " << int(mode) << " " << frame.name;
    }
  }
}

TEST_F(EquivalenceTest, AnEmptyLayoutGivesTheSameRoot) {
  for (GroupingMode mode : kModes) {
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
    Configure(mode, SortByFrameOrder);
    Open();
    EXPECT_EQ(Snapshot(fresh), Snapshot(reference));
    fresh.SelectItem(fresh.GetRootItem());
    reference.SelectItem(reference.GetRootItem());
    RefreshBoth("empty");
    qvx::Frame frame;
    frame.name = "first";
    frame.x = frame.y = 1;
    qvx::AddFrame(frame);
    RefreshBoth("first frame");
  }
}

}  // namespace
