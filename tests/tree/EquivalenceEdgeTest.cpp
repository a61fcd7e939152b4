// A refresh that sends only changes leaves the tree of a new build: long
// lists, bursts of changes, changes at the top of the view and at the
// selection, an empty layout (EquivalenceFixture.h).
#include "EquivalenceFixture.h"

namespace {

// Larger trees, so that changes move items well inside long sibling lists,
// and bursts of changes, some large enough for the tree to be built anew.
TEST_P(EquivalenceTest, LongListsAndBurstsOfChanges) {
  for (GroupingMode mode : {GroupingMode::None, GroupingMode::Category, GroupingMode::Dataset}) {
    for (SortMode sort : {SortByName, SortByFrameOrder}) {
      const unsigned seed = 101 + static_cast<unsigned>(mode) * 2 + static_cast<unsigned>(sort);
      MakeLayout(seed, 120);
      Configure(mode, sort);
      for (const int burst : {1, 6, 40}) {
        const std::string what = "mode " + std::to_string(int(mode)) + " sort " +
                                 std::to_string(int(sort)) + " burst " + std::to_string(burst);
        ActAsUser();
        ChangeAndCompare(what, [&] {
          for (int i = 0; i < burst; ++i) RandomChange();
        });
      }
    }
  }
}

// The changes that move the view: the top item deleted or moved into a
// collapsed group, the selected leaf moved to another group, a group emptied,
// the last frame but one deleted, every frame deleted and frames again.
TEST_P(EquivalenceTest, ChangesAtTheTopAndAtTheSelection) {
  for (GroupingMode mode : kModes) {
    const std::string where = "mode " + std::to_string(int(mode));
    MakeLayout(7 + static_cast<unsigned>(mode), 30);
    Configure(mode, SortByName);
    auto itemFrame = [&](HTREEITEM item) { return tree.Items().FramesBelow(item); };
    ActAsUser();
    ChangeAndCompare(where + " top deleted", [&] {
      for (const QvxUniqueID id : itemFrame(tree.GetFirstVisibleItem())) qvx::DeleteFrame(id);
    });
    ChangeAndCompare(where + " selection moved", [&] {
      const QvxUniqueID id = tree.Items().FrameOf(tree.GetSelectedItem()) != 0 ? tree.Items().FrameOf(tree.GetSelectedItem()) : AnyFrame();
      qvx::SetFramePlotType(id, QvxPlotType_Polar);
      qvx::SetFrameAux(id, {"Category", "Zulu"});
      qvx::SetFrameLinkGroup(id, 11);
      qvx::RenameFrame(id, "renamed selection");
    });
    ChangeAndCompare(where + " a group emptied", [&] {
      const HTREEITEM last = tree.GetRootItem() ? tree.GetChildItem(tree.GetRootItem()) : nullptr;
      for (const QvxUniqueID id : itemFrame(last)) qvx::DeleteFrame(id);
    });
    ChangeAndCompare(where + " all but one deleted", [&] {
      const std::vector<qvx::Frame> frames = qvx::Frames();
      ASSERT_FALSE(frames.empty());
      for (size_t i = 1; i < frames.size(); ++i) qvx::DeleteFrame(frames[i].id);
    });
    ChangeAndCompare(where + " frames again", [&] {
      for (int i = 0; i < 25; ++i) AddRandomFrame();
    });
    ActAsUser();
    ChangeAndCompare(where + " nothing", [] {});
  }
}

TEST_P(EquivalenceTest, AnEmptyLayoutAndItsFirstFrame) {
  for (GroupingMode mode : kModes) {
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
    Configure(mode, SortByFrameOrder);
    tree.SelectItem(tree.GetRootItem());
    ChangeAndCompare("empty", [] {});
    ChangeAndCompare("first frame", [] {
      qvx::Frame frame;
      frame.name = "first";
      frame.x = frame.y = 1;
      qvx::AddFrame(frame);
    });
    ChangeAndCompare("gone again", [] {
      qvx::NewLayout();
    });
  }
}

INSTANTIATE_TEST_SUITE_P(Trees, EquivalenceTest, kBothTrees, BothTreesName);

}  // namespace
