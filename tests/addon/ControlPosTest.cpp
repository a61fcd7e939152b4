// CControlPos over a plain parent window: anchors, clamping at the base size,
// and the registrations it refuses.
#include "ControlPos.h"

#include <gtest/gtest.h>

namespace {

int Width(const RECT& r) { return r.right - r.left; }

// The expected numbers below follow from this layout: a client area of 300 by 200, the button
// spanning 200 to 260 across and 10 to 30 down, and the tree 10 to 190 across and 40 to 180 down.
// Both children are BUTTON windows; only their position matters here.
class ControlPosTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A plain pop-up without a sizing border, so the system puts no minimum on it.
    parentWindow = ::CreateWindowExW(0, L"STATIC", L"parent", WS_POPUP | WS_VISIBLE, 10, 10, 300,
                                     200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(parentWindow, nullptr);
    parent = CWnd::FromHandle(parentWindow);
    button = Child(101, 200, 10, 60, 20);
    tree = Child(102, 10, 40, 180, 140);
  }
  void TearDown() override { ::DestroyWindow(parentWindow); }

  // For a child window the menu argument carries the control id, by which the tests register 101
  // and 102.
  HWND Child(int id, int x, int y, int cx, int cy) {
    return ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD | WS_VISIBLE, x, y, cx, cy, parentWindow,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  }
  // Changes the client size by (dx, dy) from the start.
  void ResizeBy(int dx, int dy) {
    ::SetWindowPos(parentWindow, nullptr, 0, 0, 300 + dx, 200 + dy, SWP_NOMOVE | SWP_NOZORDER);
  }
  RECT Rect(HWND control) {
    RECT rect = {};
    ::GetWindowRect(control, &rect);
    ::MapWindowPoints(nullptr, parentWindow, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }

  HWND parentWindow = nullptr;
  CWnd* parent = nullptr;
  HWND button = nullptr;
  HWND tree = nullptr;
};

TEST_F(ControlPosTest, AnchorsFollowTheRightAndBottomEdges) {
  CControlPos pos;
  pos.SetParent(parent);
  ASSERT_TRUE(pos.AddControl(101, CControlPos::AnchorMoveX));
  ASSERT_TRUE(pos.AddControl(102, CControlPos::AnchorSizeX));
  // Control 102 is registered twice with different anchors, and both must take effect: its right
  // edge follows the width and its bottom the height.
  ASSERT_TRUE(pos.AddControl(102, CControlPos::AnchorSizeY));

  ResizeBy(30, 0);
  pos.Relayout();
  EXPECT_EQ(Rect(button).left, 230);
  EXPECT_EQ(Width(Rect(button)), 60);
  EXPECT_EQ(Rect(tree).left, 10);
  EXPECT_EQ(Rect(tree).right, 220);
  EXPECT_EQ(Rect(tree).bottom, 180);

  // ResizeBy counts from the starting size, so this is 330 by 220 and the width has not changed
  // since the last layout.
  ResizeBy(30, 20);
  pos.Relayout();
  EXPECT_EQ(Rect(tree).bottom, 200);
  EXPECT_EQ(Rect(button).top, 10) << "moving in X only";
  EXPECT_EQ(Rect(button).left, 230);

  // Below the base size the controls stand as at the base: back by 30, not 40.
  ResizeBy(-10, 0);
  pos.Relayout();
  EXPECT_EQ(Rect(button).left, 200);
  EXPECT_EQ(Rect(tree).right, 190);
  EXPECT_EQ(Rect(tree).bottom, 180);

  // Any path that ends at one size ends at one layout.
  ResizeBy(25, 15);
  // The step below the base leaves no remainder: 200 + 25 is 225 and 180 + 15 is 195.
  pos.Relayout();
  EXPECT_EQ(Rect(button).left, 225);
  EXPECT_EQ(Rect(tree).bottom, 195);
}

// The top moves from 10 to 20, while the bottom takes both the move and the growth, 30 + 10 + 10 =
// 50, so the height goes from 20 to 30.
TEST_F(ControlPosTest, MoveAndSizeInOneDirectionAddUp) {
  CControlPos pos;
  pos.SetParent(parent);
  ASSERT_TRUE(pos.AddControl(CWnd::FromHandle(button),
                             CControlPos::AnchorMoveY | CControlPos::AnchorSizeY));
  ResizeBy(0, 10);
  pos.Relayout();
  EXPECT_EQ(Rect(button).top, 20);
  EXPECT_EQ(Rect(button).bottom, 50) << "the bottom edge moves by twice the change";
}

TEST_F(ControlPosTest, RefusedRegistrationsAddNothing) {
  CControlPos pos;
  EXPECT_FALSE(pos.AddControl(101, CControlPos::AnchorMoveX)) << "before SetParent";
  EXPECT_FALSE(pos.AddControl(CWnd::FromHandle(button), CControlPos::AnchorMoveX));
  pos.SetParent(parent);
  EXPECT_FALSE(pos.AddControl(4242, CControlPos::AnchorMoveX)) << "no such control";
  EXPECT_FALSE(pos.AddControl(static_cast<CWnd*>(nullptr), CControlPos::AnchorMoveX));

  ResizeBy(30, 30);
  pos.Relayout();
  EXPECT_EQ(Rect(button).left, 200) << "nothing registered, nothing moved";
}

TEST_F(ControlPosTest, RelayoutWithoutRegistrationsOnlyRecordsTheSize) {
  CControlPos pos;
  pos.SetParent(parent);
  ResizeBy(30, 0);
  pos.Relayout();  // records the grown size
  ASSERT_TRUE(pos.AddControl(101, CControlPos::AnchorMoveX));
  pos.Relayout();
  EXPECT_EQ(Rect(button).left, 200) << "no change since the recorded size";
  // The recorded width was 330 and is now 340: the button moves by the difference of 10, not by 40
  // from the start.
  ResizeBy(40, 0);
  pos.Relayout();
  EXPECT_EQ(Rect(button).left, 210);
}

TEST_F(ControlPosTest, AControlDestroyedAfterRegistrationIsSkipped) {
  CControlPos pos;
  pos.SetParent(parent);
  ASSERT_TRUE(pos.AddControl(102, CControlPos::AnchorSizeX));
  // Registered after the tree, so Relayout has to get past the dead entry to move this one.
  ASSERT_TRUE(pos.AddControl(101, CControlPos::AnchorMoveX));
  ::DestroyWindow(tree);
  ResizeBy(30, 0);
  pos.Relayout();
  EXPECT_EQ(Rect(button).left, 230);
}

TEST_F(ControlPosTest, WithoutAParentRelayoutDoesNothing) {
  CControlPos pos;
  ResizeBy(30, 0);
  pos.Relayout();
  pos.RemoveAllControls();
  // Resizing a parent alone leaves a child's client position as it was, so 200 shows that nothing
  // was laid out.
  EXPECT_EQ(Rect(button).left, 200);
}

}  // namespace
