// The items' details in the real dialog: its tree asks for info tips, and the
// request the tree-view sends to the dialog comes back with the details.
#include "AddOnFixture.h"

#include <classlib/cstring.h>

namespace {

class DetailTipDialogTest : public AddOnFixture {};

std::string TipThroughDialog(HWND dialog, HWND tree, HTREEITEM item) {
  wchar_t buffer[INFOTIPSIZE] = {};
  NMTVGETINFOTIPW request{};
  request.hdr.hwndFrom = tree;
  request.hdr.idFrom = 1000;
  request.hdr.code = TVN_GETINFOTIPW;
  request.pszText = buffer;
  request.cchTextMax = INFOTIPSIZE;
  request.hItem = item;
  ::SendMessageW(dialog, WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&request));
  return WideToUtf8(buffer);
}

TEST_F(DetailTipDialogTest, TheDialogsTreeGivesEachItemsDetails) {
  AddFrame("Wing surface", QvxPlotType_3D, {{"Category", "Aero"}});
  AddFrame("Pressure", QvxPlotType_XY);
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  RunIdle();
  const HWND tree = Control(1000);
  ASSERT_NE(tree, nullptr);
  EXPECT_NE(::GetWindowLongPtrW(tree, GWL_STYLE) & TVS_INFOTIP, 0);

  EXPECT_EQ(TipThroughDialog(Dialog(), tree, Item({"All Frames"})), "2 frames, 2 shown");
  EXPECT_EQ(TipThroughDialog(Dialog(), tree, Item({"All Frames", "Wing surface"})),
            "Plot type: 3D\r\nDataset: none\r\nLink group: 1\r\nCategory: Aero\r\n"
            "Position: 1.00, 1.00\r\nSize: 2.00 x 2.00\r\nState: shown");
  ExpectHostBalanced();
}

}  // namespace
