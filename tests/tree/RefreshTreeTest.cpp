// Refreshing keeps expansion, selection and the top of the view (also under a
// filter), and shows the active frame in bold.
#include "TreeFixture.h"

#include <cstdio>
#include <functional>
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

  static std::string Name(const char* stem, int i) {
    char name[32];
    std::snprintf(name, sizeof name, "%s %02d", stem, i);
    return name;
  }
  // count frames "STEM 00", "STEM 01", ..., listed by name.
  void Numbered(const char* stem, int count, int plotType = QvxPlotType_XY) {
    for (int i = 0; i < count; ++i) AddFrame({.name = Name(stem, i), .plotType = plotType});
    owner.sortMode = SortByName;
  }
  void ScrollTo(HTREEITEM item) {
    ASSERT_NE(item, nullptr);
    tree.SelectSetFirstVisible(item);
  }
  std::string TopText() { return tree.GetItemText(tree.GetFirstVisibleItem()).Str(); }
  // At least partly inside the client area.
  bool InView(HTREEITEM item) {
    CRect rect;
    CRect client;
    if (item == nullptr || !tree.GetItemRect(item, &rect, FALSE)) return false;
    tree.GetClientRect(&client);
    return rect.bottom > client.top && rect.top < client.bottom;
  }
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
  owner.records = tree.SaveExpansionState();
  EXPECT_EQ(owner.records.size(), tree.GetCount());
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

TEST_F(RefreshTreeTest, RecordsHoldTextFrameAndTheTwoStateBits) {
  ThreeGroups();
  tree.SelectItem(Item({"All Frames", "XY", "Pressure"}));
  const ExpansionList list = tree.SaveExpansionState();
  ASSERT_EQ(list.size(), 10u);
  EXPECT_EQ(list[0].text, "All Frames");
  EXPECT_EQ(list[0].frame, 0u);
  EXPECT_EQ(list[0].kind, ItemKind::Root);
  EXPECT_EQ(list[0].state, static_cast<uint64_t>(TVIS_EXPANDED));
  // Pre-order: root, 2D, Contour, Map, 3D, Hull, Wing, XY, Pressure, Spectrum.
  EXPECT_EQ(list[7].text, "XY");
  EXPECT_EQ(list[7].kind, ItemKind::Group);
  EXPECT_EQ(list[7].state, static_cast<uint64_t>(TVIS_EXPANDED));
  EXPECT_EQ(list[8].text, "Pressure");
  EXPECT_EQ(list[8].frame, pressure);
  EXPECT_EQ(list[8].state, static_cast<uint64_t>(TVIS_SELECTED));
  EXPECT_TRUE(list[8].shown);
  EXPECT_TRUE(list[8].inView);
  EXPECT_EQ(list[2].state, 0u);
  EXPECT_FALSE(list[2].shown) << "inside the collapsed group 2D";
  EXPECT_TRUE(list[0].firstVisible);
}

TEST_F(RefreshTreeTest, TheTopOfTheViewIsKeptByItsCounterpart) {
  Numbered("frame", 60);
  InitTree();
  ScrollTo(Item({"All Frames", "frame 30"}));
  Refresh();
  EXPECT_EQ(TopText(), "frame 30");
}

// Under a filter the top line is kept as without one: by its counterpart while
// frames the filter hides, or lists, change above it, and by the nearest
// listed item below it once it is no longer listed.
TEST_F(RefreshTreeTest, TheTopOfTheViewIsKeptUnderAFilter) {
  Numbered("frame", 60);
  Numbered("other", 60);
  owner.filter = "frame";
  InitTree();
  ASSERT_EQ(Item({"All Frames", "other 00"}), nullptr);
  ScrollTo(Item({"All Frames", "frame 30"}));
  ASSERT_EQ(TopText(), "frame 30");
  const auto id = [](const std::string& name) { return qvx::FindFrameByName(name)->id; };
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* top;
  };
  const Step steps[] = {
      {"nothing changed", [] {}, "frame 30"},
      {"an unlisted frame deleted", [&] { qvx::DeleteFrame(id("other 10")); }, "frame 30"},
      {"an unlisted frame added", [&] { AddFrame({.name = "other new"}); }, "frame 30"},
      {"a listed frame above deleted", [&] { qvx::DeleteFrame(id("frame 05")); }, "frame 30"},
      {"a frame renamed to be listed above", [&] { qvx::RenameFrame(id("other 20"), "frame 10a"); }, "frame 30"},
      {"a listed frame above renamed away", [&] { qvx::RenameFrame(id("frame 12"), "gone 12"); }, "frame 30"},
      {"the top renamed away", [&] { qvx::RenameFrame(id("frame 30"), "gone 30"); }, "frame 31"},
      {"the next refresh", [] {}, "frame 31"},
  };
  for (const Step& step : steps) {
    step.change();
    Refresh();
    EXPECT_EQ(TopText(), step.top) << step.what;
    EXPECT_EQ(owner.countsTotal, QvxUtilFrameGetCount()) << step.what;
  }
  EXPECT_EQ(owner.countsListed, 58);
}

// When the old top has no counterpart on a line of the new tree, the nearest
// item that was on a line and still is takes its place: the ones below the old
// top first, then the ones above it.
TEST_F(RefreshTreeTest, TheNearestSurvivingItemTakesTheTopOfAVanishedOne) {
  Numbered("frame", 60);
  InitTree();
  ScrollTo(Item({"All Frames", "frame 30"}));
  qvx::DeleteFrame(qvx::FindFrameByName("frame 30")->id);
  qvx::DeleteFrame(qvx::FindFrameByName("frame 31")->id);
  Refresh();
  EXPECT_EQ(TopText(), "frame 32");

  // Nothing below survives: the nearest one above. The control may scroll
  // back further to fill its view; the survivor is in view either way.
  ScrollTo(Item({"All Frames", "frame 40"}));
  ASSERT_EQ(TopText(), "frame 40");
  for (int i = 40; i < 60; ++i) qvx::DeleteFrame(qvx::FindFrameByName(Name("frame", i))->id);
  Refresh();
  EXPECT_TRUE(InView(Item({"All Frames", "frame 39"})));
  EXPECT_NE(tree.GetFirstVisibleItem(), tree.GetRootItem());
}

TEST_F(RefreshTreeTest, KeepingTheTopNeverOpensACollapsedGroup) {
  Numbered("map", 20, QvxPlotType_2D);
  Numbered("xy", 3, QvxPlotType_XY);
  InitTree();
  tree.SetGroupingMode(GroupingMode::PlotType);
  tree.Expand(Item({"All Frames", "2D"}), TVE_EXPAND);
  ScrollTo(Item({"All Frames", "2D", "map 05"}));
  // The old top moves into the collapsed group "XY".
  qvx::SetFramePlotType(qvx::FindFrameByName("map 05")->id, QvxPlotType_XY);
  Refresh();
  EXPECT_FALSE(Expanded(Item({"All Frames", "XY"})));
  EXPECT_TRUE(Expanded(Item({"All Frames", "2D"})));
  EXPECT_EQ(TopText(), "map 06");
  Refresh();
  EXPECT_FALSE(Expanded(Item({"All Frames", "XY"})));
}

TEST_F(RefreshTreeTest, ASelectionInViewStaysInView) {
  Numbered("frame", 60);
  InitTree();
  ScrollTo(Item({"All Frames", "frame 30"}));
  tree.SelectItem(Item({"All Frames", "frame 34"}));
  ScrollTo(Item({"All Frames", "frame 30"}));
  ASSERT_TRUE(InView(tree.GetSelectedItem()));
  // The old top vanishes, and new frames push the selection down.
  qvx::DeleteFrame(qvx::FindFrameByName("frame 30")->id);
  for (int i = 0; i < 20; ++i) AddFrame({.name = "frame 31 " + Name("new", i)});
  Refresh();
  EXPECT_EQ(SelectedText(), "frame 34");
  EXPECT_TRUE(InView(tree.GetSelectedItem()));
  EXPECT_NE(tree.GetFirstVisibleItem(), tree.GetRootItem());
}

// Partly in view counts as in view: a selection cut by the bottom edge is
// brought back into view when a refresh would push it out.
TEST_F(RefreshTreeTest, ASelectionPartlyInViewStaysInView) {
  Numbered("frame", 60);
  InitTree();
  ScrollTo(Item({"All Frames", "frame 20"}));
  CRect client;
  tree.GetClientRect(&client);
  // The line that the bottom edge cuts.
  HTREEITEM cut = nullptr;
  for (HTREEITEM item = tree.GetFirstVisibleItem(); item != nullptr; item = tree.GetNextVisibleItem(item)) {
    CRect rect;
    tree.GetItemRect(item, &rect, FALSE);
    if (rect.top < client.bottom && rect.bottom > client.bottom) cut = item;
  }
  ASSERT_NE(cut, nullptr) << "the view ends on a whole line; make the tree a little taller or shorter";
  const std::string text = tree.GetItemText(cut).Str();
  tree.SelectItem(cut);
  ScrollTo(Item({"All Frames", "frame 20"}));
  ASSERT_EQ(tree.GetSelectedItem(), cut);
  // Frames above the selection push it down by two lines.
  AddFrame({.name = "frame 20a"});
  AddFrame({.name = "frame 20b"});
  Refresh();
  EXPECT_EQ(SelectedText(), text);
  EXPECT_TRUE(InView(tree.GetSelectedItem()));
}

// The top line is the same item after a refresh, also when it is the
// selected item: nothing scrolls.
TEST_F(RefreshTreeTest, TheTopLineStaysWhenTheSelectionIsOnIt) {
  for (const int frames : {40, 2000}) {
    SCOPED_TRACE(frames);
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
    Numbered("frame", frames);
    InitTree();
    const HTREEITEM top = Item({"All Frames", Name("frame", 20)});
    ScrollTo(top);
    tree.SelectItem(top);
    ASSERT_EQ(tree.GetFirstVisibleItem(), top);
    // Any host change, here one that changes nothing the tree shows.
    qvx::MoveFrame(qvx::FindFrameByName(Name("frame", 3))->id, 1.5, 1.5);
    Refresh();
    EXPECT_EQ(TopText(), Name("frame", 20));
    // One that changes the tree above it.
    qvx::DeleteFrame(qvx::FindFrameByName(Name("frame", 3))->id);
    Refresh();
    EXPECT_EQ(TopText(), Name("frame", 20));
    // And a tree built anew, in the other order.
    owner.sortMode = SortByFrameOrder;
    Refresh();
    EXPECT_EQ(TopText(), Name("frame", 20));
    EXPECT_EQ(SelectedText(), Name("frame", 20));
  }
}

TEST_F(RefreshTreeTest, ASelectionScrolledOutOfViewDoesNotMoveTheView) {
  Numbered("frame", 60);
  InitTree();
  tree.SelectItem(Item({"All Frames", "frame 02"}));
  ScrollTo(Item({"All Frames", "frame 30"}));
  ASSERT_FALSE(InView(tree.GetSelectedItem()));
  Refresh();
  EXPECT_EQ(SelectedText(), "frame 02");
  EXPECT_EQ(TopText(), "frame 30");
}

// Group records match groups and leaf records leaves; the root's record only
// the root. Each case refreshes twice, as a second host change would.
TEST_F(RefreshTreeTest, ALeafNamedLikeAGroupKeepsItsOwnState) {
  AddFrame({.name = "3D", .plotType = QvxPlotType_2D});
  AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
  AddFrame({.name = "Hull", .plotType = QvxPlotType_3D});
  InitTree();
  tree.SetGroupingMode(GroupingMode::PlotType);
  tree.Expand(Item({"All Frames", "3D"}), TVE_EXPAND);
  tree.SelectItem(Item({"All Frames", "2D", "3D"}));
  for (int refresh = 0; refresh < 2; ++refresh) {
    Refresh();
    EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "2D", "3D"})) << "refresh " << refresh;
    EXPECT_TRUE(Expanded(Item({"All Frames", "3D"}))) << "refresh " << refresh;
  }
}

TEST_F(RefreshTreeTest, AGroupLabelledLikeTheRootDoesNotTakeTheRootsState) {
  AddFrame({.name = "Wing", .category = std::string("All Frames")});
  AddFrame({.name = "Hull", .category = std::string("Hulls")});
  InitTree();
  tree.SetGroupingMode(GroupingMode::Category);
  tree.SelectItem(tree.GetRootItem());
  for (int refresh = 0; refresh < 2; ++refresh) {
    Refresh();
    EXPECT_FALSE(Expanded(Item({"All Frames", "All Frames"}))) << "refresh " << refresh;
    EXPECT_EQ(tree.GetSelectedItem(), tree.GetRootItem()) << "refresh " << refresh;
  }
  tree.Expand(Item({"All Frames", "All Frames"}), TVE_EXPAND);
  tree.Expand(tree.GetRootItem(), TVE_COLLAPSE);
  Refresh();
  EXPECT_TRUE(Expanded(Item({"All Frames", "All Frames"})));
}

// A host call that fails during a refresh: the tree stays as it was and says
// that it may not be up to date; the failure goes on to the caller; at a later
// idle moment the tree is refreshed by itself and shows the change.
TEST_F(RefreshTreeTest, AFailedRefreshKeepsTheTreeAndIsTriedAgainLater) {
  ThreeGroups();
  tree.Expand(Item({"All Frames", "XY"}), TVE_EXPAND);
  tree.SelectItem(Item({"All Frames", "XY", "Spectrum"}));
  const std::string before = PrintTree();
  qvx::MoveFrame(pressure, -100, -100);
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetPosAndSize", 2);
  EXPECT_THROW(Refresh(), qvx::InjectedFault);
  ExpectAuditClean();
  std::string marked = before;
  marked.replace(marked.find("All Frames"), 10, "All Frames (not up to date)");
  EXPECT_EQ(PrintTree(), marked);

  // The retry comes by itself, while the thread's messages are dispatched.
  const auto upToDate = [&] { return tree.GetItemText(tree.GetRootItem()).Str() == "All Frames"; };
  const DWORD start = ::GetTickCount();
  while (!upToDate() && ::GetTickCount() - start < 5000) {
    Pump();
    ::Sleep(10);
  }
  ASSERT_TRUE(upToDate()) << "no retry";
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "XY", "Pressure"})), Unchecked);
  EXPECT_EQ(SelectedText(), "Spectrum");
  ExpectAuditClean();
}

// The build reads every frame in one walk, its shown test included, and the
// refresh reads nothing more of the host than the active frame: the counts
// below are per frame, whatever the number of frames.
TEST_F(RefreshTreeTest, ARefreshWalksTheFramesOnce) {
  constexpr int kFrames = 120;
  for (int i = 0; i < kFrames; ++i) {
    AddFrame({.name = Name("f", i), .plotType = 1 + i % 5, .linkGroup = 1 + i % 3,
              .category = i % 2 == 0 ? std::optional<std::string>("Aero") : std::nullopt,
              .hidden = i % 4 == 0});
  }
  InitTree();
  for (GroupingMode mode : {GroupingMode::None, GroupingMode::Dataset, GroupingMode::PlotType,
                            GroupingMode::LinkGroup, GroupingMode::Category}) {
    tree.SetGroupingMode(mode);
    qvx::ClearTrace();
    Refresh();
    EXPECT_EQ(qvx::TraceCount("FrameLightweightPopStart"), 1) << int(mode);
    EXPECT_EQ(qvx::TraceCount("FrameGetPosAndSize"), kFrames) << int(mode);
    EXPECT_EQ(qvx::TraceCount("FrameGetName"), kFrames) << int(mode);
    EXPECT_LE(qvx::TotalCalls(), 10 * kFrames) << int(mode);
  }
}

}  // namespace
