// The check tree on its own: parents follow children, toggles, the image list,
// and clicks and Space through real messages to a real tree-view.
#include "TreeFixture.h"

#include <functional>
#include <vector>

namespace {

// A check tree whose Populate fills what the test says.
class BareCheckTree : public CCheckTree {
 public:
  std::function<void(BareCheckTree&)> fill;
  int populateCalls = 0;
  bool Populate() override {
    ++populateCalls;
    if (fill) fill(*this);
    return true;
  }
  HTREEITEM Add(const char* text, int state, HTREEITEM parent = TVI_ROOT) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, state, state, 0, 0, 0,
                      parent, TVI_LAST);
  }
  int SelectedImage(HTREEITEM item) const {
    int image = 0, selected = 0;
    GetItemImage(item, image, selected);
    return selected;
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

  BareCheckTree bare;
};

struct ParentCase {
  std::vector<int> children;
  int parent;
};

TEST_F(CheckTreeTest, ParentStateFollowsItsChildren) {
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
      {{Unchecked}, Unchecked},
  };
  for (const ParentCase& c : cases) {
    bare.DeleteAllItems();
    const HTREEITEM root = bare.Add("root", Checked);
    for (int state : c.children) bare.Add("child", state, root);
    bare.RecomputeCheckStates(bare.GetRootItem());
    EXPECT_EQ(bare.GetCheckState(root), c.parent) << "children case " << &c - cases.data();
    EXPECT_EQ(bare.SelectedImage(root), c.parent);
  }
}

TEST_F(CheckTreeTest, GrandparentIsSettledAfterItsSubtree) {
  bare.DeleteAllItems();
  const HTREEITEM root = bare.Add("root", Unchecked);
  const HTREEITEM group = bare.Add("group", Unchecked, root);
  bare.Add("a", Checked, group);
  bare.Add("b", Checked, group);
  const HTREEITEM other = bare.Add("other", Checked, root);
  // A leaf's selected image follows its image.
  {
    TVITEMW item{};
    item.mask = TVIF_IMAGE;
    item.hItem = other;
    item.iImage = Unchecked;
    bare.SetItem(&item);
  }
  bare.RecomputeCheckStates(bare.GetRootItem());
  EXPECT_EQ(bare.GetCheckState(group), Checked);
  EXPECT_EQ(bare.SelectedImage(other), Unchecked);
  EXPECT_EQ(bare.GetCheckState(root), PartlyChecked);
}

TEST_F(CheckTreeTest, TogglingAParentSetsItsWholeSubtree) {
  bare.DeleteAllItems();
  const HTREEITEM root = bare.Add("root", Checked);
  const HTREEITEM a = bare.Add("a", Checked, root);
  const HTREEITEM b = bare.Add("b", Unchecked, root);
  bare.RecomputeCheckStates(bare.GetRootItem());
  ASSERT_EQ(bare.GetCheckState(root), PartlyChecked);

  bare.ToggleCheck(root);  // PartlyChecked -> Checked
  EXPECT_EQ(bare.GetCheckState(root), Checked);
  EXPECT_EQ(bare.GetCheckState(a), Checked);
  EXPECT_EQ(bare.GetCheckState(b), Checked);

  bare.ToggleCheck(root);  // Checked -> Unchecked
  EXPECT_EQ(bare.GetCheckState(root), Unchecked);
  EXPECT_EQ(bare.GetCheckState(a), Unchecked);
  EXPECT_EQ(bare.GetCheckState(b), Unchecked);

  bare.ToggleCheck(a);  // one child back: the parent is partly checked
  EXPECT_EQ(bare.GetCheckState(a), Checked);
  EXPECT_EQ(bare.GetCheckState(root), PartlyChecked);
}

TEST_F(CheckTreeTest, TogglingAnExcludedItemExcludesItsSubtree) {
  bare.DeleteAllItems();
  const HTREEITEM root = bare.Add("root", Checked);
  const HTREEITEM group = bare.Add("group", Excluded, root);
  const HTREEITEM leaf = bare.Add("leaf", Checked, group);
  bare.ToggleCheck(group);
  EXPECT_EQ(bare.GetCheckState(group), Excluded);
  EXPECT_EQ(bare.GetCheckState(leaf), Excluded);
  EXPECT_EQ(bare.GetCheckState(root), Excluded);
  bare.ToggleCheck(nullptr);  // nothing happens
  EXPECT_EQ(bare.GetCheckState(root), Excluded);
}

TEST_F(CheckTreeTest, NoItemHasCheckState255) { EXPECT_EQ(bare.GetCheckState(nullptr), 255); }

TEST_F(CheckTreeTest, SecondInitKeepsTheImageListAndPopulatesAgain) {
  bare.fill = [](BareCheckTree& t) {
    t.DeleteAllItems();
    const HTREEITEM root = t.Add("root", Checked);
    t.Add("a", Unchecked, root);
  };
  bare.InitCheckTree();
  const HIMAGELIST first = bare.GetImageList(TVSIL_NORMAL);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ImageList_GetImageCount(first), 4);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(first, &cx, &cy);
  EXPECT_EQ(cx, 16);
  EXPECT_EQ(cy, 16);
  EXPECT_EQ(bare.GetCheckState(bare.GetRootItem()), Unchecked) << "recomputed after Populate";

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
  bare.fill = [](BareCheckTree& t) {
    const HTREEITEM root = t.Add("root", Checked);
    t.Add("a", Checked, root);
    t.Add("b", Checked, root);
    t.Expand(root, TVE_EXPAND);
  };
  bare.InitCheckTree();
  const HTREEITEM root = bare.GetRootItem();
  const HTREEITEM a = bare.GetChildItem(root);
  bare.SelectItem(root);
  const CPoint icon = IconPoint(a);
  bare.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(icon.x, icon.y));
  bare.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(icon.x, icon.y));
  Pump();
  EXPECT_EQ(bare.GetCheckState(a), Unchecked);
  EXPECT_EQ(bare.GetCheckState(root), PartlyChecked);
  EXPECT_EQ(bare.GetSelectedItem(), root);
}

TEST_F(CheckTreeTest, ClickOnTheLabelSelectsWithoutToggling) {
  bare.fill = [](BareCheckTree& t) {
    const HTREEITEM root = t.Add("root", Checked);
    t.Add("a", Checked, root);
    t.Expand(root, TVE_EXPAND);
  };
  bare.InitCheckTree();
  const HTREEITEM a = bare.GetChildItem(bare.GetRootItem());
  RECT text{};
  bare.GetItemRect(a, &text, TRUE);
  const LPARAM at = MAKELPARAM((text.left + text.right) / 2, (text.top + text.bottom) / 2);
  // A posted button-up before the sent button-down makes a plain click.
  bare.PostMessage(WM_LBUTTONUP, 0, at);
  bare.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  Pump();
  EXPECT_EQ(bare.GetSelectedItem(), a);
  EXPECT_EQ(bare.GetCheckState(a), Checked);
}

TEST_F(CheckTreeTest, SpaceTogglesTheSelectedItemOnly) {
  bare.fill = [](BareCheckTree& t) {
    const HTREEITEM root = t.Add("root", Checked);
    t.Add("a", Checked, root);
    t.Add("b", Checked, root);
  };
  bare.InitCheckTree();
  const HTREEITEM root = bare.GetRootItem();
  const HTREEITEM b = bare.GetNextSiblingItem(bare.GetChildItem(root));
  bare.SendMessage(WM_KEYDOWN, VK_SPACE, 1);  // nothing selected yet
  EXPECT_EQ(bare.GetCheckState(root), Checked);

  bare.SelectItem(b);
  bare.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(bare.GetCheckState(b), Unchecked);
  EXPECT_EQ(bare.GetCheckState(root), PartlyChecked);
  bare.SendMessage(WM_KEYDOWN, VK_SPACE, 1 | (1 << 30));  // an auto-repeat toggles again
  EXPECT_EQ(bare.GetCheckState(b), Checked);
}

}  // namespace

namespace {

// Counts the item writes (TVM_SETITEMW) a tree window receives.
class ItemWriteCounter {
 public:
  explicit ItemWriteCounter(HWND tree) : m_tree(tree) {
    ::SetWindowSubclass(tree, &Proc, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~ItemWriteCounter() { ::RemoveWindowSubclass(m_tree, &Proc, 1); }
  int writes = 0;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR self) {
    if (message == TVM_SETITEMW) ++reinterpret_cast<ItemWriteCounter*>(self)->writes;
    return ::DefSubclassProc(window, message, wParam, lParam);
  }
  HWND m_tree;
};

}  // namespace

TEST_F(CheckTreeTest, SettlingWritesOnlyTheImagesThatChange) {
  HTREEITEM root = bare.Add("root", Checked);
  HTREEITEM group = bare.Add("group", Checked, root);
  HTREEITEM leaf = bare.Add("leaf", Checked, group);
  bare.Add("other", Checked, group);
  bare.Add("direct", Checked, root);
  ItemWriteCounter counter(bare.GetSafeHwnd());
  bare.RecomputeCheckStates(bare.GetRootItem());
  EXPECT_EQ(counter.writes, 0) << "a settled tree is only read";

  bare.SetItemImage(leaf, Unchecked, Unchecked);
  counter.writes = 0;
  bare.RecomputeCheckStates(bare.GetRootItem());
  // The group and the root become PartlyChecked; nothing else changes.
  EXPECT_EQ(counter.writes, 2);
  EXPECT_EQ(bare.GetCheckState(group), PartlyChecked);
  EXPECT_EQ(bare.GetCheckState(root), PartlyChecked);

  // A leaf whose selected image differs from its image is put right.
  bare.SetItemImage(leaf, Unchecked, Checked);
  counter.writes = 0;
  bare.RecomputeCheckStates(bare.GetRootItem());
  EXPECT_EQ(counter.writes, 1);
  EXPECT_EQ(bare.SelectedImage(leaf), Unchecked);
}
