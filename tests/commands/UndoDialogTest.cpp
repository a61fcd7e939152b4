// Undo and redo in the real dialog: the menus' last two items, Ctrl+Z, Ctrl+Y
// and Ctrl+Shift+Z in the tree, the check boxes, and the name a drop is kept
// under.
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

class UndoDialogTest : public ThreeFramesTest {
 protected:
  std::string MenuOf(std::vector<std::string> path) {
    modal.CancelMenu();
    RightClick(ItemAt(path));
    return UndoItems(LastMenu());
  }
  // A drag as the mouse makes one: the press with the pointer already past
  // the drag distance, so the tree-view's own detection begins it, then a
  // move onto the target's text and the release there.
  void DragOnto(HTREEITEM from, HTREEITEM to) {
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    const CPoint down = TextPoint(from);
    const CPoint beyond(down.x + ::GetSystemMetrics(SM_CXDRAG) + 3, down.y);
    tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(beyond.x, beyond.y));
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
    ASSERT_NE(::ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the drag did not start";
    const CPoint at = TextPoint(to);
    tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    Pump();
  }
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

// A drop is kept as "Move", the drop of one frame and that of several
// selected together alike: undo puts every frame back in the order, redo
// drops them again.
TEST_F(UndoDialogTest, ADropIsUndoneAndRedoneAsMove) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> selected;  // several dragged together; none: one
    std::vector<std::string> dragged, target;
    const char* order;  // afterwards, front to back
  };
  const Case cases[] = {
      // Front to back, Spectrum Pressure Wing at the start.
      {"one frame", {}, {"All Frames", "Wing"}, {"All Frames", "Spectrum"}, "Spectrum Wing Pressure"},
      {"several frames", {{"All Frames", "Spectrum"}, {"All Frames", "Pressure"}},
       {"All Frames", "Spectrum"}, {"All Frames", "Wing"}, "Wing Spectrum Pressure"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string start = Order();
    if (!c.selected.empty()) {
      ClickAt(TextPoint(ItemAt(c.selected.front())));
      for (size_t i = 1; i < c.selected.size(); ++i) ClickWith(ItemAt(c.selected[i]), MK_CONTROL);
      ASSERT_TRUE(tree.Selection().HasSeveral());
    }
    DragOnto(ItemAt(c.dragged), ItemAt(c.target));
    RunIdle();
    const std::string dropped = Order();
    ASSERT_EQ(dropped, c.order) << "was " << start;
    EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Undo Move\"\n32818 \"Can't Redo\" (grayed)\n");
    Choose(ItemAt({"All Frames"}), {"Undo Move"});
    RunIdle();
    EXPECT_EQ(Order(), start);
    EXPECT_EQ(MenuOf({"All Frames", "Wing"}), "32817 \"Can't Undo\" (grayed)\n32818 \"Redo Move\"\n");
    Choose(ItemAt({"All Frames"}), {"Redo Move"});
    RunIdle();
    EXPECT_EQ(Order(), dropped);
    EXPECT_EQ(MenuOf({"All Frames"}), "32817 \"Undo Move\"\n32818 \"Can't Redo\" (grayed)\n");
    CtrlKey('Z');
    RunIdle();
    EXPECT_EQ(Order(), start) << "Ctrl+Z undoes the drop";
  }
  EXPECT_EQ(MessageBoxesShown(), 0);
  ExpectAuditClean();
}

}  // namespace
