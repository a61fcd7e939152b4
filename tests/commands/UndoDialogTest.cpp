// Undo and redo in the real dialog: the menus' last two items, Ctrl+Z, Ctrl+Y
// and Ctrl+Shift+Z in the tree, and the check boxes, a drop's history name.
#include "CommandsFixture.h"

#include "History.h"

#include <classlib/classlib.h>

#include <string>
#include <vector>

namespace {

// The menu's last two lines: the undo and redo items as "print menu" shows them.
std::string UndoItems(const std::string& menu) {
  const size_t separator = menu.rfind("---\n");
  return separator == std::string::npos ? menu : menu.substr(separator + 4);
}

class UndoDialogTest : public CommandsFixture {
 protected:
  void SetUp() override {
    CommandsFixture::SetUp();
    wing = AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
    pressure = AddFrame({.name = "Pressure"});
    spectrum = AddFrame({.name = "Spectrum", .hidden = true});
    Start();
  }

  std::string MenuOf(std::vector<std::string> path) {
    modal.CancelMenu();
    RightClick(ItemAt(path));
    return UndoItems(LastMenu());
  }
  // Ctrl (and Shift) held through the thread's keyboard state.
  void CtrlKey(UINT key, bool shift = false) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key(key, shift);
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
    ::SetKeyboardState(keys);
  }

  QvxUniqueID wing = 0, pressure = 0, spectrum = 0;
};

// Each command's menu text names the item, without its "...".
TEST_F(UndoDialogTest, TheMenusNameTheCommandToUndoAndRedo) {
  EXPECT_EQ(MenuOf({"All Frames", "Wing"}),
            "32817 \"Can't Undo\" (grayed)\n32818 \"Can't Redo\" (grayed)\n");
  struct Case {
    std::vector<std::string> item;
    std::vector<std::string> command;
    const char* undo;
  };
  const Case cases[] = {
      {{"All Frames"}, {"Cascade Shown Frames"}, "Undo Cascade Shown Frames"},
      {{"All Frames", "Pressure"}, {"Show Only"}, "Undo Show Only"},
      {{"All Frames", "Wing"}, {"Show Frame"}, "Undo Show Frame"},
      {{"All Frames", "Wing"}, {"Hide Frame"}, "Undo Hide Frame"},
      {{"All Frames", "Pressure"}, {"Maximize"}, "Undo Maximize"},
      {{"All Frames", "Pressure"}, {"Pop to Front"}, "Undo Pop to Front"},
      {{"All Frames", "Spectrum"}, {"Move Up"}, "Undo Move Up"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.undo);
    Choose(ItemAt(c.item), c.command);
    RunIdle();
    EXPECT_EQ(MenuOf({"All Frames"}),
              "32817 \"" + std::string(c.undo) + "\"\n32818 \"Can't Redo\" (grayed)\n");
  }
  // Fit moves only the view: nothing new to undo.
  Choose(ItemAt({"All Frames"}), {"Fit Shown Frames to Workarea"});
  EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Undo Move Up\"\n32818 \"Can't Redo\" (grayed)\n");
  ExpectAuditClean();
}

// Undo by the menu item, redo by its item, and the keys, through the host.
TEST_F(UndoDialogTest, UndoAndRedoFromTheMenuAndTheKeys) {
  const std::string start = Rect(pressure);
  Choose(Item({"All Frames", "Pressure"}), {"Hide Frame"});
  RunIdle();
  ASSERT_FALSE(Shown(pressure));
  Choose(Item({"All Frames", "Pressure"}), {"Undo Hide Frame"});
  RunIdle();
  EXPECT_TRUE(Shown(pressure));
  EXPECT_EQ(Rect(pressure), start);
  EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Can't Undo\" (grayed)\n32818 \"Redo Hide Frame\"\n");
  Choose(Item({"All Frames", "Pressure"}), {"Redo Hide Frame"});
  RunIdle();
  EXPECT_FALSE(Shown(pressure));

  Select(Item({"All Frames", "Wing"}));
  CtrlKey('Z');
  RunIdle();
  EXPECT_TRUE(Shown(pressure)) << "Ctrl+Z undoes";
  CtrlKey('Y');
  RunIdle();
  EXPECT_FALSE(Shown(pressure)) << "Ctrl+Y redoes";
  CtrlKey('Z');
  CtrlKey('Z', true);
  RunIdle();
  EXPECT_FALSE(Shown(pressure)) << "Ctrl+Shift+Z redoes";
  EXPECT_EQ(MessageBoxesShown(), 0);
  ExpectAuditClean();
}

// A click on a check box and Space are kept as Hide and Show.
TEST_F(UndoDialogTest, CheckClicksAndSpaceAreUndone) {
  const std::string start = Rect(pressure);
  ClickAt(IconPoint(Item({"All Frames", "Pressure"})));
  RunIdle();
  ASSERT_FALSE(Shown(pressure));
  EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Undo Hide Frame\"\n32818 \"Can't Redo\" (grayed)\n");
  Select(Item({"All Frames", "Pressure"}));
  Key(VK_SPACE);
  RunIdle();
  ASSERT_TRUE(Shown(pressure));
  EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Undo Show Frame\"\n32818 \"Can't Redo\" (grayed)\n");
  CtrlKey('Z');
  RunIdle();
  EXPECT_FALSE(Shown(pressure));
  CtrlKey('Z');
  RunIdle();
  EXPECT_TRUE(Shown(pressure));
  EXPECT_EQ(Rect(pressure), start);
  EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Can't Undo\" (grayed)\n32818 \"Redo Hide Frame\"\n");
  ExpectAuditClean();
}

// Delete is not kept and forgets nothing; undoing a command whose frame was
// deleted since says so.
TEST_F(UndoDialogTest, DeleteIsNotUndoneAndAFrameGoneIsTold) {
  Choose(Item({"All Frames"}), {"Hide Group"});
  RunIdle();
  responder.AnswerYes();
  Choose(Item({"All Frames", "Wing"}), {"Delete Frame"});
  RunIdle();
  EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Undo Hide Group\"\n32818 \"Can't Redo\" (grayed)\n");
  Choose(Item({"All Frames"}), {"Undo Hide Group"});
  EXPECT_EQ(LastMessageBox(), "Some frames could not be restored: they no longer exist.");
  EXPECT_TRUE(Shown(pressure));
}

}  // namespace
