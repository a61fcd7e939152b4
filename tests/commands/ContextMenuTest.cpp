// Context menus of the frame tree, read from the real HMENU as it was tracked:
// which items a frame's and a group's menu offer, what is grayed and checked,
// where the menu opens, what becomes selected, and the grouping commands.
#include "CommandsFixture.h"

#include "resource.h"

#include <classlib/classlib.h>

#include <string>
#include <vector>

namespace {

// The quotes make this match a whole label: "Category" does not match the line of "Edit
// Category...". A grayed item and a submenu's title match too.
bool MenuHas(const std::string& menu, const std::string& text) {
  return menu.find("\"" + text + "\"") != std::string::npos;
}

int CountOf(const std::string& text, const std::string& what) {
  int count = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
  return count;
}

// Top-level items of the popup of a menu resource of this module.
int ResourceItemCount(UINT id) {
  CMenu menu;
  if (!menu.LoadMenu(id)) return -1;
  // The popup is the first entry of the loaded menu. A menu that does not load and one without a
  // popup both give -1, which no expected count equals.
  const CMenuHandle popup = menu.GetSubMenu(0);
  return popup.GetSafeHmenu() ? popup.GetMenuItemCount() : -1;
}

class ContextMenuTest : public ThreeFramesTest {
 protected:
  // The popup's top-level items of the last menu (separators included).
  int LastMenuTopLevelItems() const {
    // A submenu counts as one item here, whatever it holds, so "Group By" adds 1 and not 6.
    for (auto it = modal.Events().rbegin(); it != modal.Events().rend(); ++it) {
      if (it->kind == CScriptedModalService::Event::MenuShown) return static_cast<int>(it->menu.size());
    }
    return -1;
  }
};

TEST_F(ContextMenuTest, AShownFramesMenuOffersHideAndMaximize) {
  // Says how the coming menu is answered, so it must precede the right click; the menu's contents
  // are recorded even though it is dismissed.
  modal.CancelMenu();
  RightClick(Item({"All Frames", "Pressure"}));
  EXPECT_EQ(LastMenu(),
            "sub \"Group By\"\n"
            "  32801 \"None\" (checked)\n"
            "  32803 \"Dataset\"\n"
            "  32804 \"Plot Type\"\n"
            "  32805 \"Link Group\"\n"
            "  32811 \"Category\"\n"
            "---\n"
            "32788 \"Delete Frame\"\n"
            "---\n"
            "32791 \"Show Only\"\n"
            "32783 \"Hide Frame\"\n"
            "32792 \"Fit Frame to Workarea\"\n"
            "---\n"
            "32813 \"Maximize\"\n"
            "---\n"
            "32784 \"Pop to Front\"\n"
            "32785 \"Push to Back\"\n"
            "32786 \"Move Up\"\n"
            "32787 \"Move Back\"\n"
            "---\n"
            "32793 \"Edit Category...\"\n"
            "---\n"
            "32817 \"Can't Undo\" (grayed)\n"
            "32818 \"Can't Redo\" (grayed)\n");
  // Two of the resource's items are always taken out, and undo and redo
  // added after a separator.
  EXPECT_EQ(LastMenuTopLevelItems(), 19);
  // 18 in the resource, less the 2 taken out, plus a separator, undo and redo make the 19 above.
  EXPECT_EQ(ResourceItemCount(IDR_MENU_FRAME), 18);
}

TEST_F(ContextMenuTest, AFramesMenuOffersOnlyTheChangesThatApply) {
  struct Case {
    const char* frame;
    bool maximize;  // maximized through the menu first
    const char* offered;
    const char* notOffered;
  };
  // The order of the rows matters: Wing is never restored, so the rows that need it maximized come
  // last.
  const Case cases[] = {
      {"Pressure", false, "Hide Frame", "Show Frame"},
      {"Spectrum", false, "Show Frame", "Hide Frame"},
      {"Pressure", false, "Maximize", "Restore"},
      {"Wing", true, "Restore", "Maximize"},
      {"Wing", true, "Hide Frame", "Show Frame"},
  };
  bool maximized = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.frame) + " offers " + c.offered);
    // Maximizing happens once, for the first row that asks for it. By the second such row Wing's
    // menu offers "Restore" instead, and there would be no "Maximize" to choose.
    if (c.maximize && !maximized) {
      Choose(Item({"All Frames", c.frame}), {"Maximize"});
      RunIdle();
      maximized = true;
    }
    modal.CancelMenu();
    RightClick(Item({"All Frames", c.frame}));
    const std::string menu = LastMenu();
    EXPECT_TRUE(MenuHas(menu, c.offered)) << menu;
    EXPECT_FALSE(MenuHas(menu, c.notOffered)) << menu;
    // The total stays at 19 in every state, because one item of each pair, Show or Hide and
    // Maximize or Restore, is left out.
    EXPECT_EQ(LastMenuTopLevelItems(), 19);
    ExpectAuditClean();
  }
}

TEST_F(ContextMenuTest, TheRootsMenuGraysEditCategoryOnly) {
  modal.CancelMenu();
  RightClick(Item({"All Frames"}));
  // Unlike a frame's menu, this one offers Show Group and Hide Group together. Its "Group By"
  // items also have their own ids, 32806 for "None" where a frame's menu has 32801.
  EXPECT_EQ(LastMenu(),
            "sub \"Group By\"\n"
            "  32806 \"None\" (checked)\n"
            "  32808 \"Dataset\"\n"
            "  32809 \"Plot Type\"\n"
            "  32810 \"Link Group\"\n"
            "  32812 \"Category\"\n"
            "---\n"
            "32771 \"Delete Group\"\n"
            "---\n"
            "32794 \"Show Only\"\n"
            "32776 \"Show Group\"\n"
            "32777 \"Hide Group\"\n"
            "32795 \"Fit Shown Frames to Workarea\"\n"
            "---\n"
            "32816 \"Pop to Front\"\n"
            "32815 \"Push to Back\"\n"
            "---\n"
            "32796 \"Cascade Shown Frames\"\n"
            "32797 \"Tile Shown Frames Vertically\"\n"
            "32798 \"Tile Shown Frames Horizontally\"\n"
            "---\n"
            "32799 \"Edit Category...\" (grayed)\n"
            "---\n"
            "32817 \"Can't Undo\" (grayed)\n"
            "32818 \"Can't Redo\" (grayed)\n");
  // Nothing is taken out of this one: 17 plus a separator, undo and redo are the 20 top-level
  // lines above.
  EXPECT_EQ(ResourceItemCount(IDR_MENU_GROUP), 17);
}

TEST_F(ContextMenuTest, AGroupsMenuChecksTheModeAndEnablesEditCategoryInEveryMode) {
  struct Case {
    const char* mode;
    const char* group;
    const char* checked;
  };
  const Case cases[] = {
      {"Dataset", "No Dataset", "32808 \"Dataset\" (checked)"},
      {"Plot Type", "XY", "32809 \"Plot Type\" (checked)"},
      {"Link Group", "Link Group 1", "32810 \"Link Group\" (checked)"},
      {"Category", "Uncategorized", "32812 \"Category\" (checked)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // The mode is changed from the root's menu because the root is there in every mode, while the
    // groups differ. Each case starts from the mode the one before it left.
    Choose(Item({"All Frames"}), {"Group By", c.mode});
    RunIdle();
    HTREEITEM group = Item({"All Frames", c.group});
    ASSERT_NE(group, nullptr) << PrintTree();
    modal.CancelMenu();
    RightClick(group);
    const std::string menu = LastMenu();
    EXPECT_NE(menu.find(c.checked), std::string::npos) << menu;
    // Together with the line found above, a count of 1 proves that the mode of the case before has
    // lost its check mark.
    EXPECT_EQ(CountOf(menu, "(checked)"), 1) << menu;
    // The newline directly after the label is what proves the item enabled, since a grayed one
    // would have " (grayed)" in between.
    EXPECT_NE(menu.find("32799 \"Edit Category...\"\n"), std::string::npos) << "enabled:\n" << menu;
    EXPECT_EQ(CountOf(menu, "(grayed)"), 2) << "only Can't Undo and Can't Redo:\n" << menu;
  }
}

TEST_F(ContextMenuTest, AFramesMenuChecksTheCurrentModeOnly) {
  Choose(Item({"All Frames"}), {"Group By", "Link Group"});
  RunIdle();
  modal.CancelMenu();
  RightClick(Item({"All Frames", "Link Group 1", "Wing"}));
  const std::string menu = LastMenu();
  // A frame's menu uses 32805 for this mode and a group's menu 32810, so the check mark has to be
  // set for both sets of ids.
  EXPECT_NE(menu.find("32805 \"Link Group\" (checked)"), std::string::npos) << menu;
  EXPECT_EQ(CountOf(menu, "(checked)"), 1) << menu;
}

TEST_F(ContextMenuTest, ARightClickOnEmptySpaceOpensNothingAndKeepsTheSelection) {
  HTREEITEM wingItem = Item({"All Frames", "Wing"});
  // Wing is selected first so that there is a selection to lose.
  Select(wingItem);
  // No menu answer is armed: a menu would be a failure of the modal service.
  RightClickAt(BelowLastItem());
  EXPECT_EQ(MenusShown(), 0);
  EXPECT_EQ(tree.GetSelectedItem(), wingItem);
}

TEST_F(ContextMenuTest, ARightClickSelectsTheItemAndOpensItsMenuAtTheClick) {
  HTREEITEM wingItem = Item({"All Frames", "Wing"});
  HTREEITEM pressureItem = Item({"All Frames", "Pressure"});
  Select(wingItem);
  modal.CancelMenu();
  // The point is computed once, ahead of the click, so the same client position can be compared
  // with the popup's after conversion to screen coordinates.
  const CPoint click = TextPoint(pressureItem);
  RightClickAt(click);
  // Fatal on failure, as are the size checks in this test, because the first recorded position is
  // read below.
  ASSERT_EQ(MenusShown(), 1);
  EXPECT_TRUE(MenuHas(LastMenu(), "Delete Frame"));
  ASSERT_EQ(popups.positions.size(), 1u);
  EXPECT_EQ(popups.positions[0], ToScreen(click));
  // The owner is the window that receives the chosen WM_COMMAND, so it has to be the tree.
  EXPECT_EQ(popups.owners[0], tree.GetSafeHwnd());
  // Dismissed: the selection stays on the clicked item, and nothing else moved.
  EXPECT_EQ(tree.GetSelectedItem(), pressureItem);
  EXPECT_EQ(Order(), "Spectrum Pressure Wing");
  RunIdle();
  // The item is looked up again by its path, since the idle refresh may have changed the tree.
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "Pressure"}));
}

// The keyboard's request (Menu key, Shift+F10) opens the selected item's
// menu at the middle of its text, wherever the pointer rests; scrolled out of
// view, the item is brought into view first.
TEST_F(ContextMenuTest, TheKeyboardRequestOpensTheSelectedItemsMenuAtThatItem) {
  struct Case {
    const char* what;
    std::vector<std::string> selected;
    const char* menuHas;
  };
  const Case cases[] = {
      {"a frame", {"All Frames", "Wing"}, "Delete Frame"},
      {"the root", {"All Frames"}, "Delete Group"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HTREEITEM selected = ItemAt(c.selected);
    Select(selected);
    // The pointer rests over another item, or over none.
    for (const CPoint pointer :
         {ToScreen(TextPoint(Item({"All Frames", "Pressure"}))), ToScreen(BelowLastItem())}) {
      modal.CancelMenu();
      ContextKeyWithPointerAt(pointer);
      EXPECT_TRUE(MenuHas(LastMenu(), c.menuHas)) << LastMenu();
      EXPECT_EQ(tree.GetSelectedItem(), selected);
      // Read after the request, because working out the pointer's position or opening the menu may
      // have scrolled the tree.
      CRect text;
      ASSERT_TRUE(tree.GetItemRect(selected, &text, TRUE));
      ASSERT_FALSE(popups.positions.empty());
      // Positions pile up over the loops, four by the end, so the newest one belongs to this
      // request.
      EXPECT_EQ(popups.positions.back(), ToScreen(text.CenterPoint()));
    }
  }
}

TEST_F(ContextMenuTest, TheKeyboardRequestScrollsTheSelectedItemIntoView) {
  // With the root and the three frames this makes 44 rows. New frames go in front and the tree
  // lists front to back, so Wing ends up last.
  for (int i = 0; i < 40; ++i) AddFrame({.name = "Extra " + std::to_string(i)});
  RunIdle();
  const HTREEITEM wingItem = Item({"All Frames", "Wing"});
  Select(wingItem);
  // Selecting Wing may have scrolled it into view; putting the root at the top moves it out again.
  tree.SelectSetFirstVisible(tree.GetRootItem());
  CRect text;
  CRect client;
  tree.GetClientRect(&client);
  // Checks the starting point: Wing either has no rectangle at all or begins below the visible
  // area. Without this the test could pass with no scrolling done.
  ASSERT_TRUE(!tree.GetItemRect(wingItem, &text, TRUE) || text.top >= client.bottom) << "Wing is in view";
  modal.CancelMenu();
  // The pointer rests on the root, which is already in view, so TextPoint does not scroll the tree
  // here as it would for Wing.
  ContextKeyWithPointerAt(ToScreen(TextPoint(tree.GetRootItem())));
  ASSERT_EQ(MenusShown(), 1);
  EXPECT_TRUE(MenuHas(LastMenu(), "Delete Frame"));
  ASSERT_TRUE(tree.GetItemRect(wingItem, &text, TRUE));
  EXPECT_LE(text.bottom, client.bottom);
  EXPECT_EQ(popups.positions.back(), ToScreen(text.CenterPoint()));
}

TEST_F(ContextMenuTest, TheKeyboardRequestWithNothingSelectedOpensNothing) {
  Select(nullptr);
  ASSERT_EQ(tree.GetSelectedItem(), nullptr);
  // The pointer is over Wing on purpose: the request must not fall back to the item under it. No
  // menu answer is armed.
  ContextKeyWithPointerAt(ToScreen(TextPoint(Item({"All Frames", "Wing"}))));
  EXPECT_EQ(MenusShown(), 0);
  EXPECT_EQ(tree.GetSelectedItem(), nullptr);
}

TEST_F(ContextMenuTest, PlotTypeFromEitherMenuGroupsByPlotType) {
  const std::string byPlotType =
      "[~] All Frames {bold,expanded}\n"
      "  [x] 3D\n"
      "    [x] Wing\n"
      "  [~] XY {bold}\n"
      "    [ ] Spectrum {bold}\n"
      "    [x] Pressure\n";
  Choose(Item({"All Frames", "Wing"}), {"Group By", "Plot Type"});
  // Checked without RunIdle, so the mode has to change within the command itself.
  EXPECT_EQ(tree.GetGroupingMode(), GroupingMode::PlotType);
  EXPECT_EQ(owner.syncSortButtonsCalls, 1);
  // Wing was selected and is selected again, which opens its group.
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "3D", "Wing"}));
  // The expected text has no selected item and a closed 3D group, so both effects of reselecting
  // Wing are undone before comparing.
  tree.SelectItem(nullptr);
  tree.Expand(Item({"All Frames", "3D"}), TVE_COLLAPSE);
  EXPECT_EQ(PrintTree(), byPlotType);

  Choose(Item({"All Frames"}), {"Group By", "None"});
  EXPECT_EQ(tree.GetGroupingMode(), GroupingMode::None);
  Choose(Item({"All Frames"}), {"Group By", "Plot Type"});
  EXPECT_EQ(tree.GetGroupingMode(), GroupingMode::PlotType);
  // One call for each change of mode: Plot Type, None, and Plot Type again.
  EXPECT_EQ(owner.syncSortButtonsCalls, 3);
  // No group needs closing this time, because the root was the item clicked and no frame's
  // reselection opened one.
  tree.SelectItem(nullptr);
  EXPECT_EQ(PrintTree(), byPlotType);
}

TEST_F(ContextMenuTest, AGroupingChangeKeepsTheSelectedFrameSelected) {
  Choose(Item({"All Frames", "Pressure"}), {"Group By", "Plot Type"});
  // The same frame now sits one level deeper, under its plot type, so the selection has to follow
  // the frame and not the old path.
  EXPECT_EQ(tree.GetSelectedItem(), Item({"All Frames", "XY", "Pressure"}));
  EXPECT_EQ(Order(), "Spectrum Pressure Wing") << "no frame changed";
}

}  // namespace
