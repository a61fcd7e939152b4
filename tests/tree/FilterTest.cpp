// The filter by name: which names match (the platform's case folding, any
// script), the tree it leaves, the counts, the commands of a filtered group,
// and the filter across refreshes.
#include "TreeFixture.h"

#include "TreeFilter.h"
#include "resource.h"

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
    return tree.GetCheckState(tree.GetFrameLeaf(frame)) == Checked;
  }
  void Run(UINT command, std::initializer_list<std::string> path) {
    ASSERT_TRUE(tree.SelectItem(Item(path)));
    tree.SendMessage(WM_COMMAND, command, 0);
    RunIdle();
    Refresh();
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

}  // namespace
