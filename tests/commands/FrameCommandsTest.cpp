// Frame commands, chosen from the real frame menu of a right-clicked leaf:
// what each does to the host's frames, that the tree only follows at the next
// idle, and that locks, drawing, busy indicator and strings end balanced.
#include "CommandsFixture.h"

#include <string>
#include <vector>

namespace {

class FrameCommandsTest : public CommandsFixture {
 protected:
  // Front to back A, B, C; A active (added last).
  void ThreeFrames(std::optional<std::string> categoryA = {},
                   std::optional<std::string> categoryB = {},
                   std::optional<std::string> categoryC = {}) {
    c = AddFrame({.name = "C", .category = categoryC});
    b = AddFrame({.name = "B", .category = categoryB});
    a = AddFrame({.name = "A", .category = categoryA});
    Start();
  }

  // Puts the drawing order back to A, B, C from the front, A active.
  void ResetOrder() {
    QvxUtilFramePopByUniqueID(c);
    QvxUtilFramePopByUniqueID(b);
    QvxUtilFramePopByUniqueID(a);
    RunIdle();
    ASSERT_EQ(Order(), "A B C");
  }

  HTREEITEM Leaf(const char* name) {
    // Wherever the leaf stands under the current grouping.
    for (HTREEITEM group = tree.GetChildItem(tree.GetRootItem()); group != nullptr;
         group = tree.GetNextSiblingItem(group)) {
      if (tree.GetItemText(group).Str() == name && !tree.ItemHasChildren(group)) return group;
      for (HTREEITEM leaf = tree.GetChildItem(group); leaf != nullptr; leaf = tree.GetNextSiblingItem(leaf)) {
        if (tree.GetItemText(leaf).Str() == name) return leaf;
      }
    }
    ADD_FAILURE() << "no leaf " << name << " in\n" << PrintTree();
    return nullptr;
  }

  QvxUniqueID a = 0, b = 0, c = 0;
};

TEST_F(FrameCommandsTest, DeleteAsksAndDeletesOnlyOnYes) {
  ThreeFrames();
  struct Case {
    bool yes;
    const char* order;
  };
  for (const Case& k : {Case{false, "A B C"}, Case{true, "A C"}}) {
    SCOPED_TRACE(k.yes ? "yes" : "no");
    k.yes ? responder.AnswerYes() : responder.AnswerNo();
    const size_t asked = responder.Requests().size();
    Choose(Leaf("B"), {"Delete Frame"});
    ASSERT_EQ(responder.Requests().size(), asked + 1);
    EXPECT_EQ(HostRequests().back(), std::string("message: Are you sure you want to delete this frame? -> ") +
                                         (k.yes ? "yes" : "no"));
    EXPECT_EQ(Order(), k.order);
    ExpectAuditClean();
    RunIdle();
  }
  EXPECT_EQ(PrintTree(),
            "[x] All Frames {bold,expanded}\n"
            "  [x] A {bold}\n"
            "  [x] C\n");
}

TEST_F(FrameCommandsTest, TheTreeFollowsAHiddenFrameAtTheNextIdle) {
  ThreeFrames();
  Select(Leaf("B"));
  const std::string before = PrintTree();
  Choose(Leaf("B"), {"Hide Frame"});
  EXPECT_FALSE(Shown(b));
  EXPECT_EQ(Rect(b), "-100.0000 -100.0000 3.0000 2.0000");
  EXPECT_TREE_UNCHANGED_UNTIL_IDLE(before);
  ExpectAuditClean();
  RunIdle();
  EXPECT_EQ(PrintTree(),
            "[~] All Frames {bold,expanded}\n"
            "  [x] A {bold}\n"
            "  [ ] B {selected}\n"
            "  [x] C\n");

  Choose(Leaf("B"), {"Show Frame"});
  EXPECT_EQ(Rect(b), "1.0000 1.0000 3.0000 2.0000");
  RunIdle();
  EXPECT_EQ(tree.GetCheckState(Leaf("B")), Checked);
}

TEST_F(FrameCommandsTest, ShowOnlyHidesEveryOtherFrame) {
  ThreeFrames();
  QvxUtilFrameActivateByUniqueID(b);  // no need for the frame to be active
  QvxUtilFrameActivateByUniqueID(c);
  RunIdle();
  Choose(Leaf("B"), {"Show Only"});
  EXPECT_EQ(Rect(b), "1.0000 1.0000 3.0000 2.0000");
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(Shown(c));
  EXPECT_EQ(Order(), "A B C");
  EXPECT_EQ(qvx::ActiveFrame(), c);
  ExpectAuditClean();
  RunIdle();
  EXPECT_EQ(PrintTree(),
            "[~] All Frames {bold,expanded}\n"
            "  [ ] A\n"
            "  [x] B {selected}\n"
            "  [ ] C {bold}\n");
}

TEST_F(FrameCommandsTest, FitFrameFitsTheViewToThatFrameOnly) {
  ThreeFrames();
  qvx::MoveFrame(b, 6.0, 4.0);
  RunIdle();
  qvx::ClearTrace();
  Choose(Leaf("B"), {"Fit Frame to Workarea"});
  std::vector<std::string> picks;
  for (const qvx::TraceEntry& entry : qvx::Trace()) {
    if (entry.op == "PickAddFrameByUniqueID") picks.push_back(entry.args);
  }
  ASSERT_EQ(picks.size(), 1u);
  EXPECT_NE(picks[0].find(std::to_string(b)), std::string::npos) << picks[0];
  EXPECT_EQ(qvx::TraceCount("WorkViewFitSelectFrames"), 1);
  EXPECT_TRUE(qvx::PickedFrames().empty());
  EXPECT_EQ(Rect(b), "6.0000 4.0000 3.0000 2.0000") << "the frame does not move";
}

TEST_F(FrameCommandsTest, MaximizeAndRestore) {
  ThreeFrames();
  Choose(Leaf("B"), {"Maximize"});
  // The 800 x 600 work area less a one-pixel border, in paper units.
  const double x = QvxUtilConvertXPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0);
  const double y = QvxUtilConvertYPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0);
  const double w = QvxUtilConvertXDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 798.0);
  const double h = QvxUtilConvertYDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 598.0);
  const auto frame = qvx::FindFrame(b);
  ASSERT_TRUE(frame);
  EXPECT_DOUBLE_EQ(frame->x, x);
  EXPECT_DOUBLE_EQ(frame->y, y);
  EXPECT_DOUBLE_EQ(frame->width, w);
  EXPECT_DOUBLE_EQ(frame->height, h);
  EXPECT_EQ(qvx::ActiveFrame(), a);
  RunIdle();
  Choose(Leaf("B"), {"Restore"});
  EXPECT_EQ(Rect(b), "1.0000 1.0000 3.0000 2.0000");
  EXPECT_EQ(qvx::ActiveFrame(), a);
}

struct MoveCase {
  const char* name;
  GroupingMode mode;
  const char* selected;
  const char* command;
  const char* order;  // front to back afterwards
};

TEST_F(FrameCommandsTest, MoveUpAndMoveBackStepOverOtherGroups) {
  // A and C in one category, B in another.
  ThreeFrames("Odd", "Even", "Odd");
  const MoveCase cases[] = {
      {"C up in front of A", GroupingMode::Category, "C", "Move Up", "C A B"},
      {"A back behind C", GroupingMode::Category, "A", "Move Back", "B C A"},
      {"back frame, front one alike", GroupingMode::Category, "C", "Move Back", "A B C"},
      {"front frame up", GroupingMode::Category, "A", "Move Up", "A B C"},
      {"nothing of its group in front", GroupingMode::Category, "B", "Move Up", "A B C"},
      {"nothing of its group behind", GroupingMode::Category, "B", "Move Back", "A B C"},
      {"None: up swaps with the one in front", GroupingMode::None, "B", "Move Up", "B A C"},
      {"None: back swaps with the one behind", GroupingMode::None, "B", "Move Back", "A C B"},
      {"None: the front frame cannot move up", GroupingMode::None, "A", "Move Up", "A B C"},
      {"None: the back frame cannot move back", GroupingMode::None, "C", "Move Back", "A B C"},
      {"Plot Type: all alike, up", GroupingMode::PlotType, "C", "Move Up", "A C B"},
  };
  for (const MoveCase& k : cases) {
    SCOPED_TRACE(k.name);
    ResetOrder();
    if (tree.GetGroupingMode() != k.mode) tree.SetGroupingMode(k.mode);
    QvxUtilFrameActivateByUniqueID(b);
    RunIdle();
    Select(Leaf(k.selected));
    const std::string before = PrintTree();
    Choose(Leaf(k.selected), {k.command});
    EXPECT_EQ(Order(), k.order);
    EXPECT_EQ(qvx::ActiveFrame(), b) << "the active frame stays";
    EXPECT_TREE_UNCHANGED_UNTIL_IDLE(before);
    ExpectAuditClean();
  }
}

TEST_F(FrameCommandsTest, PopAndPushKeepTheActiveFrame) {
  ThreeFrames();
  const MoveCase cases[] = {
      {"pop the back frame", GroupingMode::None, "C", "Pop to Front", "C A B"},
      {"pop the front frame", GroupingMode::None, "A", "Pop to Front", "A B C"},
      {"push the front frame", GroupingMode::None, "A", "Push to Back", "B C A"},
      {"push the middle frame", GroupingMode::None, "B", "Push to Back", "A C B"},
  };
  for (const MoveCase& k : cases) {
    SCOPED_TRACE(k.name);
    ResetOrder();
    QvxUtilFrameActivateByUniqueID(b);
    RunIdle();
    Choose(Leaf(k.selected), {k.command});
    EXPECT_EQ(Order(), k.order);
    EXPECT_EQ(qvx::ActiveFrame(), b);
    ExpectAuditClean();
  }
  // The push runs inside one busy scope.
  ResetOrder();
  qvx::ClearTrace();
  Choose(Leaf("A"), {"Push to Back"});
  EXPECT_EQ(qvx::TraceCount("PleaseWait"), 2);
}

TEST_F(FrameCommandsTest, AHostFailureMidwayLeavesTheHostWhole) {
  ThreeFrames("Odd", "Even", "Odd");
  struct Case {
    const char* name;
    GroupingMode mode;
    const char* selected;
    const char* command;
    const char* op;  // the host operation that throws
    int after;       // calls of it that pass first
  };
  const Case cases[] = {
      {"label look-up during Move Up", GroupingMode::Category, "C", "Move Up",
       "AuxDataGetItemByName", 3},
      {"label look-up during Move Back", GroupingMode::Category, "A", "Move Back",
       "AuxDataGetItemByName", 3},
      {"reading the order during Move Up", GroupingMode::None, "C", "Move Up",
       "FrameLightweightPopNext", 1},
      {"the push itself", GroupingMode::None, "A", "Push to Back", "FramePushByUniqueID", 0},
      {"Show Only halfway", GroupingMode::None, "B", "Show Only", "FrameSetPosAndSize", 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ResetOrder();
    if (tree.GetGroupingMode() != k.mode) tree.SetGroupingMode(k.mode);
    QvxUtilFrameActivateByUniqueID(b);
    RunIdle();
    qvx::ClearTrace();
    qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, k.op, k.after);
    Choose(Leaf(k.selected), {k.command});
    qvx::ClearFaults();
    EXPECT_GT(qvx::TraceCount(k.op), k.after) << "the fault struck";
    EXPECT_EQ(Order(), "A B C") << "the drawing order is whole";
    EXPECT_EQ(qvx::ActiveFrame(), b);
    ExpectAuditClean();
  }
}

// The host keeps its last frame, or refuses a deletion for reasons of its
// own: after the user's yes a message says why the frame is still there.
TEST_F(FrameCommandsTest, ARefusedDeletionIsToldToTheUser) {
  a = AddFrame({.name = "A"});
  Start();
  responder.AnswerYes();
  Choose(Leaf("A"), {"Delete Frame"});
  EXPECT_EQ(Order(), "A");
  ASSERT_EQ(MessageBoxesShown(), 1);
  EXPECT_EQ(LastMessageBox(),
            "The last frame can't be deleted: a layout keeps at least one frame.");
  EXPECT_EQ(modal.Events().back().type & MB_TYPEMASK, static_cast<UINT>(MB_OK));

  b = AddFrame({.name = "B"});
  RunIdle();
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1);
  responder.AnswerYes();
  Choose(Leaf("B"), {"Delete Frame"});
  qvx::ClearFaults();
  EXPECT_EQ(Order(), "B A");
  EXPECT_EQ(LastMessageBox(), "The frame could not be deleted.");
  ExpectAuditClean();
}

// A command whose save the host refuses leaves the frame where it stood, with
// its old saved rectangle, and tells the user.
TEST_F(FrameCommandsTest, ARefusedSaveLeavesTheFrameAndTellsTheUser) {
  ThreeFrames();
  const struct {
    const char* command;
    int after;  // writes that pass before the refused one
    const char* message;
  } cases[] = {
      {"Hide Frame", 1, "The frame could not be hidden: its position could not be saved."},
      {"Maximize", 2, "The frame could not be maximized: its position could not be saved."},
      {"Maximize", 4, "The frame could not be maximized: its position could not be saved."},
      // Last: it hides A and C.
      {"Show Only", 4, "Some frames could not be hidden: their positions could not be saved."},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.command) + " after " + std::to_string(k.after));
    qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, k.after);
    const int boxes = MessageBoxesShown();
    Choose(Leaf("B"), {k.command});
    qvx::ClearFaults();
    ASSERT_EQ(MessageBoxesShown(), boxes + 1);
    EXPECT_EQ(LastMessageBox(), k.message);
    EXPECT_EQ(Rect(b), "1.0000 1.0000 3.0000 2.0000");
    EXPECT_NE(Aux(b, "FramePos.IsMaximized"), "TRUE");
    EXPECT_EQ(qvx::ActiveFrame(), a);
    ExpectAuditClean();
    RunIdle();
  }

  // Restore with its flag refused: still maximized, and the user is told.
  Choose(Leaf("B"), {"Maximize"});
  RunIdle();
  const std::string maximized = Rect(b);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, -1);
  Choose(Leaf("B"), {"Restore"});
  qvx::ClearFaults();
  EXPECT_EQ(LastMessageBox(),
            "The frame could not be restored: its maximized state could not be saved.");
  EXPECT_EQ(Rect(b), maximized);
  EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), "TRUE");
  ExpectAuditClean();
}

// Hiding a maximized frame ends its maximized state and moves it off the
// paper. Whichever of its writes the host refuses, the frame is either hidden
// and no longer maximized, or exactly as it was, maximized and shown, and the
// user is told; never half of it. The same for each command that hides it
// (Hide Frame, Hide Group, Show Only of another frame), and for a frame
// maximized by Maximize (its way back saved) or flagged in a layout file
// (none saved: hiding saves where it stands).
TEST_F(FrameCommandsTest, AMaximizedFrameIsHiddenWholeOrLeftAsItWas) {
  ThreeFrames();
  const struct {
    const char* what;
    std::vector<std::string> item;
    const char* command;
  } commands[] = {
      {"Hide Frame", {"All Frames", "B"}, "Hide Frame"},
      {"Hide Group", {"All Frames"}, "Hide Group"},
      {"Show Only of A", {"All Frames", "A"}, "Show Only"},
  };
  for (const bool bySaving : {true, false}) {
    for (const auto& k : commands) {
      for (int after = 0; after < 10; ++after) {
        SCOPED_TRACE(std::string(k.what) + (bySaving ? ", maximized" : ", flagged") +
                     ", the write after " + std::to_string(after) + " refused");
        for (const QvxUniqueID id : {a, b, c}) {
          qvx::MoveFrame(id, 1.0, 1.0);
          qvx::RemoveFrameAux(id, "FramePos.IsMaximized");
        }
        for (const char* item : {"FramePos.X", "FramePos.Y", "FramePos.Width", "FramePos.Height"}) {
          qvx::RemoveFrameAux(b, item);
        }
        RunIdle();
        if (bySaving) {
          Choose(Leaf("B"), {"Maximize"});
        } else {
          qvx::MoveFrame(b, 0.5, 0.5);
          qvx::SetFrameAux(b, {"FramePos.IsMaximized", "TRUE"});
        }
        RunIdle();
        const std::string maximized = Rect(b);
        const int boxes = MessageBoxesShown();
        qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, after);
        Choose(ItemAt(k.item), {k.command});
        qvx::ClearFaults();
        if (Shown(b)) {
          EXPECT_EQ(Rect(b), maximized);
          EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), "TRUE");
          EXPECT_EQ(MessageBoxesShown(), boxes + 1);
        } else {
          EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), "FALSE");
        }
        EXPECT_EQ(qvx::ActiveFrame(), a);
        ExpectAuditClean();
      }
    }
  }
}

// Show Only hides the other frames and leaves the one it shows as it is:
// maximized, it stays maximized.
TEST_F(FrameCommandsTest, ShowOnlyKeepsAMaximizedFrameMaximized) {
  ThreeFrames();
  Choose(Leaf("B"), {"Maximize"});
  RunIdle();
  const std::string maximized = Rect(b);
  Choose(Leaf("B"), {"Show Only"});
  EXPECT_EQ(Rect(b), maximized);
  EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), "TRUE");
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(Shown(c));
  EXPECT_EQ(MessageBoxesShown(), 0);
  RunIdle();
  Choose(Leaf("B"), {"Restore"});
  EXPECT_EQ(Rect(b), "1.0000 1.0000 3.0000 2.0000");
}

// A work area with no room for a maximized frame (two pixels or less across
// or down): nothing is written, and the user is told why.
TEST_F(FrameCommandsTest, MaximizeWithNoRoomInTheWorkAreaSaysSo) {
  ThreeFrames();
  ASSERT_TRUE(qvx::SetWorkAreaSize(2, 200));
  RunIdle();
  Choose(Leaf("B"), {"Maximize"});
  EXPECT_EQ(LastMessageBox(),
            "The frame could not be maximized: the work area has no room to show it.");
  EXPECT_EQ(Rect(b), "1.0000 1.0000 3.0000 2.0000");
  EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), "");
  EXPECT_EQ(Aux(b, "FramePos.X"), "");
  ExpectAuditClean();
}

TEST_F(FrameCommandsTest, AStaleLeafChangesNothing) {
  ThreeFrames();
  HTREEITEM stale = Leaf("B");
  qvx::DeleteFrame(b);  // the tree has not followed yet
  Pump();
  const char* commands[] = {"Hide Frame",   "Maximize", "Pop to Front", "Push to Back",
                            "Move Up",      "Move Back", "Fit Frame to Workarea"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    Choose(stale, {command});
    EXPECT_EQ(Order(), "A C");
    EXPECT_EQ(Rect(a), "1.0000 1.0000 3.0000 2.0000");
    EXPECT_EQ(Rect(c), "1.0000 1.0000 3.0000 2.0000");
    EXPECT_EQ(qvx::ActiveFrame(), a);
    ExpectAuditClean();
  }
  // Show Only still hides every other frame and then finds nothing to show.
  Choose(stale, {"Show Only"});
  EXPECT_FALSE(Shown(a));
  EXPECT_FALSE(Shown(c));
}

}  // namespace
