// Several items selected, through the real tree-view: Ctrl+click, Shift+click
// and Ctrl+A build the selection, plain clicks and keys end it; the tree
// reports every selected item as selected; the context menu and the commands
// act on every frame of it, in tree order, under one lock, and so do the
// shortcuts; a refusal part way leaves every frame as it was; a refresh keeps
// it by frame; a range over a filtered tree takes the lines it lists.
#include "CommandsFixture.h"

#include "resource.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class MultiSelectTest : public CommandsFixture {
 protected:
  explicit MultiSelectTest(int32_t deferLeavesAbove = CQXTreeCtrl::kDeferLeavesAbove)
      : CommandsFixture(deferLeavesAbove) {}

  // Back to front: Wing (3D), Map (2D), Spectrum (XY, hidden), Pressure (XY);
  // the tree lists them front first: Pressure, Spectrum, Map, Wing.
  void SetUp() override {
    CommandsFixture::SetUp();
    wing = AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
    map = AddFrame({.name = "Map", .plotType = QvxPlotType_2D});
    spectrum = AddFrame({.name = "Spectrum", .hidden = true});
    pressure = AddFrame({.name = "Pressure"});
    Start();
  }

  void CtrlClick(const char* frame) { ClickWith(Item({"All Frames", frame}), MK_CONTROL); }
  void ShiftClick(const char* frame) { ClickWith(Item({"All Frames", frame}), MK_SHIFT); }
  void CtrlA() { CtrlKey('A'); }

  // The texts of the items the control reports as selected, in tree order.
  std::string SelectedTexts() {
    std::string texts;
    struct Walker {
      CQXTreeCtrl& tree;
      std::string& out;
      void Walk(HTREEITEM item) {
        for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
          if ((tree.GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED) != 0) {
            out += (out.empty() ? "" : ", ") + tree.GetItemText(item).Str();
          }
          Walk(tree.GetChildItem(item));
        }
      }
    } walker{tree, texts};
    walker.Walk(tree.GetRootItem());
    return texts;
  }

  // Every frame shown at a place of its own, with a category of its own, in
  // the first order (the tree lists Pressure, Spectrum, Map, Wing), Pressure
  // active.
  void ResetLayout() {
    const struct {
      QvxUniqueID id;
      double x;
      const char* category;
    } places[] = {{wing, 1.0, "Aero"}, {map, 2.0, "Maps"}, {spectrum, 3.0, "Signals"}, {pressure, 4.0, "Flow"}};
    for (const auto& place : places) {
      ASSERT_TRUE(qvx::MoveFrame(place.id, place.x, 1.0));
      ASSERT_TRUE(qvx::SetFrameAux(place.id, {"Category", place.category}));
      QvxUtilFramePopByUniqueID(place.id);
    }
    RunIdle();
    ASSERT_EQ(Order(), "Pressure Spectrum Map Wing");
  }

  // What a command may change of every frame, front to back, and the active one.
  std::string Layout() const {
    std::string out;
    for (const qvx::Frame& frame : qvx::Frames()) {
      out += frame.name + ": " + Rect(frame.id) + ", category " + Category(frame.id) + ", maximized " +
             Aux(frame.id, "FramePos.IsMaximized") + "\n";
    }
    return out + "active " + NameOf(qvx::ActiveFrame());
  }

  // The frames the last fit picked, in the order picked.
  std::vector<QvxUniqueID> FitPicks() const {
    std::vector<QvxUniqueID> picks;
    for (const qvx::TraceEntry& entry : qvx::Trace()) {
      if (entry.op != "PickAddFrameByUniqueID") continue;
      for (const QvxUniqueID id : {wing, map, spectrum, pressure}) {
        if (entry.args.find(std::to_string(id)) != std::string::npos) picks.push_back(id);
      }
    }
    return picks;
  }

  QvxUniqueID wing = 0, map = 0, spectrum = 0, pressure = 0;
};

TEST_F(MultiSelectTest, ClicksAndKeysBuildTheSelectionAndPlainOnesEndIt) {
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* selected;
  };
  const Step steps[] = {
      {"a plain click", [&] { ClickAt(TextPoint(Item({"All Frames", "Spectrum"}))); }, "Spectrum"},
      {"Ctrl+click adds", [&] { CtrlClick("Wing"); }, "Spectrum, Wing"},
      {"Ctrl+click adds a third", [&] { CtrlClick("Pressure"); }, "Pressure, Spectrum, Wing"},
      {"Ctrl+click takes out", [&] { CtrlClick("Spectrum"); }, "Pressure, Wing"},
      {"Ctrl+click on the last but one", [&] { CtrlClick("Pressure"); }, "Wing"},
      {"Ctrl+click on the only one keeps it", [&] { CtrlClick("Wing"); }, "Wing"},
      {"Shift+click: the range from the last clicked", [&] { ShiftClick("Spectrum"); }, "Spectrum, Map, Wing"},
      {"Shift+click again: from the same start", [&] { ShiftClick("Pressure"); }, "Pressure, Spectrum, Map, Wing"},
      {"Shift+click on the start: itself", [&] { ShiftClick("Wing"); }, "Wing"},
      {"a plain click on the root", [&] { ClickAt(TextPoint(tree.GetRootItem())); }, "All Frames"},
      {"Ctrl+A: every listed frame", [&] { CtrlA(); }, "Pressure, Spectrum, Map, Wing"},
      {"Down from the caret (the first frame): one item again", [&] { Key(VK_DOWN); }, "Spectrum"},
      {"Ctrl+A, then a plain click", [&] {
         CtrlA();
         ClickAt(TextPoint(Item({"All Frames", "Map"})));
       },
       "Map"},
      {"Ctrl+click a group with a frame", [&] {
         ClickAt(TextPoint(tree.GetRootItem()));
         CtrlClick("Pressure");
       },
       "All Frames, Pressure"},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(SelectedTexts(), step.selected) << step.what;
    EXPECT_TRUE(tree.Selection().IsSelected(tree.GetSelectedItem())) << step.what << ": the caret is one of the selected";
  }
  // The root's frames and the one frame, each once, in tree order.
  EXPECT_EQ(tree.Selection().Frames(), (std::vector<QvxUniqueID>{pressure, spectrum, map, wing}));
}

TEST_F(MultiSelectTest, ARangeTakesTheItemsOnLines) {
  tree.SetGroupingMode(GroupingMode::PlotType);
  Pump();
  // 2D {Map}, 3D {Wing} collapsed, XY {Pressure, Spectrum} collapsed.
  tree.Expand(Item({"All Frames", "XY"}), TVE_COLLAPSE);
  ClickAt(TextPoint(Item({"All Frames", "2D", "Map"})));
  ClickWith(Item({"All Frames", "XY"}), MK_SHIFT);
  EXPECT_EQ(SelectedTexts(), "Map, 3D, XY") << "the collapsed groups' frames are not on lines";
  EXPECT_EQ(tree.Selection().Frames(), (std::vector<QvxUniqueID>{map, wing, pressure, spectrum}))
      << "the group counts as its frames";
}

// Over a filtered tree a range takes the lines it lists between the two
// items, and no frame the filter leaves out, also when the filter is cleared
// afterwards; a collapsed group in the range brings the frames it lists.
TEST_F(MultiSelectTest, ARangeOverAFilteredTreeTakesTheListedLinesOnly) {
  // Front to back Pressure, Spectrum, Map, Wing, Stall (XY): "s" lists
  // Pressure, Spectrum and Stall, with Map and Wing between them.
  const QvxUniqueID stall = AddFrame({.name = "Stall"});
  QvxUtilFramePushByUniqueID(stall);
  ASSERT_TRUE(qvx::ActivateFrame(pressure));
  owner.filter = "s";
  Refresh();
  RunIdle();
  ASSERT_EQ(Item({"All Frames", "Map"}), nullptr);
  ClickAt(TextPoint(Item({"All Frames", "Spectrum"})));
  ShiftClick("Stall");
  EXPECT_EQ(SelectedTexts(), "Spectrum, Stall");
  ShiftClick("Pressure");
  EXPECT_EQ(SelectedTexts(), "Pressure, Spectrum") << "from the same start";
  ClickAt(TextPoint(Item({"All Frames", "Stall"})));
  ShiftClick("Pressure");
  EXPECT_EQ(SelectedTexts(), "Pressure, Spectrum, Stall");
  EXPECT_EQ(tree.Selection().Frames(), (std::vector<QvxUniqueID>{pressure, spectrum, stall}));
  // The filter cleared: the frames it hid come back unselected.
  owner.filter.clear();
  Refresh();
  EXPECT_EQ(SelectedTexts(), "Pressure, Spectrum, Stall");
  EXPECT_EQ(tree.Selection().Frames(), (std::vector<QvxUniqueID>{pressure, spectrum, stall}));

  // By plot type, "r" lists 2D {Ramp} (not Map), 3D {Rotor} (not Wing) and XY
  // {Pressure, Spectrum}; 3D is collapsed.
  const QvxUniqueID ramp = AddFrame({.name = "Ramp", .plotType = QvxPlotType_2D});
  const QvxUniqueID rotor = AddFrame({.name = "Rotor", .plotType = QvxPlotType_3D});
  ASSERT_TRUE(qvx::DeleteFrame(stall));
  owner.filter = "r";
  tree.SetGroupingMode(GroupingMode::PlotType);
  RunIdle();
  ASSERT_EQ(Item({"All Frames", "3D", "Wing"}), nullptr);
  tree.Expand(Item({"All Frames", "3D"}), TVE_COLLAPSE);
  ClickAt(TextPoint(Item({"All Frames", "2D", "Ramp"})));
  ClickWith(Item({"All Frames", "XY", "Pressure"}), MK_SHIFT);
  EXPECT_EQ(SelectedTexts(), "Ramp, 3D, XY, Pressure");
  EXPECT_EQ(tree.Selection().Frames(), (std::vector<QvxUniqueID>{ramp, rotor, pressure, spectrum}))
      << "the groups count as the frames they list";
}

TEST_F(MultiSelectTest, TheMenuOfASelectedItemIsTheSelections) {
  ClickAt(TextPoint(Item({"All Frames", "Pressure"})));
  CtrlClick("Spectrum");  // one shown, one hidden
  modal.CancelMenu();
  RightClick(Item({"All Frames", "Spectrum"}));
  const std::string menu = LastMenu();
  for (const char* offered : {"\"Show Frame\"", "\"Hide Frame\"", "32813 \"Maximize\" (grayed)",
                              "32786 \"Move Up\" (grayed)", "32787 \"Move Back\" (grayed)"}) {
    EXPECT_NE(menu.find(offered), std::string::npos) << offered << " in\n" << menu;
  }
  EXPECT_EQ(SelectedTexts(), "Pressure, Spectrum") << "the right click kept the selection";

  // A right click outside the selection selects that item alone.
  modal.CancelMenu();
  RightClick(Item({"All Frames", "Map"}));
  EXPECT_EQ(SelectedTexts(), "Map");
  for (const char* own : {"\"Maximize\" (grayed)", "\"Move Up\" (grayed)", "\"Move Back\" (grayed)"}) {
    EXPECT_EQ(LastMenu().find(own), std::string::npos) << own << " in\n" << LastMenu();
  }

  // With the root among them, the group menu offers no category.
  ClickAt(TextPoint(tree.GetRootItem()));
  CtrlClick("Map");
  modal.CancelMenu();
  RightClick(tree.GetRootItem());
  EXPECT_NE(LastMenu().find("32799 \"Edit Category...\" (grayed)"), std::string::npos) << LastMenu();
}

TEST_F(MultiSelectTest, CommandsActOnEveryFrameInTreeOrderUnderOneLock) {
  ClickAt(TextPoint(Item({"All Frames", "Map"})));
  CtrlClick("Pressure");
  CtrlClick("Wing");
  qvx::ClearTrace();
  Choose(Item({"All Frames", "Wing"}), {"Hide Frame"});
  EXPECT_FALSE(Shown(map));
  EXPECT_FALSE(Shown(pressure));
  EXPECT_FALSE(Shown(wing));
  EXPECT_EQ(qvx::TraceCount("LockStart"), 3)
      << "one lock for the menu's look at the frame, one for all three, one for the undo history's "
         "read of what they left";
  // One undo brings all three back.
  Choose(Item({"All Frames", "Wing"}), {"Undo Hide Frame"});
  EXPECT_TRUE(Shown(map));
  EXPECT_TRUE(Shown(pressure));
  EXPECT_TRUE(Shown(wing));

  // Pop to Front: the list in tree order, its first frontmost.
  ClickAt(TextPoint(Item({"All Frames", "Wing"})));
  CtrlClick("Spectrum");
  Choose(Item({"All Frames", "Spectrum"}), {"Pop to Front"});
  RunIdle();
  EXPECT_EQ(Order().substr(0, std::string("Spectrum Wing").size()), "Spectrum Wing");

  // The question speaks of the selection.
  responder.AnswerNo();
  Choose(Item({"All Frames", "Wing"}), {"Delete Frame"});
  ASSERT_FALSE(HostRequests().empty());
  EXPECT_EQ(HostRequests().back(), "message: Are you sure you want to delete the selected frames? -> no");
}

// A tree that defers the leaves of every group not yet open.
class DeferredMultiSelectTest : public MultiSelectTest {
 protected:
  DeferredMultiSelectTest() : MultiSelectTest(0) {}
};

TEST_F(DeferredMultiSelectTest, EveryFrameSelectedHoldsTheFramesOfGroupsNotYetOpen) {
  tree.SetGroupingMode(GroupingMode::PlotType);  // 2D {Map}, 3D {Wing}, XY {Pressure, Spectrum}
  RunIdle();
  const HTREEITEM xy = Item({"All Frames", "XY"});
  ASSERT_EQ(tree.GetChildItem(xy), nullptr) << "XY's leaves are deferred";
  ClickAt(TextPoint(tree.GetRootItem()));
  CtrlA();
  EXPECT_EQ(tree.Selection().Frames(), (std::vector<QvxUniqueID>{map, wing, pressure, spectrum}));
  // The caret goes to the first frame, whose group opens; the others stay.
  EXPECT_EQ(tree.Items().FrameOf(tree.GetSelectedItem()), map);
  EXPECT_TRUE(tree.IsExpanded(Item({"All Frames", "2D"})));
  EXPECT_EQ(tree.GetChildItem(xy), nullptr);

  // The menu weighs every selected frame, Spectrum (hidden, deferred) too,
  // and the command acts on all of them.
  modal.CancelMenu();
  RightClick(Item({"All Frames", "2D", "Map"}));
  for (const char* offered : {"\"Show Frame\"", "\"Hide Frame\""}) {
    EXPECT_NE(LastMenu().find(offered), std::string::npos) << offered << " in\n" << LastMenu();
  }
  Choose(Item({"All Frames", "2D", "Map"}), {"Hide Frame"});
  RunIdle();
  for (const QvxUniqueID id : {map, wing, pressure, spectrum}) EXPECT_FALSE(Shown(id));
}

TEST_F(MultiSelectTest, ARefreshKeepsTheSelectionByFrame) {
  ClickAt(TextPoint(Item({"All Frames", "Map"})));
  CtrlClick("Pressure");
  CtrlClick("Wing");
  // Built anew under another grouping: the same frames stay selected.
  tree.SetGroupingMode(GroupingMode::PlotType);
  Pump();
  EXPECT_EQ(SelectedTexts(), "Map, Wing, Pressure");
  // A frame that goes leaves it.
  ASSERT_TRUE(qvx::DeleteFrame(wing));
  RunIdle();
  EXPECT_EQ(SelectedTexts(), "Map, Pressure");
  // Left with one, it is the tree-view's own selection.
  ASSERT_TRUE(qvx::DeleteFrame(map));
  RunIdle();
  EXPECT_EQ(SelectedTexts(), "Pressure");
  EXPECT_FALSE(tree.Selection().HasSeveral());
}

TEST_F(MultiSelectTest, SpaceAndACheckBoxActOnTheirOneItem) {
  ClickAt(TextPoint(Item({"All Frames", "Map"})));
  CtrlClick("Pressure");
  Key(VK_SPACE);  // the caret, Pressure
  RunIdle();
  EXPECT_FALSE(Shown(pressure));
  EXPECT_TRUE(Shown(map));
  EXPECT_EQ(SelectedTexts(), "Pressure");
}

// Shift+character with several frames selected: each command of the table
// acts on every selected frame, in tree order, and leaves the selection as it
// was; Move Up and Move Back, one frame's commands, do nothing at all.
TEST_F(MultiSelectTest, ShiftCharactersActOnEverySelectedFrame) {
  struct Case {
    UINT character;
    const char* order;   // front to back afterwards
    const char* hidden;  // afterwards
    std::vector<QvxUniqueID> fitted;
    bool noCommand = false;  // no host call at all
  };
  const Case cases[] = {
      {'H', "Pressure Spectrum Map Wing", "Pressure Map", {}},
      {'O', "Pressure Spectrum Map Wing", "Spectrum Wing", {}},
      {'P', "Pressure Map Spectrum Wing", "", {}},
      {'B', "Spectrum Wing Pressure Map", "", {}},
      {'F', "Pressure Spectrum Map Wing", "", {pressure, map}},
      // Map alone would move in front of Spectrum, or behind Wing.
      {'+', "Pressure Spectrum Map Wing", "", {}, true},
      {'=', "Pressure Spectrum Map Wing", "", {}, true},
      {'-', "Pressure Spectrum Map Wing", "", {}, true},
      {'_', "Pressure Spectrum Map Wing", "", {}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string("Shift+") + static_cast<char>(k.character));
    ResetLayout();
    ClickAt(TextPoint(Item({"All Frames", "Pressure"})));
    CtrlClick("Map");  // the caret
    qvx::ClearTrace();
    Char(k.character, true);
    EXPECT_EQ(Order(), k.order);
    EXPECT_EQ(Hidden(), k.hidden);
    EXPECT_EQ(FitPicks(), k.fitted);
    EXPECT_EQ(qvx::TraceCount("WorkViewFitSelectFrames"), k.fitted.empty() ? 0 : 1);
    if (k.noCommand) {
      EXPECT_EQ(qvx::TotalCalls(), 0) << "no host call";
    }
    EXPECT_EQ(qvx::ActiveFrame(), pressure);
    RunIdle();
    EXPECT_EQ(SelectedTexts(), "Pressure, Map");
    ExpectAuditClean();
  }
}

TEST_F(MultiSelectTest, ShiftSShowsEverySelectedFrameWhereItStood) {
  ResetLayout();
  ClickAt(TextPoint(Item({"All Frames", "Pressure"})));
  CtrlClick("Wing");
  Char('H', true);
  RunIdle();
  ASSERT_EQ(Hidden(), "Pressure Wing");
  Char('S', true);
  EXPECT_EQ(Hidden(), "");
  EXPECT_EQ(Rect(pressure), "4.0000 1.0000 3.0000 2.0000");
  EXPECT_EQ(Rect(wing), "1.0000 1.0000 3.0000 2.0000");
}

// Shift+Delete asks about the selected frames, whether the caret is on a
// frame or on a group, and deletes them all on Yes.
TEST_F(MultiSelectTest, ShiftDeleteAsksAboutTheSelectedFrames) {
  struct Case {
    const char* what;
    std::function<void()> select;
  };
  const Case cases[] = {
      {"the caret on a frame", [&] {
         ClickAt(TextPoint(Item({"All Frames", "Pressure"})));
         CtrlClick("Map");
       }},
      {"the caret on the root", [&] {
         ClickAt(TextPoint(Item({"All Frames", "Map"})));
         ClickWith(tree.GetRootItem(), MK_CONTROL);
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.select();
    ASSERT_TRUE(tree.Selection().HasSeveral());
    responder.AnswerNo();
    Key(VK_DELETE, true);
    ASSERT_FALSE(HostRequests().empty()) << "no question";
    EXPECT_EQ(HostRequests().back(), "message: Are you sure you want to delete the selected frames? -> no");
    EXPECT_EQ(Order(), "Pressure Spectrum Map Wing");
  }
  ClickAt(TextPoint(Item({"All Frames", "Pressure"})));
  CtrlClick("Map");
  responder.AnswerYes();
  Key(VK_DELETE, true);
  EXPECT_EQ(Order(), "Spectrum Wing");
  EXPECT_EQ(MessageBoxesShown(), 0);
}

// The commands of both menus on a selection of a group (2D: Map) and a frame
// (Pressure): each acts on Map and Pressure, the frames of the selection, and
// on no other.
struct SelectionCommandCase {
  const char* name;
  bool onGroup;  // the menu of the selected group, else of the selected frame
  const char* command;
  bool hiddenBefore;            // Map and Pressure hidden first
  const char* map;              // Map's rectangle afterwards
  const char* pressure;         // Pressure's
  bool othersHidden;            // Wing and Spectrum hidden afterwards, else as they were
  bool fitted;                  // the view fitted to Map and Pressure
  const char* category;         // Map's and Pressure's category afterwards, or null: as they were
};

// Grouped by plot type: 2D {Map}, 3D {Wing}, XY {Pressure, Spectrum}.
class SelectionTest : public MultiSelectTest {
 protected:
  void GroupByPlotType() {
    tree.SetGroupingMode(GroupingMode::PlotType);
    RunIdle();
  }
  // The group 2D and the frame Pressure.
  void SelectGroupAndFrame() {
    ClickAt(TextPoint(Item({"All Frames", "2D"})));
    ClickWith(Item({"All Frames", "XY", "Pressure"}), MK_CONTROL);
    ASSERT_EQ(SelectedTexts(), "2D, Pressure");
    ASSERT_EQ(tree.Selection().Frames(), (std::vector<QvxUniqueID>{map, pressure}));
  }
  HTREEITEM GroupItem() { return Item({"All Frames", "2D"}); }
  HTREEITEM FrameItem() { return Item({"All Frames", "XY", "Pressure"}); }
  // Map and Pressure hidden by the selection's own Shift+H.
  void HideTheSelection() {
    Char('H', true);
    RunIdle();
    ASSERT_EQ(Hidden(), "Pressure Map");
    ASSERT_EQ(SelectedTexts(), "2D, Pressure");
  }
};

class SelectionCommandTest : public SelectionTest,
                             public ::testing::WithParamInterface<SelectionCommandCase> {
 protected:
  std::string Others() const {
    return Rect(wing) + " " + Category(wing) + ", " + Rect(spectrum) + " " + Category(spectrum);
  }
};

constexpr const char* kHiddenPlace = "-100.0000 -100.0000 3.0000 2.0000";
constexpr const char* kMapPlace = "2.0000 1.0000 3.0000 2.0000";
constexpr const char* kPressurePlace = "4.0000 1.0000 3.0000 2.0000";

TEST_P(SelectionCommandTest, ActsOnEveryFrameOfTheSelection) {
  const SelectionCommandCase& k = GetParam();
  ResetLayout();
  GroupByPlotType();
  SelectGroupAndFrame();
  if (k.hiddenBefore) HideTheSelection();
  const std::string others = Others();
  if (k.category != nullptr) responder.AnswerText(k.category);
  qvx::ClearTrace();
  Choose(k.onGroup ? GroupItem() : FrameItem(), {k.command});
  EXPECT_EQ(Rect(map), k.map);
  EXPECT_EQ(Rect(pressure), k.pressure);
  if (k.othersHidden) {
    EXPECT_EQ(Rect(wing), kHiddenPlace);
    EXPECT_EQ(Rect(spectrum), kHiddenPlace);
  } else {
    EXPECT_EQ(Others(), others);
  }
  EXPECT_EQ(FitPicks(), k.fitted ? (std::vector<QvxUniqueID>{map, pressure}) : std::vector<QvxUniqueID>{});
  if (k.category != nullptr) {
    // The prompt offers the category of the selection's first frame.
    EXPECT_EQ(HostRequests().back(),
              std::string("prompt: Enter the new Category name for this frame. [Maps] -> ") + k.category);
    EXPECT_EQ(Category(map), k.category);
    EXPECT_EQ(Category(pressure), k.category);
  } else {
    EXPECT_EQ(Category(map), "Maps");
    EXPECT_EQ(Category(pressure), "Flow");
  }
  EXPECT_EQ(Order(), "Pressure Spectrum Map Wing");
  EXPECT_EQ(MessageBoxesShown(), 0);
  ExpectAuditClean();
}

// Paper 11 x 8.5, margins 0.25: two frames cascade at 10.25 x 7.75, the last
// in tree order (Pressure) at the corner; tiled in tree order, Map first.
INSTANTIATE_TEST_SUITE_P(
    Commands, SelectionCommandTest,
    ::testing::Values(
        SelectionCommandCase{"GroupShowOnly", true, "Show Only", false, kMapPlace, kPressurePlace, true, false, nullptr},
        SelectionCommandCase{"FrameShowOnly", false, "Show Only", false, kMapPlace, kPressurePlace, true, false, nullptr},
        SelectionCommandCase{"ShowGroup", true, "Show Group", true, kMapPlace, kPressurePlace, false, false, nullptr},
        SelectionCommandCase{"ShowFrame", false, "Show Frame", true, kMapPlace, kPressurePlace, false, false, nullptr},
        SelectionCommandCase{"Cascade", true, "Cascade Shown Frames", false, "0.5000 0.5000 10.2500 7.7500",
                             "0.2500 0.2500 10.2500 7.7500", false, false, nullptr},
        SelectionCommandCase{"TileVertically", true, "Tile Shown Frames Vertically", false,
                             "0.2500 0.2500 5.2500 8.0000", "5.5000 0.2500 5.2500 8.0000", false, false, nullptr},
        SelectionCommandCase{"TileHorizontally", true, "Tile Shown Frames Horizontally", false,
                             "0.2500 0.2500 10.5000 4.0000", "0.2500 4.2500 10.5000 4.0000", false, false, nullptr},
        SelectionCommandCase{"FitShownFrames", true, "Fit Shown Frames to Workarea", false, kMapPlace, kPressurePlace,
                             false, true, nullptr},
        SelectionCommandCase{"FitFrame", false, "Fit Frame to Workarea", false, kMapPlace, kPressurePlace, false, true,
                             nullptr},
        SelectionCommandCase{"GroupEditCategory", true, "Edit Category...", false, kMapPlace, kPressurePlace, false,
                             false, "Bulk"},
        SelectionCommandCase{"FrameEditCategory", false, "Edit Category...", false, kMapPlace, kPressurePlace, false,
                             false, "Bulk"}),
    [](const auto& info) { return std::string(info.param.name); });

// A host that refuses (or, for Show, which writes only positions, fails) part
// way through a command on the selection, after it changed a frame: every
// frame is as it was, and one message says what was not done.
struct SelectionRefusalCase {
  const char* name;
  const char* command;  // of the group menu
  qvx::Fault fault;
  const char* op;         // the operation that throws, for ThrowFromCall
  int after;              // matching calls that pass first
  const char* maximized;  // a frame maximized first (its item under 2D or XY), or null
  bool hiddenBefore;      // Map and Pressure hidden first
  const char* message;
};

class SelectionRefusalTest : public SelectionTest,
                             public ::testing::WithParamInterface<SelectionRefusalCase> {};

TEST_P(SelectionRefusalTest, LeavesEveryFrameAsItWasWithOneMessage) {
  const SelectionRefusalCase& k = GetParam();
  ResetLayout();
  GroupByPlotType();
  if (k.maximized != nullptr) {
    const std::string name = k.maximized;
    Choose(Item({"All Frames", name == "Map" ? "2D" : "XY", name}), {"Maximize"});
    RunIdle();
    ASSERT_EQ(Aux(qvx::FindFrameByName(name)->id, "FramePos.IsMaximized"), "TRUE");
  }
  SelectGroupAndFrame();
  if (k.hiddenBefore) HideTheSelection();
  const bool prompts = std::string(k.command) == "Edit Category...";
  if (prompts) responder.AnswerText("Bulk");
  const std::string before = Layout();
  const int boxes = MessageBoxesShown();
  qvx::ClearTrace();
  ASSERT_TRUE(qvx::InjectFault(k.fault, 1, k.op != nullptr ? k.op : "", k.after));
  Choose(GroupItem(), {k.command});
  qvx::ClearFaults();
  EXPECT_EQ(Layout(), before);
  EXPECT_GE(qvx::TraceCount("FrameSetPosAndSize") + qvx::TraceCount("AuxDataSetStrItem"), 2)
      << "a frame was changed before the refusal, and put back";
  EXPECT_EQ(MessageBoxesShown(), boxes + 1);
  EXPECT_EQ(LastMessageBox(), k.message);
  EXPECT_EQ(responder.Requests().size(), prompts ? 1u : 0u);
  EXPECT_EQ(Order(), "Pressure Spectrum Map Wing");
  RunIdle();
  EXPECT_EQ(SelectedTexts(), "2D, Pressure");
  ExpectAuditClean();
}

// Show Only hides Spectrum, then Wing: Wing's first write (the fifth, after
// Spectrum's four of its saved place) is refused. A cascade places Pressure
// before Map, a tile Map before Pressure: the frame placed second is the
// maximized one, whose end of that state is refused.
INSTANTIATE_TEST_SUITE_P(
    Commands, SelectionRefusalTest,
    ::testing::Values(
        SelectionRefusalCase{"ShowOnly", "Show Only", qvx::Fault::AuxWriteRefused, nullptr, 4, nullptr, false,
                             "Some frames could not be hidden: their positions could not be saved."},
        SelectionRefusalCase{"ShowGroup", "Show Group", qvx::Fault::ThrowFromCall, "FrameSetPosAndSize", 1,
                             nullptr, true, "The frames could not be shown."},
        SelectionRefusalCase{"Cascade", "Cascade Shown Frames", qvx::Fault::AuxWriteRefused, nullptr, 0, "Map",
                             false, "Some frames could not be arranged: their maximized state could not be saved."},
        SelectionRefusalCase{"TileVertically", "Tile Shown Frames Vertically", qvx::Fault::AuxWriteRefused,
                             nullptr, 0, "Pressure", false,
                             "Some frames could not be arranged: their maximized state could not be saved."},
        SelectionRefusalCase{"TileHorizontally", "Tile Shown Frames Horizontally", qvx::Fault::AuxWriteRefused,
                             nullptr, 0, "Pressure", false,
                             "Some frames could not be arranged: their maximized state could not be saved."},
        SelectionRefusalCase{"EditCategory", "Edit Category...", qvx::Fault::AuxWriteRefused, nullptr, 1, nullptr,
                             false, "Failed to change category."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
