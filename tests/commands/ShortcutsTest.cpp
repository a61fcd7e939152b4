// Keyboard and mouse shortcuts of the frame tree, through real key, character
// and mouse messages: the Shift+character table for frames and groups, what
// is swallowed, Shift+Delete, Space and clicks on the check images, and the
// double click.
#include "CommandsFixture.h"

#include <string>
#include <vector>

namespace {

struct CharCase {
  std::vector<std::string> selected;  // item path
  UINT character;
  bool shift;
  const char* order;   // front to back afterwards
  const char* hidden;  // names of the hidden frames afterwards
  int fits;            // view fits asked
  bool noCommand = false;  // swallowed: only the handler's own lock reaches the host
};

class ShortcutsTest : public CommandsFixture {
 protected:
  // Front to back A, B, C (plot type XY) and Q (3D); A active.
  void SetUp() override {
    CommandsFixture::SetUp();
    q = AddFrame({.name = "Q", .plotType = QvxPlotType_3D});
    c = AddFrame({.name = "C"});
    b = AddFrame({.name = "B"});
    a = AddFrame({.name = "A"});
    Start();
  }

  // From the first layout, the character typed on the selected item: the
  // drawing order, hidden frames and fits afterwards. Returns the item.
  HTREEITEM RunCharCase(const CharCase& k) {
    ResetLayout();
    HTREEITEM item = ItemAt(k.selected);
    Select(item);
    qvx::ClearTrace();
    Char(k.character, k.shift);
    EXPECT_EQ(Order(), k.order);
    EXPECT_EQ(Hidden(), k.hidden);
    EXPECT_EQ(Fits(), k.fits);
    if (k.noCommand) {
      EXPECT_EQ(qvx::TotalCalls(), 0) << "a character with no command reaches no host call";
    }
    return item;
  }

  // Every frame shown at its first place, the order A, B, C, Q, A active.
  void ResetLayout() {
    for (QvxUniqueID id : {q, c, b, a}) {
      qvx::MoveFrame(id, 1.0, 1.0);
      QvxUtilFramePopByUniqueID(id);
    }
    RunIdle();
    ASSERT_EQ(Order(), "A B C Q");
  }

  int Fits() const { return qvx::TraceCount("WorkViewFitSelectFrames"); }

  QvxUniqueID a = 0, b = 0, c = 0, q = 0;
};

TEST_F(ShortcutsTest, ShiftCharactersOnAFrame) {
  const CharCase cases[] = {
      {{"All Frames", "B"}, '+', true, "B A C Q", "", 0},
      {{"All Frames", "B"}, '=', true, "B A C Q", "", 0},
      {{"All Frames", "B"}, '-', true, "A C B Q", "", 0},
      {{"All Frames", "B"}, '_', true, "A C B Q", "", 0},
      {{"All Frames", "C"}, 'P', true, "C A B Q", "", 0},
      {{"All Frames", "A"}, 'B', true, "B C Q A", "", 0},
      {{"All Frames", "B"}, 'H', true, "A B C Q", "B", 0},
      {{"All Frames", "B"}, 'O', true, "A B C Q", "A C Q", 0},
      {{"All Frames", "B"}, 'F', true, "A B C Q", "", 1},
      // Caps Lock with Shift gives small letters, which are not in the table.
      {{"All Frames", "B"}, 'h', true, "A B C Q", "", 0, true},
      {{"All Frames", "B"}, 'p', true, "A B C Q", "", 0, true},
  };
  for (const CharCase& k : cases) {
    SCOPED_TRACE(std::string("Shift+") + static_cast<char>(k.character) + " on " + k.selected.back());
    HTREEITEM item = RunCharCase(k);
    EXPECT_EQ(qvx::ActiveFrame(), a);
    EXPECT_EQ(tree.GetSelectedItem(), item);
    ExpectAuditClean();
  }
}

TEST_F(ShortcutsTest, ShiftSShowsAHiddenFrame) {
  Choose(Item({"All Frames", "B"}), {"Hide Frame"});
  RunIdle();
  // Caps Lock on: Shift gives a small s, which is not in the table.
  Char('s', true);
  EXPECT_EQ(Hidden(), "B");
  Char('S', true);
  EXPECT_EQ(Hidden(), "");
  EXPECT_EQ(Rect(b), "1.0000 1.0000 3.0000 2.0000");
}

TEST_F(ShortcutsTest, ShiftCharactersOnAGroup) {
  tree.SetGroupingMode(GroupingMode::PlotType);
  RunIdle();
  tree.Expand(Item({"All Frames", "XY"}), TVE_EXPAND);
  const CharCase cases[] = {
      // No command for a group: swallowed; handed on, the tree's type-ahead
      // would select the visible "B".
      {{"All Frames", "XY"}, 'B', true, "A B C Q", "", 0, true},
      {{"All Frames", "XY"}, 'P', true, "A B C Q", "", 0, true},
      {{"All Frames", "XY"}, '+', true, "A B C Q", "", 0, true},
      {{"All Frames", "XY"}, '-', true, "A B C Q", "", 0, true},
      {{"All Frames", "XY"}, 'H', true, "A B C Q", "A B C", 0},
      {{"All Frames", "XY"}, 'O', true, "A B C Q", "Q", 0},
      {{"All Frames", "XY"}, 'F', true, "A B C Q", "", 1},
      {{"All Frames", "3D"}, 'H', true, "A B C Q", "Q", 0},
  };
  for (const CharCase& k : cases) {
    SCOPED_TRACE(std::string("Shift+") + static_cast<char>(k.character) + " on " + k.selected.back());
    HTREEITEM item = RunCharCase(k);
    EXPECT_EQ(tree.GetSelectedItem(), item) << "nothing moved the selection";
    ExpectAuditClean();
  }
}

TEST_F(ShortcutsTest, ShiftSOnAGroupShowsItsFrames) {
  tree.SetGroupingMode(GroupingMode::PlotType);
  RunIdle();
  Select(Item({"All Frames", "XY"}));
  Char('H', true);
  ASSERT_EQ(Hidden(), "A B C");
  Char('S', true);
  EXPECT_EQ(Hidden(), "");
}

TEST_F(ShortcutsTest, CharactersWithoutShiftGoToTheTree) {
  HTREEITEM bItem = Item({"All Frames", "B"});
  Select(bItem);
  // Shift+C is not in the table: swallowed, the selection stays.
  Char('C', true);
  EXPECT_EQ(tree.GetSelectedItem(), bItem);
  // Without Shift the tree's own type-ahead selects "C".
  Char('c', false);
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "C"}));
  EXPECT_EQ(Order(), "A B C Q");
  EXPECT_EQ(Hidden(), "");
}

TEST_F(ShortcutsTest, ShiftDeleteAsksTheQuestionOfTheSelectedItem) {
  struct Case {
    std::vector<std::string> item;
    const char* question;
  };
  tree.SetGroupingMode(GroupingMode::PlotType);
  RunIdle();
  const char* group = "Are you sure you want to delete all frames of this group?";
  const char* frame = "Are you sure you want to delete this frame?";
  const Case cases[] = {
      {{"All Frames"}, group},
      {{"All Frames", "XY"}, group},
      {{"All Frames", "3D"}, group},
      {{"All Frames", "XY", "B"}, frame},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.item.back());
    Select(ItemAt(k.item));
    responder.AnswerNo();
    Key(VK_DELETE, true);
    ASSERT_FALSE(HostRequests().empty()) << "no question";
    EXPECT_EQ(HostRequests().back(), std::string("message: ") + k.question + " -> no");
  }
  EXPECT_EQ(Order(), "A B C Q");

  Select(Item({"All Frames", "3D", "Q"}));
  responder.AnswerYes();
  Key(VK_DELETE, true);
  EXPECT_EQ(Order(), "A B C");
}

TEST_F(ShortcutsTest, DeleteWithoutShiftDeletesNothing) {
  Select(Item({"All Frames", "B"}));
  Key(VK_DELETE, false);  // a question would be unexpected: none is armed
  EXPECT_TRUE(responder.Requests().empty());
  EXPECT_EQ(Order(), "A B C Q");
}

TEST_F(ShortcutsTest, ShiftArrowsDoNotMoveTheSelection) {
  HTREEITEM bItem = Item({"All Frames", "B"});
  for (UINT key : {VK_DOWN, VK_UP, VK_HOME, VK_END}) {
    SCOPED_TRACE(key);
    Select(bItem);
    Key(key, true);
    EXPECT_EQ(tree.GetSelectedItem(), bItem);
  }
  // Without Shift the arrow is the tree's own.
  Key(VK_DOWN, false);
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "C"}));
}

TEST_F(ShortcutsTest, SpaceShowsOrHidesLikeAClickOnTheCheckImage) {
  Select(Item({"All Frames", "B"}));
  Key(VK_SPACE);
  EXPECT_EQ(Hidden(), "B");
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "B"})), Unchecked);
  RunIdle();
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "B"})), Unchecked) << "the refresh agrees";
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames"})), PartlyChecked);

  Select(Item({"All Frames"}));
  Key(VK_SPACE);  // PartlyChecked -> Checked: every frame shown
  EXPECT_EQ(Hidden(), "");
  RunIdle();
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames"})), Checked);

  Key(VK_SPACE);  // Checked -> Unchecked: every frame hidden
  EXPECT_EQ(Hidden(), "A B C Q");
}

TEST_F(ShortcutsTest, SpaceWithNothingSelectedDoesNothing) {
  tree.SelectItem(nullptr);
  Key(VK_SPACE);
  EXPECT_EQ(Hidden(), "");
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames"})), Checked);
  Char('H', true);
  EXPECT_EQ(Hidden(), "");
  Key(VK_DELETE, true);  // a question would be unexpected
  EXPECT_EQ(Order(), "A B C Q");
}

TEST_F(ShortcutsTest, AClickOnACheckImageShowsOrHides) {
  tree.SetGroupingMode(GroupingMode::PlotType);
  RunIdle();
  Select(Item({"All Frames", "3D"}));
  // A shown frame: unchecked and hidden, and it becomes the selection.
  ClickAt(IconPoint(Item({"All Frames", "XY", "B"})));
  EXPECT_EQ(Hidden(), "B");
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "XY", "B"}));
  RunIdle();
  ASSERT_EQ(tree.GetCheckState(Item({"All Frames", "XY"})), PartlyChecked);

  // A partly checked group: checked, and every frame of it shown.
  ClickAt(IconPoint(Item({"All Frames", "XY"})));
  EXPECT_EQ(Hidden(), "");
  RunIdle();
  EXPECT_EQ(tree.GetCheckState(Item({"All Frames", "XY"})), Checked);

  // A checked group: every frame of it hidden, the other group untouched.
  ClickAt(IconPoint(Item({"All Frames", "XY"})));
  EXPECT_EQ(Hidden(), "A B C");
  ExpectAuditClean();
}

TEST_F(ShortcutsTest, AClickOnTheTextOnlySelects) {
  HTREEITEM bItem = Item({"All Frames", "B"});
  qvx::ClearTrace();
  ClickAt(TextPoint(bItem));
  EXPECT_EQ(tree.GetSelectedItem(), bItem);
  EXPECT_EQ(tree.GetCheckState(bItem), Checked);
  EXPECT_EQ(qvx::TraceCount("FrameSetPosAndSize"), 0);
  EXPECT_EQ(qvx::TraceCount("LockStart"), 0) << "no command ran";
}

TEST_F(ShortcutsTest, AClickBelowTheLastItemDoesNothing) {
  HTREEITEM bItem = Item({"All Frames", "B"});
  Select(bItem);
  qvx::ClearTrace();
  const CPoint below = BelowLastItem();
  // The button-down alone: it must not reach the host nor the control's own
  // click handling (which would take the capture to track the button).
  tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(below.x, below.y));
  EXPECT_EQ(qvx::TotalCalls(), 0);
  EXPECT_NE(::GetCapture(), tree.GetSafeHwnd());
  EXPECT_EQ(tree.GetSelectedItem(), bItem);
  ClickAt(below);
  EXPECT_EQ(tree.GetSelectedItem(), bItem);
  EXPECT_EQ(Order(), "A B C Q");
  EXPECT_EQ(Hidden(), "");
}

TEST_F(ShortcutsTest, ADoubleClickOnAHiddenFrameActivatesItWithoutShowingIt) {
  Choose(Item({"All Frames", "C"}), {"Hide Frame"});
  RunIdle();
  ASSERT_EQ(qvx::ActiveFrame(), a);
  DoubleClickAt(TextPoint(Item({"All Frames", "C"})));
  EXPECT_EQ(qvx::ActiveFrame(), c);
  EXPECT_EQ(Hidden(), "C");
  EXPECT_EQ(Order(), "A B C Q");
  RunIdle();
  EXPECT_EQ(PrintTree(),
            "[~] All Frames {bold,expanded}\n"
            "  [x] A\n"
            "  [x] B\n"
            "  [ ] C {bold,selected}\n"
            "  [x] Q\n");
}

TEST_F(ShortcutsTest, ADoubleClickOnAGroupShowsIt) {
  tree.SetGroupingMode(GroupingMode::PlotType);
  RunIdle();
  Select(Item({"All Frames", "XY"}));
  Char('H', true);
  RunIdle();
  ASSERT_EQ(Hidden(), "A B C");
  DoubleClickAt(TextPoint(Item({"All Frames", "XY"})));
  EXPECT_EQ(Hidden(), "");
  EXPECT_EQ(qvx::ActiveFrame(), a);
}

TEST_F(ShortcutsTest, EscapeDuringADragCancelsItAndNothingElse) {
  const CPoint from = TextPoint(Item({"All Frames", "B"}));
  const LPARAM at = MAKELPARAM(from.x, from.y);
  const LPARAM away = MAKELPARAM(from.x + 30, from.y + 30);
  // A posted move beyond the drag distance before the sent button-down makes
  // the tree-view begin a drag.
  tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, away);
  tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  Pump();
  ASSERT_EQ(::GetCapture(), tree.GetSafeHwnd()) << "no drag began";
  qvx::ClearTrace();
  Key(VK_ESCAPE);
  EXPECT_NE(::GetCapture(), tree.GetSafeHwnd());
  EXPECT_EQ(qvx::TraceCount("LockStart"), 0);
  // The drag is over: a button-up drops nothing.
  tree.SendMessage(WM_LBUTTONUP, 0, away);
  Pump();
  EXPECT_EQ(Order(), "A B C Q");
  EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
}

// The second press of a double click on a check image is a second click on
// it: the mark and the frames end as two clicks leave them, and the item's
// double-click command (activate a frame, show a group) does not run as well.
TEST_F(ShortcutsTest, ADoubleClickOnACheckImageIsASecondClick) {
  struct Case {
    const char* what;
    std::vector<std::string> item;
  };
  const Case cases[] = {
      {"a frame", {"All Frames", "B"}},
      {"the root", {"All Frames"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLayout();
    ASSERT_EQ(qvx::ActiveFrame(), a);
    const HTREEITEM item = ItemAt(c.item);
    ASSERT_EQ(tree.GetCheckState(item), Checked);
    DoubleClickAt(IconPoint(item));
    // No refresh yet: the marks are the clicks' own.
    EXPECT_EQ(tree.GetCheckState(item), Checked);
    EXPECT_EQ(Hidden(), "");
    EXPECT_EQ(qvx::ActiveFrame(), a) << "the double-click command ran";
    RunIdle();
    EXPECT_EQ(tree.GetCheckState(ItemAt(c.item)), Checked);
  }
}

// Show cannot bring back a frame the user moved off the paper when it has no
// saved rectangle: after the click (or Space) its mark says it is hidden.
TEST_F(ShortcutsTest, AfterAClickOrSpaceTheMarkShowsTheFramesTrueState) {
  struct Case {
    const char* what;
    bool space;
  };
  for (const Case& c : {Case{"click", false}, Case{"Space", true}}) {
    SCOPED_TRACE(c.what);
    ResetLayout();
    ASSERT_TRUE(qvx::MoveFrame(b, -40.0, -40.0));
    RunIdle();
    const HTREEITEM bItem = Item({"All Frames", "B"});
    ASSERT_EQ(tree.GetCheckState(bItem), Unchecked);
    if (c.space) {
      Select(bItem);
      Key(VK_SPACE);
    } else {
      ClickAt(IconPoint(bItem));
    }
    ASSERT_EQ(Hidden(), "B") << "Show brought the frame back after all";
    EXPECT_EQ(tree.GetCheckState(bItem), Unchecked);
    EXPECT_EQ(tree.GetCheckState(tree.GetRootItem()), PartlyChecked);
  }
}

// A group's frames that Show cannot bring back keep their marks unchecked,
// the others are checked; one walk reads them all.
TEST_F(ShortcutsTest, AfterAGroupClickEveryMarkShowsItsFrame) {
  ASSERT_TRUE(qvx::MoveFrame(b, -40.0, -40.0));
  Select(Item({"All Frames", "C"}));
  Char('H', true);
  RunIdle();
  ASSERT_EQ(Hidden(), "B C");
  const HTREEITEM root = tree.GetRootItem();
  ASSERT_EQ(tree.GetCheckState(root), PartlyChecked);
  ClickAt(IconPoint(root));
  EXPECT_EQ(Hidden(), "B");
  EXPECT_EQ(PrintTree(),
            "[~] All Frames {bold,expanded,selected}\n"
            "  [x] A {bold}\n"
            "  [ ] B\n"
            "  [x] C\n"
            "  [x] Q\n");
}

// In a layout without frames the root is still the group of all frames: the
// group menu with its "Edit Category..." grayed, and group behaviour for
// clicks, characters and double clicks, none of which reaches a frame.
class EmptyLayoutTest : public CommandsFixture {
 protected:
  void SetUp() override {
    CommandsFixture::SetUp();
    Start();
  }
};

TEST_F(EmptyLayoutTest, TheRootGetsTheGroupMenu) {
  modal.CancelMenu();
  RightClick(tree.GetRootItem());
  ASSERT_EQ(MenusShown(), 1);
  const std::string menu = LastMenu();
  EXPECT_NE(menu.find("\"Delete Group\""), std::string::npos) << menu;
  EXPECT_EQ(menu.find("\"Delete Frame\""), std::string::npos) << menu;
  EXPECT_NE(menu.find("32799 \"Edit Category...\" (grayed)"), std::string::npos) << menu;
}

TEST_F(EmptyLayoutTest, TheRootBehavesAsAGroup) {
  const HTREEITEM root = tree.GetRootItem();
  ASSERT_EQ(tree.GetCheckState(root), Checked);
  ClickAt(IconPoint(root));
  EXPECT_EQ(tree.GetCheckState(root), Checked) << "an empty group has nothing hidden";
  ClickAt(IconPoint(root));
  EXPECT_EQ(tree.GetCheckState(root), Checked);
  Select(root);
  for (UINT ch : {'S', 'H', 'O', 'F'}) Char(ch, true);
  DoubleClickAt(TextPoint(root));
  Key(VK_SPACE);
  EXPECT_EQ(tree.GetCheckState(root), Checked);
  EXPECT_EQ(MessageBoxesShown(), 0);
  EXPECT_TRUE(qvx::Frames().empty());
  ExpectAuditClean();
}

}  // namespace
