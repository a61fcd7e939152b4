// No item tip while a frame is dragged: the tooltip's request during a drag,
// as the tooltip sends it to the tree, gets no text; after the drop it does.
#include "DragFixture.h"

#include <classlib/cstring.h>

#include <commctrl.h>

namespace {

class DragTip : public DragFixture {
 protected:
  std::string AskAsTooltipAt(CPoint client) {
    ::ClientToScreen(tree.GetSafeHwnd(), &client);
    ::SetCursorPos(client.x, client.y);
    const HWND tips = reinterpret_cast<HWND>(tree.SendMessage(TVM_GETTOOLTIPS, 0, 0));
    NMTTDISPINFOW info{};
    info.hdr = {tips, DetailTips::kTool, TTN_GETDISPINFOW};
    tree.SendMessage(WM_NOTIFY, DetailTips::kTool, reinterpret_cast<LPARAM>(&info));
    return info.lpszText != nullptr ? WideToUtf8(info.lpszText) : "(null)";
  }
};

TEST_F(DragTip, NoTipWhileDraggingATipAfterTheDrop) {
  AddFrame({.name = "Back"});
  AddFrame({.name = "Front"});
  InitTree();
  const HTREEITEM back = Find("Back");
  const HTREEITEM front = Find("Front");

  Press(front);
  ASSERT_TRUE(Dragging()) << "the drag did not start";
  MoveTo(TextPoint(back));
  EXPECT_EQ(AskAsTooltipAt(TextPoint(back)), "");

  Release(TextPoint(back));
  ExpectDragEnded();
  EXPECT_NE(AskAsTooltipAt(TextPoint(Find("Back"))), "");
}

}  // namespace
