// The model of the frame tree on its own: the tree frames imply, the answers
// it gives about items, and check states that parents follow. No window.
#include "TreeModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds models from short frame lists and checks their order, look-ups and check states, mostly
// as printed text. This helper takes the identifier and name first and leaves label, visibility
// and order to defaults, while FrameEntry starts with the label. Items are numbered in printed
// order with the root at 0, so the tests address them by plain index. A change in the build order
// therefore shifts the numbers the tests expect.
FrameEntry Frame(QvxUniqueID id, std::string name, std::string label = {}, bool shown = true,
                 int32_t order = 0) {
  return FrameEntry{std::move(label), std::move(name), id, order, shown};
}

// The model as lines: indent by depth, the state, the text, and a leaf's frame.
std::string Print(const TreeModel& model) {
  std::string out;
  for (int32_t i = 0; i < model.Size(); ++i) {
    const TreeModel::Item& item = model[i];
    int depth = 0;
    // Counts the steps up to the root, whose parent is negative: the root gets depth 0, a leaf in
    // a group 2.
    for (int32_t p = item.parent; p >= 0; p = model[p].parent) ++depth;
    out += std::string(static_cast<size_t>(depth) * 2, ' ');
    // Any state but Checked and Unchecked prints as "[~]", Excluded included.
    out += item.check == Checked ? "[x] " : item.check == Unchecked ? "[ ] " : "[~] ";
    out += item.text;
    if (item.kind == ItemKind::Leaf) out += " #" + std::to_string(item.frame);
    out += '\n';
  }
  return out;
}

TEST(TreeModel, FramesWithoutALabelComeFirstThenGroupsByLabelAsBytes) {
  // The labels sort as "3D", "XY", "xy" because the bytes of '3', 'X' and 'x' rise in that order;
  // case also keeps the last two apart as groups.
  const TreeModel model = TreeModel::Build(
      {Frame(1, "b", "XY", true, 2), Frame(2, "free", "", false, 1), Frame(3, "a", "XY", true, 0),
       Frame(4, "w", "3D", true, 3), Frame(5, "low", "xy", true, 4)},
      true);
  EXPECT_EQ(Print(model),
            "[~] All Frames\n"
            "  [ ] free #2\n"
            "  [x] 3D\n"
            "    [x] w #4\n"
            "  [x] XY\n"
            "    [x] a #3\n"
            "    [x] b #1\n"
            "  [x] xy\n"
            "    [x] low #5\n");
  // Here name and order disagree: "b" has order 2 and "a" has 5, so "b" comes first only if the
  // order decides. Index 2 is the first leaf, after the root and G.
  const TreeModel byOrder = TreeModel::Build({Frame(1, "b", "G", true, 2), Frame(3, "a", "G", true, 5)}, false);
  EXPECT_EQ(byOrder[2].text, "b") << "front first";
}

TEST(TreeModel, TheRootAloneForNoFrames) {
  const TreeModel model = TreeModel::Build({}, true);
  EXPECT_EQ(Print(model), "[x] All Frames\n");
  EXPECT_TRUE(model.HasNoFrames());
  EXPECT_EQ(model.FramesBelow(0), std::vector<QvxUniqueID>{});
  // A model that was never built already holds its root, so index 0 is valid there too.
  EXPECT_EQ(TreeModel().Size(), 1);
}

TEST(TreeModel, AnswersAboutItems) {
  const TreeModel model = TreeModel::Build(
      {Frame(7, "solo"), Frame(8, "p", "G", false), Frame(9, "q", "G", true), Frame(10, "r", "H")},
      true);
  // All Frames, solo, G, p, q, H, r
  ASSERT_EQ(model.Size(), 7);
  EXPECT_EQ(model.FramesBelow(0), (std::vector<QvxUniqueID>{7, 8, 9, 10}));
  EXPECT_EQ(model.FramesBelow(2), (std::vector<QvxUniqueID>{8, 9}));
  // A leaf counts as below itself, so asking at q gives q's own frame.
  EXPECT_EQ(model.FramesBelow(4), (std::vector<QvxUniqueID>{9}));
  EXPECT_EQ(model.FirstFrameBelow(5), 10u);
  // An index of no item gives 0, the identifier that stands for no frame.
  EXPECT_EQ(model.FirstFrameBelow(-1), 0u);
  EXPECT_EQ(model.CountBelow(2).frames, 2);
  // p is hidden, so G holds two frames but shows one; the root likewise shows three of four.
  EXPECT_EQ(model.CountBelow(2).shown, 1);
  EXPECT_EQ(model.CountBelow(0).shown, 3);
  EXPECT_EQ(model.LeafOf(9), 4);
  EXPECT_EQ(model.LeafOf(99), -1);
  EXPECT_EQ(model.Find(ItemKind::Group, "H", 0), 5);
  EXPECT_EQ(model.Find(ItemKind::Leaf, "q", 9), 4);
  EXPECT_EQ(model.Find(ItemKind::Leaf, "renamed", 9), -1) << "a leaf is found by its name too";
  EXPECT_EQ(model.Find(ItemKind::Group, "q", 0), -1) << "of its own kind only";
  EXPECT_EQ(model.Find(ItemKind::Root, "anything", 0), 0);
  EXPECT_EQ(model.NextSibling(1), 2);
  // The leaves p and q at 3 and 4 are skipped, as they lie below G and not beside it.
  EXPECT_EQ(model.NextSibling(2), 5);
  EXPECT_EQ(model.NextSibling(5), -1);
  // q is the last in G: the search ends there and does not run on into H.
  EXPECT_EQ(model.NextSibling(4), -1);
  EXPECT_EQ(model[4].parent, 2);
}

TEST(TreeModel, ParentsFollowWhatChanges) {
  TreeModel model = TreeModel::Build(
      {Frame(1, "a", "G"), Frame(2, "b", "G"), Frame(3, "c", "H", false)}, true);
  // All Frames, G, a, b, H, c
  EXPECT_EQ(model[0].check, PartlyChecked);
  // One leaf changes, and its parents follow within the same call: H, whose only child is c,
  // becomes checked, and then the root.
  EXPECT_TRUE(model.SetLeafStates({{model.LeafOf(3), true}}));
  EXPECT_EQ(model[0].check, Checked);
  EXPECT_EQ(model[4].check, Checked);
  EXPECT_FALSE(model.SetLeafStates({{model.LeafOf(3), true}})) << "nothing changed";

  // Only G's subtree is switched off; H stays checked, which leaves the root partly checked.
  EXPECT_TRUE(model.SetSubtreeState(1, Unchecked));
  EXPECT_EQ(Print(model),
            "[~] All Frames\n"
            "  [ ] G\n"
            "    [ ] a #1\n"
            "    [ ] b #2\n"
            "  [x] H\n"
            "    [x] c #3\n");
  EXPECT_TRUE(model.SetSubtreeState(0, Checked));
  EXPECT_EQ(model.CountBelow(0).shown, 3);
  EXPECT_FALSE(model.SetSubtreeState(0, Checked));
  // b is already checked, so only a changes; that is enough for a true result, and G now holds two
  // different states.
  EXPECT_TRUE(model.SetLeafStates({{model.LeafOf(1), false}, {model.LeafOf(2), true}}));
  EXPECT_EQ(model[1].check, PartlyChecked);
  EXPECT_EQ(model[0].check, PartlyChecked);
}

TEST(TreeModel, AModelMovesWithItsIndex) {
  TreeModel model = TreeModel::Build({Frame(1, "a", "Group label long enough to leave the string")}, true);
  // Covers move construction, and the assignment below covers moving back into the emptied model.
  // Find must still reach the group at index 1 after each, so the look-up may not depend on where
  // the old object stood.
  TreeModel moved = std::move(model);
  EXPECT_EQ(moved.Find(ItemKind::Group, "Group label long enough to leave the string", 0), 1);
  model = std::move(moved);
  EXPECT_EQ(model.Find(ItemKind::Group, "Group label long enough to leave the string", 0), 1);
}

}  // namespace
