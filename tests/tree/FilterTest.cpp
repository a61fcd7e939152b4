// The filter by name: which names match (the platform's case folding, any
// script), the tree it leaves, the counts, the commands of a filtered group
// (and the moves, which the filter does not change), and the filter across
// refreshes.
#include "TreeFixture.h"

#include "TreeFilter.h"
#include "resource.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(NameFilterTest, ContainsTheTextWithCaseIgnoredInEveryScript) {
  struct Case {
    const char* filter;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"", "Pressure", true},               // no filter lists everything
      {"", "", true},
      {"ess", "Pressure", true},            // anywhere in the name, not only at its start
      {"PRESS", "pressure", true},
      {"pressure map", "Pressure", false},  // the whole text must be contained
      {"x", "Pressure", false},
      {"ΣΎΝΟΨΗ", "Σύνοψη πίεσης", true},    // Greek, accents kept
      {"ΠΊΕΣΗΣ", "σύνοψη πίεσης", true},    // capital sigma and final sigma
      {"συνοψη", "Σύνοψη", false},          // an accent is no case
      {"эскиз", "ЭСКИЗ РОТОРА", true},      // Cyrillic
      {"РОТОР", "Эскиз ротора", true},
      {"ǅ", "ǆungla", true},                // a title-case letter
      {"e", "Σύνοψη πίεσης", false},        // a Latin e is no Greek epsilon
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameFilter(c.filter).Matches(c.name), c.matches) << c.filter << " in " << c.name;
  }
}

// A long list is matched by several threads at once: the frames kept are
// the matching ones, in their order, as one by one.
TEST(NameFilterTest, ALongListKeepsTheMatchingFramesInOrder) {
  const char* names[] = {"Pressure", "PRESSURE map", "Σύνοψη πίεσης", "spectrum", "", "xpressx"};
  for (const size_t count : {size_t{7}, size_t{40000}, size_t{40001}}) {
    std::vector<FrameEntry> frames(count);
    for (size_t i = 0; i < count; ++i) {
      frames[i].name = names[i % std::size(names)] + std::to_string(i % 13);
      frames[i].id = i + 1;
    }
    const NameFilter filter("press");
    std::vector<QvxUniqueID> expected;
    for (const FrameEntry& frame : frames) {
      if (filter.Matches(frame.name)) expected.push_back(frame.id);
    }
    filter.Apply(frames);
    std::vector<QvxUniqueID> kept;
    for (const FrameEntry& frame : frames) kept.push_back(frame.id);
    EXPECT_EQ(kept, expected) << count << " frames";
    EXPECT_EQ(kept.size(), (count / std::size(names)) * 3 + std::min<size_t>(count % std::size(names), 2))
        << count << " frames";
  }
}

TEST(NameFilterTest, CountTexts) {
  EXPECT_EQ(FilterCountText(12, 340), "12 of 340 frames");
  EXPECT_EQ(FilterCountText(0, 3), "0 of 3 frames");
  EXPECT_EQ(FilterCountText(1, 1), "1 of 1 frame");
  EXPECT_EQ(FilterCountText(0, 0), "0 of 0 frames");
}

class FilterTest : public TreeFixture {
 protected:
  void SetFilter(const std::string& text) {
    owner.filter = text;
    Refresh();
  }
  // Pressure and Spectrum (XY), Map (2D), Wing (3D), grouped by plot type.
  void FourFrames() {
    wing = AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
    map = AddFrame({.name = "Map", .plotType = QvxPlotType_2D});
    spectrum = AddFrame({.name = "Spectrum", .plotType = QvxPlotType_XY});
    pressure = AddFrame({.name = "Pressure", .plotType = QvxPlotType_XY});
    InitTree();
    tree.SetGroupingMode(GroupingMode::PlotType);
  }
  bool Shown(QvxUniqueID frame) {
    owner.filter.clear();
    Refresh();
    return tree.GetCheckState(tree.ReachLeaf(frame)) == Checked;
  }
  void Run(UINT command, std::initializer_list<std::string> path) {
    ASSERT_TRUE(tree.SelectItem(Item(path)));
    tree.SendMessage(WM_COMMAND, command, 0);
    RunIdle();
    Refresh();
  }

  std::string Rect(QvxUniqueID id) const {
    const auto frame = qvx::FindFrame(id);
    if (!frame) return "(no frame)";
    char text[128];
    std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", frame->x, frame->y, frame->width, frame->height);
    return text;
  }
  std::string Category(QvxUniqueID id) const {
    const auto frame = qvx::FindFrame(id);
    if (!frame) return "(no frame)";
    for (const qvx::AuxItem& item : frame->aux) {
      if (item.name == "Category") return item.value;
    }
    return "";
  }
  static std::string FrontToBack() {
    std::string out;
    for (const qvx::Frame& frame : qvx::Frames()) out += (out.empty() ? "" : " ") + frame.name;
    return out;
  }

  QvxUniqueID wing = 0, map = 0, spectrum = 0, pressure = 0;
};

TEST_F(FilterTest, ListsTheMatchingFramesUnderTheGroupsThatHoldThem) {
  FourFrames();
  SetFilter("P");
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] 2D\n"
            "    [x] Map\n"
            "  [x] XY {bold}\n"
            "    [x] Pressure {bold}\n"
            "    [x] Spectrum\n");
  EXPECT_EQ(owner.countsListed, 3);
  EXPECT_EQ(owner.countsTotal, 4);

  SetFilter("ressu");
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] XY {bold}\n"
            "    [x] Pressure {bold}\n");
  EXPECT_EQ(owner.countsListed, 1);

  // Nothing matches: the root stays, alone.
  SetFilter("zzz");
  EXPECT_EQ(PrintTree(), "[x] All Frames\n");
  EXPECT_EQ(owner.countsListed, 0);
  EXPECT_EQ(owner.countsTotal, 4);

  SetFilter("");
  EXPECT_EQ(owner.countsListed, 4);
  EXPECT_NE(Item({"All Frames", "3D", "Wing"}), nullptr);
}

TEST_F(FilterTest, WithoutGroupsTheFramesStandUnderTheRoot) {
  AddFrame({.name = "Pressure"});
  AddFrame({.name = "Map"});
  AddFrame({.name = "Spectrum"});
  InitTree();
  SetFilter("s");
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] Spectrum {bold}\n"
            "  [x] Pressure\n");
}

// A group's box, its frames and its commands are the frames it lists.
TEST_F(FilterTest, AFilteredGroupsCommandsActOnTheFramesItLists) {
  FourFrames();
  SetFilter("Spec");
  Run(ID_GROUP_HIDE, {"All Frames", "XY"});
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "XY"})), Unchecked) << "the group's box: its one listed frame";
  EXPECT_FALSE(Shown(spectrum));
  EXPECT_TRUE(Shown(pressure)) << "a frame the filter does not list is not acted on";

  SetFilter("r");  // Pressure, Spectrum
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "XY"})), PartlyChecked);
  Run(ID_GROUP_SHOWONLY, {"All Frames", "XY"});
  EXPECT_TRUE(Shown(spectrum));
  EXPECT_TRUE(Shown(pressure));
  EXPECT_FALSE(Shown(wing));
  EXPECT_FALSE(Shown(map));

  // The root lists the filtered frames too.
  SetFilter("a");  // Map
  Run(ID_GROUP_SHOW, {"All Frames"});
  EXPECT_TRUE(Shown(map));
  EXPECT_FALSE(Shown(wing));
}

TEST_F(FilterTest, ARefreshKeepsTheFilterTheSelectionAndTheExpansion) {
  FourFrames();
  SetFilter("e");  // Pressure, Spectrum
  ASSERT_TRUE(tree.SelectItem(Item({"All Frames", "XY", "Spectrum"})));
  tree.Expand(Item({"All Frames", "XY"}), TVE_COLLAPSE);
  // A frame whose name comes to match appears; one that no longer matches goes.
  EnableAutoRefresh();
  ASSERT_TRUE(qvx::RenameFrame(map, "Map of speeds"));
  ASSERT_TRUE(qvx::RenameFrame(spectrum, "Sound"));
  RunIdle();
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] 2D\n"
            "    [x] Map of speeds\n"
            "  [x] XY {bold,selected}\n"
            "    [x] Pressure {bold}\n");
  EXPECT_EQ(owner.countsListed, 2);
  EXPECT_EQ(owner.countsTotal, 4);
}

// Arranging, fitting and categorizing a filtered group (or the root) take the
// frames it lists, in the tree's order, and leave the frames the filter hides
// where they are; the category offered is the first listed frame's.
TEST_F(FilterTest, AFilteredGroupsArrangementsFitAndCategoryTakeTheListedFramesOnly) {
  // XY front to back: Pressure, Spectrum, Spread; 3D: Wing. "Sp" lists
  // Spectrum and Spread.
  wing = AddFrame({.name = "Wing", .plotType = QvxPlotType_3D, .category = std::string("Aero")});
  const QvxUniqueID spread = AddFrame({.name = "Spread", .category = std::string("Wide")});
  spectrum = AddFrame({.name = "Spectrum", .category = std::string("Signals")});
  pressure = AddFrame({.name = "Pressure", .category = std::string("Old")});
  InitTree();
  tree.SetGroupingMode(GroupingMode::PlotType);
  constexpr const char* kPlace = "1.0000 1.0000 3.0000 2.0000";
  struct Case {
    UINT command;
    std::vector<std::string> item;
    const char* spectrumRect;
    const char* spreadRect;
    bool fitted;
    const char* category;  // the answer to the prompt, or null
  };
  const Case cases[] = {
      // Two frames cascade at 10.25 x 7.75, the last listed at the corner.
      {ID_GROUP_CASCADE, {"All Frames", "XY"}, "0.5000 0.5000 10.2500 7.7500", "0.2500 0.2500 10.2500 7.7500",
       false, nullptr},
      {ID_GROUP_TILEVERTICALLY, {"All Frames", "XY"}, "0.2500 0.2500 5.2500 8.0000", "5.5000 0.2500 5.2500 8.0000",
       false, nullptr},
      {ID_GROUP_TILEHORIZONTALLY, {"All Frames", "XY"}, "0.2500 0.2500 10.5000 4.0000",
       "0.2500 4.2500 10.5000 4.0000", false, nullptr},
      {ID_GROUP_TILEVERTICALLY, {"All Frames"}, "0.2500 0.2500 5.2500 8.0000", "5.5000 0.2500 5.2500 8.0000", false,
       nullptr},
      {ID_GROUP_FITSHOWN, {"All Frames", "XY"}, kPlace, kPlace, true, nullptr},
      {ID_GROUP_EDITCATEGORY, {"All Frames", "XY"}, kPlace, kPlace, false, "Tuned"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.command) + " on " + c.item.back());
    for (const QvxUniqueID id : {wing, spread, spectrum, pressure}) {
      ASSERT_TRUE(qvx::MoveFrame(id, 1.0, 1.0));
      ASSERT_TRUE(qvx::ResizeFrame(id, 3.0, 2.0));
    }
    SetFilter("Sp");
    ASSERT_NE(Item({"All Frames", "XY", "Spread"}), nullptr);
    ASSERT_EQ(Item({"All Frames", "XY", "Pressure"}), nullptr);
    if (c.category != nullptr) responder.AnswerText(c.category);
    const size_t asked = responder.Requests().size();
    qvx::ClearTrace();
    ASSERT_TRUE(tree.SelectItem(c.item.size() == 1 ? Item({"All Frames"}) : Item({"All Frames", "XY"})));
    tree.SendMessage(WM_COMMAND, c.command, 0);
    std::vector<std::string> picks;
    for (const qvx::TraceEntry& entry : qvx::Trace()) {
      if (entry.op == "PickAddFrameByUniqueID") picks.push_back(entry.args);
    }
    RunIdle();
    EXPECT_EQ(Rect(spectrum), c.spectrumRect);
    EXPECT_EQ(Rect(spread), c.spreadRect);
    EXPECT_EQ(Rect(pressure), kPlace) << "a frame the filter does not list is not acted on";
    EXPECT_EQ(Rect(wing), kPlace);
    if (c.fitted) {
      ASSERT_EQ(picks.size(), 2u);
      EXPECT_NE(picks[0].find(std::to_string(spectrum)), std::string::npos) << picks[0];
      EXPECT_NE(picks[1].find(std::to_string(spread)), std::string::npos) << picks[1];
    } else {
      EXPECT_TRUE(picks.empty());
    }
    if (c.category != nullptr) {
      ASSERT_EQ(responder.Requests().size(), asked + 1);
      EXPECT_EQ(responder.Requests().back().defaultText, "Signals") << "the first listed frame's category";
      EXPECT_EQ(Category(spectrum), c.category);
      EXPECT_EQ(Category(spread), c.category);
    } else {
      EXPECT_EQ(Category(spectrum), "Signals");
      EXPECT_EQ(Category(spread), "Wide");
    }
    EXPECT_EQ(Category(pressure), "Old");
    EXPECT_EQ(Category(wing), "Aero");
    ExpectAuditClean();
  }
}

// Move Up and Move Back do not change meaning under a filter: a listed frame
// moves past the nearest frame of its group in the drawing order (any frame
// under None), listed or not, and not to its nearest listed neighbour.
TEST_F(FilterTest, MoveUpAndBackOfAListedFrameStepPastUnlistedNeighbours) {
  // Front to back: Alpha (XY), Beta (XY), Gamma (3D), Alps (XY); "Al" lists
  // Alpha and Alps.
  const QvxUniqueID alps = AddFrame({.name = "Alps"});
  const QvxUniqueID gamma = AddFrame({.name = "Gamma", .plotType = QvxPlotType_3D});
  const QvxUniqueID beta = AddFrame({.name = "Beta"});
  const QvxUniqueID alpha = AddFrame({.name = "Alpha"});
  InitTree();
  struct Case {
    GroupingMode mode;
    const char* frame;
    UINT command;
    const char* order;  // front to back afterwards
  };
  const Case cases[] = {
      {GroupingMode::None, "Alps", ID_FRAME_MOVEUP, "Alpha Beta Alps Gamma"},
      {GroupingMode::None, "Alpha", ID_FRAME_MOVEBACK, "Beta Alpha Gamma Alps"},
      {GroupingMode::PlotType, "Alps", ID_FRAME_MOVEUP, "Alpha Alps Beta Gamma"},
      {GroupingMode::PlotType, "Alpha", ID_FRAME_MOVEBACK, "Beta Alpha Gamma Alps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.command == ID_FRAME_MOVEUP ? "Move Up of " : "Move Back of ") + c.frame +
                 (c.mode == GroupingMode::None ? " under None" : " under Plot Type"));
    for (const QvxUniqueID id : {alps, gamma, beta, alpha}) QvxUtilFramePopByUniqueID(id);
    ASSERT_TRUE(qvx::ActivateFrame(gamma));
    tree.SetGroupingMode(c.mode);
    SetFilter("Al");
    const HTREEITEM leaf = c.mode == GroupingMode::None ? Item({"All Frames", c.frame})
                                                        : Item({"All Frames", "XY", c.frame});
    ASSERT_TRUE(tree.SelectItem(leaf));
    tree.SendMessage(WM_COMMAND, c.command, 0);
    EXPECT_EQ(FrontToBack(), c.order);
    EXPECT_EQ(qvx::ActiveFrame(), gamma);
    ExpectAuditClean();
  }
}

}  // namespace
