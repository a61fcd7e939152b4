// The check tree on its own: the rules every check tree follows, the image
// list, boxes drawn from the derived class's states, and clicks and Space
// through real messages to a real tree-view.
#include "TreeFixture.h"

#include <map>
#include <vector>

namespace {

// A check tree whose states are a map the test sets; toggles are recorded.
class BareCheckTree : public CCheckTree {
 public:
  int populateCalls = 0;
  std::map<HTREEITEM, int> states;
  std::vector<HTREEITEM> toggled;

  bool Populate() override {
    ++populateCalls;
    DeleteAllItems();
    states.clear();
    const HTREEITEM root = Add("root", Checked);
    Add("a", Checked, root);
    Add("b", Unchecked, root);
    Expand(root, TVE_EXPAND);
    return true;
  }
  int GetCheckState(HTREEITEM item) const override {
    const auto found = states.find(item);
    return found == states.end() ? kNoCheckState : found->second;
  }
  void ToggleCheck(HTREEITEM item) override {
    toggled.push_back(item);
    states[item] = ToggledState(states[item]);
  }
  HTREEITEM Add(const char* text, int state, HTREEITEM parent = TVI_ROOT) {
    const HTREEITEM item = InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text,
                                      kCheckFromState, kCheckFromState, 0, 0, 0, parent, TVI_LAST);
    states[item] = state;
    return item;
  }
};

class CheckTreeTest : public TreeFixture {
 protected:
  void SetUp() override {
    TreeFixture::SetUp();
    const RECT rect{270, 10, 270 + 100, 10 + 280};
    ASSERT_TRUE(bare.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                                TVS_LINESATROOT,
                            rect, &parent, 1001));
    bare.InitCheckTree();
    root = bare.GetRootItem();
    ASSERT_NE(root, nullptr);
    a = bare.GetChildItem(root);
    ASSERT_NE(a, nullptr);
    b = bare.GetNextSiblingItem(a);
    ASSERT_NE(b, nullptr);
  }
  void TearDown() override {
    bare.DestroyWindow();
    TreeFixture::TearDown();
  }

  // A point on the item's check image, found by hit-testing left of its text.
  CPoint IconPoint(HTREEITEM item) {
    RECT text{};
    bare.GetItemRect(item, &text, TRUE);
    const int y = (text.top + text.bottom) / 2;
    for (int x = text.left - 1; x >= 0; --x) {
      UINT flags = 0;
      if (bare.HitTest(CPoint(x, y), &flags) == item && (flags & TVHT_ONITEMICON) != 0) {
        return CPoint(x, y);
      }
    }
    ADD_FAILURE() << "no check image found";
    return CPoint(0, 0);
  }
  // The image and selected image the tree-view reports for the item.
  std::pair<int, int> Images(HTREEITEM item) {
    int image = -99, selected = -99;
    bare.GetItemImage(item, image, selected);
    return {image, selected};
  }

  BareCheckTree bare;
  HTREEITEM root = nullptr;
  HTREEITEM a = nullptr;
  HTREEITEM b = nullptr;
};

struct ParentCase {
  std::vector<int> children;
  int parent;
};

TEST(CheckTreeRules, AParentFollowsItsChildren) {
  const std::vector<ParentCase> cases = {
      {{Checked, Excluded, Checked}, Checked},
      {{Excluded, Unchecked}, Unchecked},
      {{Checked, PartlyChecked}, PartlyChecked},
      {{Excluded, Excluded}, Excluded},
      {{Checked, Checked}, Checked},
      {{Unchecked, Unchecked}, Unchecked},
      {{PartlyChecked, PartlyChecked}, PartlyChecked},
      {{Checked, Unchecked}, PartlyChecked},
      {{Excluded, Checked, Unchecked}, PartlyChecked},
      {{Checked, Unchecked, Checked}, PartlyChecked},
      {{Unchecked}, Unchecked},
  };
  for (const ParentCase& c : cases) {
    ParentState state;
    for (const int child : c.children) state.Add(child);
    EXPECT_EQ(state.Get(Checked), c.parent) << "children case " << &c - cases.data();
  }
  EXPECT_EQ(ParentState().Get(Checked), Checked) << "without children";
}

TEST(CheckTreeRules, AToggleChecksWhatIsNotCheckedAndUnchecksWhatIs) {
  EXPECT_EQ(ToggledState(Checked), Unchecked);
  EXPECT_EQ(ToggledState(PartlyChecked), Checked);
  EXPECT_EQ(ToggledState(Unchecked), Checked);
  EXPECT_EQ(ToggledState(Excluded), Excluded);
}

TEST_F(CheckTreeTest, TheBoxesAreTheDerivedClassesStates) {
  EXPECT_EQ(Images(a), std::make_pair(int(Checked), int(Checked)));
  EXPECT_EQ(Images(b), std::make_pair(int(Unchecked), int(Unchecked)));
  // No message to the item: the next request for its image gets the new state.
  bare.states[a] = PartlyChecked;
  EXPECT_EQ(Images(a), std::make_pair(int(PartlyChecked), int(PartlyChecked)));
}

TEST_F(CheckTreeTest, InitMakesTheImageListOnceAndPopulatesEachTime) {
  const HIMAGELIST first = bare.GetImageList(TVSIL_NORMAL);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(first), 4);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(first, &cx, &cy);
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  bare.InitCheckTree();
  EXPECT_EQ(bare.GetImageList(TVSIL_NORMAL), first);
  EXPECT_EQ(bare.populateCalls, 2);
}

TEST_F(CheckTreeTest, AnAttachedImageListStays) {
  HIMAGELIST own = ImageList_Create(16, 16, ILC_COLOR4, 1, 0);
  bare.SetImageList(own, TVSIL_NORMAL);
  bare.InitCheckTree();
  EXPECT_EQ(bare.GetImageList(TVSIL_NORMAL), own);
  bare.SetImageList(static_cast<HIMAGELIST>(nullptr), TVSIL_NORMAL);
  ImageList_Destroy(own);
}

TEST_F(CheckTreeTest, ClickOnTheCheckImageTogglesWithoutSelecting) {
  bare.SelectItem(root);
  const CPoint icon = IconPoint(a);
  bare.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(icon.x, icon.y));
  bare.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(icon.x, icon.y));
  Pump();
  EXPECT_EQ(bare.toggled, (std::vector<HTREEITEM>{a}));
  EXPECT_EQ(Images(a).first, Unchecked);
  EXPECT_EQ(bare.GetSelectedItem(), root);
}

TEST_F(CheckTreeTest, ClickOnTheLabelSelectsWithoutToggling) {
  RECT text{};
  bare.GetItemRect(a, &text, TRUE);
  const LPARAM at = MAKELPARAM((text.left + text.right) / 2, (text.top + text.bottom) / 2);
  // A posted button-up before the sent button-down makes a plain click.
  bare.PostMessage(WM_LBUTTONUP, 0, at);
  bare.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  Pump();
  EXPECT_EQ(bare.GetSelectedItem(), a);
  EXPECT_TRUE(bare.toggled.empty());
}

TEST_F(CheckTreeTest, SpaceTogglesTheSelectedItemOnly) {
  bare.SelectItem(nullptr);
  bare.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_TRUE(bare.toggled.empty()) << "nothing selected";

  bare.SelectItem(b);
  bare.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  bare.SendMessage(WM_KEYDOWN, VK_SPACE, 1 | (1 << 30));  // an auto-repeat toggles again
  EXPECT_EQ(bare.toggled, (std::vector<HTREEITEM>{b, b}));
  EXPECT_EQ(bare.states[b], Unchecked);
}

// The tree-view draws a drag image with the item's own image index, without
// asking for it: the image holds the box all the same, and the item is left
// drawing its box from its state.
TEST_F(CheckTreeTest, ADragImageCarriesTheBox) {
  auto pixels = [](CImageList* list) {
    std::vector<COLORREF> seen;
    IMAGEINFO info{};
    if (list == nullptr || !ImageList_GetImageInfo(list->GetSafeHandle(), 0, &info)) return seen;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    HBITMAP canvas = ::CreateCompatibleBitmap(screen, 16, 16);
    HGDIOBJ old = ::SelectObject(dc, canvas);
    ImageList_Draw(list->GetSafeHandle(), 0, dc, 0, 0, ILD_NORMAL);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) seen.push_back(::GetPixel(dc, x, y));
    }
    ::SelectObject(dc, old);
    ::DeleteObject(canvas);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return seen;
  };
  const std::vector<COLORREF> checked = pixels(bare.CreateDragImage(a).get());
  const std::vector<COLORREF> unchecked = pixels(bare.CreateDragImage(b).get());
  ASSERT_EQ(checked.size(), 256u);
  ASSERT_EQ(unchecked.size(), 256u);
  // The box's two-pixel black frame from column 2, and a mark inside only
  // when checked.
  EXPECT_EQ(checked[7 * 16 + 2], RGB(0, 0, 0));
  EXPECT_EQ(unchecked[7 * 16 + 2], RGB(0, 0, 0));
  EXPECT_NE(checked, unchecked);
  EXPECT_EQ(Images(a).first, Checked);
  bare.states[a] = Unchecked;
  EXPECT_EQ(Images(a).first, Unchecked) << "the item draws from its state again";
}

}  // namespace
