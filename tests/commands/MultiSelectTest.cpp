// Several items selected, through the real tree-view: Ctrl+click, Shift+click
// and Ctrl+A build the selection, plain clicks and keys end it; the tree
// reports every selected item as selected; the context menu and the commands
// act on every frame of it, in tree order, under one lock; a refresh keeps it
// by frame.
#include "CommandsFixture.h"

#include "resource.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Holds Ctrl in the thread's keyboard state while it lives.
class CtrlState {
 public:
  CtrlState() {
    ::GetKeyboardState(m_saved);
    BYTE state[256];
    std::copy(std::begin(m_saved), std::end(m_saved), state);
    state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    ::SetKeyboardState(state);
  }
  ~CtrlState() { ::SetKeyboardState(m_saved); }
  CtrlState(const CtrlState&) = delete;
  CtrlState& operator=(const CtrlState&) = delete;

 private:
  BYTE m_saved[256] = {};
};

class MultiSelectTest : public CommandsFixture {
 protected:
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

  void ClickWith(HTREEITEM item, WPARAM modifier) {
    const CPoint at = TextPoint(item);
    const LPARAM point = MAKELPARAM(at.x, at.y);
    if (modifier == MK_CONTROL) {
      const CtrlState ctrl;
      tree.PostMessage(WM_LBUTTONUP, modifier, point);
      tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | modifier, point);
      Pump();
      return;
    }
    tree.PostMessage(WM_LBUTTONUP, modifier, point);
    tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | modifier, point);
    Pump();
  }
  void CtrlClick(const char* frame) { ClickWith(Item({"All Frames", frame}), MK_CONTROL); }
  void ShiftClick(const char* frame) { ClickWith(Item({"All Frames", frame}), MK_SHIFT); }
  void CtrlA() {
    const CtrlState ctrl;
    Key('A');
  }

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
    EXPECT_TRUE(tree.IsSelected(tree.GetSelectedItem())) << step.what << ": the caret is one of the selected";
  }
  // The root's frames and the one frame, each once, in tree order.
  EXPECT_EQ(tree.GetSelectedFrameIds(), (std::vector<QvxUniqueID>{pressure, spectrum, map, wing}));
}

TEST_F(MultiSelectTest, ARangeTakesTheItemsOnLines) {
  tree.SetGroupingMode(GroupingMode::PlotType);
  Pump();
  // 2D {Map}, 3D {Wing} collapsed, XY {Pressure, Spectrum} collapsed.
  tree.Expand(Item({"All Frames", "XY"}), TVE_COLLAPSE);
  ClickAt(TextPoint(Item({"All Frames", "2D", "Map"})));
  ClickWith(Item({"All Frames", "XY"}), MK_SHIFT);
  EXPECT_EQ(SelectedTexts(), "Map, 3D, XY") << "the collapsed groups' frames are not on lines";
  EXPECT_EQ(tree.GetSelectedFrameIds(), (std::vector<QvxUniqueID>{map, wing, pressure, spectrum}))
      << "the group counts as its frames";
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
  EXPECT_FALSE(tree.HasSeveralSelected());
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

}  // namespace
