// Group commands and the category editor, chosen from the real group menu (or
// the frame menu for a frame's category): the frames they act on and in which
// order, the questions, prompts and messages, and the clean host audit.
#include "CommandsFixture.h"

#include "resource.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr const char* kCategoryPrompt = "Enter the new Category name for this frame.";

class GroupCommandsTest : public CommandsFixture {
 protected:
  // Adds frames so that they stand front to back in the order given.
  std::map<std::string, QvxUniqueID> FramesFrontToBack(const std::vector<FrameSpec>& specs) {
    std::map<std::string, QvxUniqueID> ids;
    for (auto it = specs.rbegin(); it != specs.rend(); ++it) ids[it->name] = AddFrame(*it);
    return ids;
  }
  void GroupByPlotType() {
    tree.SetGroupingMode(GroupingMode::PlotType);
    RunIdle();
  }
  std::string LastHostRequest() const {
    const auto requests = HostRequests();
    return requests.empty() ? "(none)" : requests.back();
  }
};

FrameSpec Xy(const char* name, bool hidden = false) {
  return {.name = name, .plotType = QvxPlotType_XY, .hidden = hidden};
}
FrameSpec ThreeD(const char* name, bool hidden = false) {
  return {.name = name, .plotType = QvxPlotType_3D, .hidden = hidden};
}

TEST_F(GroupCommandsTest, PopToFrontBringsTheGroupForwardInTreeOrder) {
  // A and B plot XY, C and D 3D; from the front C, A, D, B.
  auto ids = FramesFrontToBack({ThreeD("C"), Xy("A"), ThreeD("D"), Xy("B")});
  Start();
  GroupByPlotType();
  QvxUtilFrameActivateByUniqueID(ids["D"]);
  RunIdle();
  Choose(Item({"All Frames", "XY"}), {"Pop to Front"});
  EXPECT_EQ(Order(), "A B C D");
  EXPECT_EQ(qvx::ActiveFrame(), ids["D"]);
}

TEST_F(GroupCommandsTest, PushToBackSendsTheGroupBackInTreeOrder) {
  // From the front A, C, B, D.
  auto ids = FramesFrontToBack({Xy("A"), ThreeD("C"), Xy("B"), ThreeD("D")});
  Start();
  GroupByPlotType();
  QvxUtilFrameActivateByUniqueID(ids["C"]);
  RunIdle();
  qvx::ClearTrace();
  Choose(Item({"All Frames", "XY"}), {"Push to Back"});
  EXPECT_EQ(Order(), "C D A B");
  EXPECT_EQ(qvx::ActiveFrame(), ids["C"]);
  // One busy scope around the whole group.
  EXPECT_EQ(qvx::TraceCount("PleaseWait"), 2);
}

TEST_F(GroupCommandsTest, ShowOnlyHidesTheRestAndShowsTheGroupAsRemembered) {
  auto ids = FramesFrontToBack({Xy("A"), Xy("B"), Xy("NeverShown", true), ThreeD("Q")});
  Start();
  Choose(Item({"All Frames", "B"}), {"Hide Frame"});  // B remembers its rectangle
  GroupByPlotType();
  Choose(Item({"All Frames", "XY"}), {"Show Only"});
  EXPECT_FALSE(Shown(ids["Q"]));
  EXPECT_EQ(Rect(ids["A"]), "1.0000 1.0000 3.0000 2.0000");
  EXPECT_EQ(Rect(ids["B"]), "1.0000 1.0000 3.0000 2.0000");
  EXPECT_FALSE(Shown(ids["NeverShown"])) << "a frame with no remembered rectangle stays hidden";
}

TEST_F(GroupCommandsTest, ShowGroupLeavesShownFramesWhereTheyAre) {
  auto ids = FramesFrontToBack({Xy("A"), Xy("B"), ThreeD("Q", true)});
  Start();
  Choose(Item({"All Frames", "B"}), {"Hide Frame"});
  qvx::MoveFrame(ids["A"], 6.0, 4.0);
  GroupByPlotType();
  Select(Item({"All Frames", "XY"}));
  const std::string before = PrintTree();
  Choose(Item({"All Frames", "XY"}), {"Show Group"});
  EXPECT_EQ(Rect(ids["A"]), "6.0000 4.0000 3.0000 2.0000");
  EXPECT_EQ(Rect(ids["B"]), "1.0000 1.0000 3.0000 2.0000");
  EXPECT_FALSE(Shown(ids["Q"]));
  EXPECT_TREE_UNCHANGED_UNTIL_IDLE(before);
  RunIdle();
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "XY"})), Checked);
}

TEST_F(GroupCommandsTest, HideGroupHidesTheGroupOnly) {
  auto ids = FramesFrontToBack({Xy("A"), ThreeD("Q"), Xy("B")});
  Start();
  GroupByPlotType();
  Choose(Item({"All Frames", "XY"}), {"Hide Group"});
  EXPECT_FALSE(Shown(ids["A"]));
  EXPECT_FALSE(Shown(ids["B"]));
  EXPECT_TRUE(Shown(ids["Q"]));
  RunIdle();
  EXPECT_EQ(PrintTree(),
            "[~] All Frames {bold,expanded}\n"
            "  [x] 3D\n"
            "    [x] Q\n"
            "  [ ] XY {bold,selected}\n"
            "    [ ] A {bold}\n"
            "    [ ] B\n");
}

TEST_F(GroupCommandsTest, FitShownFramesPicksOnlyTheShownFramesOfTheGroup) {
  auto ids = FramesFrontToBack({Xy("A"), Xy("B", true), ThreeD("Q")});
  Start();
  GroupByPlotType();
  qvx::ClearTrace();
  Choose(Item({"All Frames", "XY"}), {"Fit Shown Frames to Workarea"});
  std::vector<std::string> picks;
  for (const qvx::TraceEntry& entry : qvx::Trace()) {
    if (entry.op == "PickAddFrameByUniqueID") picks.push_back(entry.args);
  }
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_NE(picks[0].find(std::to_string(ids["A"])), std::string::npos) << picks[0];
  EXPECT_EQ(qvx::TraceCount("WorkViewFitSelectFrames"), 1);
}

TEST_F(GroupCommandsTest, CascadeAndTileWithNothingShownSayWhy) {
  auto ids = FramesFrontToBack({Xy("A", true), Xy("B", true), ThreeD("Q")});
  Start();
  GroupByPlotType();
  struct Case {
    const char* command;
    const char* message;
  };
  const Case cases[] = {
      {"Cascade Shown Frames",
       "No frames from this group are shown. Cascading only operates on shown frames."},
      {"Tile Shown Frames Vertically",
       "No frames from this group are shown. Tiling only operates on shown frames."},
      {"Tile Shown Frames Horizontally",
       "No frames from this group are shown. Tiling only operates on shown frames."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const int boxes = MessageBoxesShown();
    Choose(Item({"All Frames", "XY"}), {c.command});
    ASSERT_EQ(MessageBoxesShown(), boxes + 1);
    EXPECT_EQ(LastMessageBox(), c.message);
    EXPECT_EQ(modal.Events().back().type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(Rect(ids["A"]), "-100.0000 -100.0000 3.0000 2.0000");
    EXPECT_EQ(Rect(ids["Q"]), "1.0000 1.0000 3.0000 2.0000");
    ExpectAuditClean();
  }
}

TEST_F(GroupCommandsTest, CascadeAndTileArrangeOnlyTheShownFramesInTreeOrder) {
  // Paper 11 x 8.5. Three of the five XY frames are shown.
  auto ids = FramesFrontToBack({Xy("P1"), Xy("P2", true), Xy("P3"), Xy("P4", true), Xy("P5"),
                                ThreeD("Q")});
  Start();
  GroupByPlotType();
  struct Case {
    const char* command;
    const char* p1;
    const char* p3;
    const char* p5;
  };
  const Case cases[] = {
      // 2 x 2 cells of 5.25 x 4, the first frame in tree order first.
      {"Tile Shown Frames Vertically", "0.2500 0.2500 5.2500 4.0000", "5.5000 0.2500 5.2500 4.0000",
       "0.2500 4.2500 5.2500 4.0000"},
      // 1 x 3 cells of 10.5 x 8/3.
      {"Tile Shown Frames Horizontally", "0.2500 0.2500 10.5000 2.6667",
       "0.2500 2.9167 10.5000 2.6667", "0.2500 5.5833 10.5000 2.6667"},
      // One run of three; the last frame in tree order at the corner.
      {"Cascade Shown Frames", "0.7500 0.7500 10.0000 7.5000", "0.5000 0.5000 10.0000 7.5000",
       "0.2500 0.2500 10.0000 7.5000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    Choose(Item({"All Frames", "XY"}), {c.command});
    EXPECT_EQ(Rect(ids["P1"]), c.p1);
    EXPECT_EQ(Rect(ids["P3"]), c.p3);
    EXPECT_EQ(Rect(ids["P5"]), c.p5);
    EXPECT_EQ(Rect(ids["P2"]), "-100.0000 -100.0000 3.0000 2.0000");
    EXPECT_EQ(Rect(ids["P4"]), "-100.0000 -100.0000 3.0000 2.0000");
    EXPECT_EQ(Rect(ids["Q"]), "1.0000 1.0000 3.0000 2.0000");
    EXPECT_EQ(Order(), "P1 P2 P3 P4 P5 Q");
    ExpectAuditClean();
    RunIdle();
  }
  EXPECT_EQ(MessageBoxesShown(), 0);
}

TEST_F(GroupCommandsTest, EditCategoryOffersTheFirstFramesCategory) {
  FramesFrontToBack({{.name = "Plain"},
                     {.name = "Charted", .chartId = "Chart-7"},
                     {.name = "Sorted", .category = "Flow", .chartId = "Chart-9"}});
  Start();
  struct Case {
    std::vector<std::string> item;
    const char* defaultText;
  };
  const Case cases[] = {
      {{"All Frames", "Plain"}, "Uncategorized"},
      {{"All Frames", "Charted"}, "Chart-7"},
      {{"All Frames", "Sorted"}, "Flow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.defaultText);
    responder.AnswerCancel();
    Choose(Item({c.item[0], c.item[1]}), {"Edit Category..."});
    EXPECT_EQ(LastHostRequest(),
              std::string("prompt: ") + kCategoryPrompt + " [" + c.defaultText + "] -> cancel");
    ExpectAuditClean();
  }
  // Under Category the groups are "Chart-7", "Flow" and "Uncategorized"; a
  // group offers its first frame's category.
  tree.SetGroupingMode(GroupingMode::Category);
  RunIdle();
  responder.AnswerCancel();
  Choose(Item({"All Frames", "Flow"}), {"Edit Category..."});
  EXPECT_EQ(LastHostRequest(), std::string("prompt: ") + kCategoryPrompt + " [Flow] -> cancel");
}

TEST_F(GroupCommandsTest, EditCategoryWritesTheAnswerToEveryFrameOfTheGroupOnlyWhenConfirmed) {
  auto ids = FramesFrontToBack({{.name = "A", .category = "Old"}, {.name = "B"}, ThreeD("Q")});
  Start();
  GroupByPlotType();
  responder.AnswerCancel();
  Choose(Item({"All Frames", "XY"}), {"Edit Category..."});
  EXPECT_EQ(Category(ids["A"]), "Old");
  EXPECT_EQ(Category(ids["B"]), "");

  responder.AnswerText("New Flow");
  Choose(Item({"All Frames", "XY"}), {"Edit Category..."});
  EXPECT_EQ(LastHostRequest(), std::string("prompt: ") + kCategoryPrompt + " [Old] -> New Flow");
  EXPECT_EQ(Category(ids["A"]), "New Flow");
  EXPECT_EQ(Category(ids["B"]), "New Flow");
  EXPECT_EQ(Category(ids["Q"]), "");
}

// Each frame of the group is reached by its identifier: the command's host
// calls grow by the same amount for every frame added, not with the square.
TEST_F(GroupCommandsTest, EditCategoryCostsHostCallsInProportionToTheGroup) {
  ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
  AddFrame({.name = "F"});
  Start();
  GroupByPlotType();
  long long previous = 0, step = 0;
  for (int frames = 100; frames <= 300; frames += 100) {
    SCOPED_TRACE(frames);
    while (QvxUtilFrameGetCount() < frames) AddFrame({.name = "F"});
    Refresh();
    // The command alone is counted: chosen without the mouse, so that no item
    // tip raised by a resting pointer adds a walk of its own.
    ASSERT_TRUE(tree.SelectItem(Item({"All Frames", "XY"})));
    responder.AnswerText("Bulk");
    qvx::ClearTrace();
    tree.SendMessage(WM_COMMAND, ID_GROUP_EDITCATEGORY);
    EXPECT_EQ(Category(QvxUtilFrameGetUniqueID()), "Bulk");
    long long calls = 0;
    for (const qvx::CallCount& c : qvx::CallCounts()) calls += c.count;
    if (previous != 0 && step != 0) {
      EXPECT_EQ(calls - previous, step);
    }
    if (previous != 0) step = calls - previous;
    previous = calls;
  }
}

// All or nothing: a write refused for the second frame puts the first back.
TEST_F(GroupCommandsTest, EditCategoryOfAGroupIsAllOrNothing) {
  auto ids = FramesFrontToBack({Xy("A"), Xy("B")});
  Start();
  Choose(Item({"All Frames"}), {"Group By", "Plot Type"});
  RunIdle();
  responder.AnswerText("Kept");
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, 1);
  Choose(Item({"All Frames", "XY"}), {"Edit Category..."});
  EXPECT_EQ(Category(ids["A"]), "Uncategorized") << "put back as it reads";
  EXPECT_EQ(Category(ids["B"]), "");
  EXPECT_EQ(MessageBoxesShown(), 1) << "a refused write is reported once";
  EXPECT_EQ(LastMessageBox(), "Failed to change category.");
}

TEST_F(GroupCommandsTest, EditCategoryStillOffersUncategorizedWhenTheHostHasNoString) {
  FramesFrontToBack({Xy("A")});
  Start();
  qvx::InjectFault(qvx::Fault::StringAllocFails);
  responder.AnswerCancel();
  Choose(Item({"All Frames", "A"}), {"Edit Category..."});
  qvx::ClearFaults();
  EXPECT_EQ(LastHostRequest(),
            std::string("prompt: ") + kCategoryPrompt + " [Uncategorized] -> cancel");
}

TEST_F(GroupCommandsTest, EditCategoryWithNothingSelectedAsksNothing) {
  FramesFrontToBack({Xy("A")});
  Start();
  tree.SelectItem(nullptr);
  // The command as the menu delivers it; a prompt would be unexpected: none
  // is armed.
  tree.SendMessage(WM_COMMAND, ID_GROUP_EDITCATEGORY);
  EXPECT_TRUE(responder.Requests().empty());
}

TEST_F(GroupCommandsTest, AHostFailureMidwayLeavesLocksDrawingAndBusyBalanced) {
  auto ids = FramesFrontToBack({Xy("A"), ThreeD("C"), Xy("B"), ThreeD("D")});
  Start();
  GroupByPlotType();
  struct Case {
    const char* command;
    const char* op;
    int after;
  };
  const Case cases[] = {
      {"Push to Back", "FramePushByUniqueID", 1},
      {"Pop to Front", "FramePopByUniqueID", 1},
      {"Hide Group", "FrameSetPosAndSize", 1},
      {"Show Only", "FrameSetPosAndSize", 1},
      {"Edit Category...", "DialogGetSimpleText", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.command);
    QvxUtilFrameActivateByUniqueID(ids["C"]);
    RunIdle();
    qvx::ClearTrace();
    qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, k.op, k.after);
    Choose(Item({"All Frames", "XY"}), {k.command});
    qvx::ClearFaults();
    EXPECT_GT(qvx::TraceCount(k.op), k.after) << "the fault struck";
    EXPECT_EQ(qvx::ActiveFrame(), ids["C"]);
    ExpectAuditClean();
  }
}

TEST_F(GroupCommandsTest, DeleteGroupOnTheRoot) {
  auto ids = FramesFrontToBack({Xy("A"), ThreeD("B"), Xy("C")});
  Start();
  responder.AnswerNo();
  Choose(Item({"All Frames"}), {"Delete Group"});
  EXPECT_EQ(LastHostRequest(),
            "message: Are you sure you want to delete all frames of this group? -> no");
  EXPECT_EQ(Order(), "A B C");

  responder.AnswerYes();
  Choose(Item({"All Frames"}), {"Delete Group"});
  // The host keeps its last frame: the list's last one, C, is refused, and the
  // user is told why it is still there.
  EXPECT_EQ(Order(), "C");
  EXPECT_EQ(LastMessageBox(),
            "The last frame can't be deleted: a layout keeps at least one frame.");
  ExpectAuditClean();
  RunIdle();
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded,selected}\n"
            "  [x] C {bold}\n");
  EXPECT_EQ(qvx::ActiveFrame(), ids["C"]);
}

TEST_F(GroupCommandsTest, DeleteGroupTellsOfOtherRefusals) {
  auto ids = FramesFrontToBack({Xy("A"), ThreeD("B"), Xy("C")});
  Start();
  GroupByPlotType();
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1);
  responder.AnswerYes();
  Choose(Item({"All Frames", "XY"}), {"Delete Group"});
  qvx::ClearFaults();
  EXPECT_EQ(qvx::Frames().size(), 2u) << "the first deletion was refused, the second made";
  EXPECT_TRUE(qvx::FindFrame(ids["B"]));
  EXPECT_EQ(LastMessageBox(), "Some frames of this group could not be deleted.");
  ExpectAuditClean();
}

// On a paper with no room for frames of the minimum size nothing moves, and
// the user is told why.
TEST_F(GroupCommandsTest, ArrangingOnAPaperWithNoRoomSaysSo) {
  auto ids = FramesFrontToBack({Xy("A"), Xy("B")});
  Start();
  ASSERT_TRUE(qvx::SetPaperSize(0.9, 0.9));
  ASSERT_TRUE(qvx::MoveFrame(ids["A"], 0.1, 0.1));
  ASSERT_TRUE(qvx::MoveFrame(ids["B"], 0.2, 0.2));
  RunIdle();
  const struct {
    const char* command;
    const char* message;
  } cases[] = {
      {"Cascade Shown Frames", "The paper is too small to cascade these frames."},
      {"Tile Shown Frames Vertically", "The paper is too small to tile these frames."},
      {"Tile Shown Frames Horizontally", "The paper is too small to tile these frames."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const int boxes = MessageBoxesShown();
    Choose(Item({"All Frames"}), {c.command});
    ASSERT_EQ(MessageBoxesShown(), boxes + 1);
    EXPECT_EQ(LastMessageBox(), c.message);
    EXPECT_EQ(modal.Events().back().type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
    EXPECT_EQ(Rect(ids["A"]), "0.1000 0.1000 3.0000 2.0000");
    EXPECT_EQ(Rect(ids["B"]), "0.2000 0.2000 3.0000 2.0000");
    ExpectAuditClean();
  }
}

// A maximized frame that an arrangement places is no longer maximized.
TEST_F(GroupCommandsTest, ArrangingEndsTheMaximizedStateOfTheFramesItPlaces) {
  auto ids = FramesFrontToBack({Xy("A"), Xy("B")});
  Start();
  Choose(Item({"All Frames", "B"}), {"Maximize"});
  RunIdle();
  Choose(Item({"All Frames"}), {"Tile Shown Frames Vertically"});
  EXPECT_EQ(Rect(ids["A"]), "0.2500 0.2500 5.2500 8.0000");
  EXPECT_EQ(Rect(ids["B"]), "5.5000 0.2500 5.2500 8.0000");
  EXPECT_EQ(Aux(ids["B"], "FramePos.IsMaximized"), "FALSE");
  EXPECT_EQ(MessageBoxesShown(), 0);
}

// Hiding a group, or the frames outside it for Show Only, with a frame whose
// rectangle the host refuses to save: the command is not done (the frame
// hidden before it is shown again), and the user is told.
struct RefusedSaveCase {
  const char* command;
  const char* group;  // A and B are XY, Q is 3D: Show Only on 3D hides A and B
};

class RefusedSaveGroupTest : public GroupCommandsTest,
                             public ::testing::WithParamInterface<RefusedSaveCase> {};

TEST_P(RefusedSaveGroupTest, LeavesThatFrameAndSaysSo) {
  auto ids = FramesFrontToBack({Xy("A"), Xy("B"), ThreeD("Q")});
  Start();
  GroupByPlotType();
  // A, in front, is hidden first; B's first write is refused.
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, 4);
  Choose(Item({"All Frames", GetParam().group}), {GetParam().command});
  qvx::ClearFaults();
  ASSERT_EQ(MessageBoxesShown(), 1);
  EXPECT_EQ(LastMessageBox(),
            "Some frames could not be hidden: their positions could not be saved.");
  EXPECT_TRUE(Shown(ids["A"]));
  EXPECT_EQ(Rect(ids["B"]), "1.0000 1.0000 3.0000 2.0000");
  EXPECT_EQ(Aux(ids["B"], "FramePos.X"), "") << "no half-saved rectangle";
  EXPECT_TRUE(Shown(ids["Q"]));
  ExpectAuditClean();
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedSaveGroupTest,
                         ::testing::Values(RefusedSaveCase{"Hide Group", "XY"},
                                           RefusedSaveCase{"Show Only", "3D"}),
                         [](const auto& info) {
                           return std::string(info.param.command[0] == 'H' ? "HideGroup"
                                                                           : "ShowOnly");
                         });

}  // namespace
