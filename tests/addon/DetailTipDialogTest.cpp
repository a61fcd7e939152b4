// The items' details in the real dialog: its tree asks for info tips, the
// request the tree-view sends to the dialog comes back with the details, and
// the tooltip shows them as the host holds them.
#include "AddOnFixture.h"
#include "ScreenPicture.h"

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

// The tree closes every line of its tooltip's text with a no-break space
// (Wine's tooltip cuts a line's last letter); the details so closed.
std::wstring AsTooltipText(const std::string& details) {
  std::wstring padded;
  for (const wchar_t c : Utf8ToWide(details)) {
    if (c == L'\r') padded += L'\u00A0';
    padded += c;
  }
  return padded + L'\u00A0';
}

// A tip shows every text as the host holds it, in any script: the tooltip
// holds the frame's details, and it looks exactly as a tooltip of the same
// kind given that text directly in UTF-16, not as one given "????".
TEST_F(DetailTipDialogTest, ATipShowsEveryTextInAnyScriptAsStored) {
  const std::string category = "\xD0\x90\xD1\x8D\xD1\x80\xD0\xBE";        // "Аэро"
  const std::string title = "\xD0\x94\xD0\xB0\xD0\xB2\xD0\xBB\xD0\xB5\xD0\xBD\xD0\xB8\xD0\xB5 \xCE\xA9";  // "Давление Ω"
  const QvxUniqueID id = AddFrame("Pressure", QvxPlotType_XY, {{"Category", category}});
  ASSERT_TRUE(qvx::SetFrameDataset(id, qvx::AddDataset(title)));
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  RunIdle();
  HWND tree = Control(1000);
  const HTREEITEM item = Item({"All Frames", "Pressure"});
  const std::string details = TipThroughDialog(Dialog(), tree, item);
  ASSERT_NE(details.find("\r\nCategory: " + category + "\r\n"), std::string::npos) << details;
  ASSERT_NE(details.find("\r\nDataset: " + title + "\r\n"), std::string::npos) << details;

  // The pointer rests on the item until the tooltip shows its tip.
  HWND tips = reinterpret_cast<HWND>(::SendMessageW(tree, TVM_GETTOOLTIPS, 0, 0));
  ASSERT_NE(tips, nullptr);
  ::SendMessageW(tips, TTM_SETDELAYTIME, TTDT_INITIAL, 1);
  const POINT at = TextPoint(tree, item);
  POINT screen = at;
  ::ClientToScreen(tree, &screen);
  ::SetCursorPos(screen.x, screen.y);
  ::SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  // The tooltip's own timer shows the tip; the bound only stops a broken
  // relay from hanging the test.
  const DWORD start = ::GetTickCount();
  while (!::IsWindowVisible(tips) && ::GetTickCount() - start < 5000) {
    Pump();
    ::Sleep(5);
  }
  ASSERT_TRUE(::IsWindowVisible(tips)) << "no tip after the pointer rested on the item";
  Settle();

  const std::wstring expected = AsTooltipText(details);
  wchar_t shown[INFOTIPSIZE] = {};
  ::SendMessageW(tips, WM_GETTEXT, INFOTIPSIZE, reinterpret_cast<LPARAM>(shown));
  EXPECT_EQ(WideToUtf8(shown), WideToUtf8(expected));
  const Picture tip = CaptureClient(tips);

  // The same kind of tooltip, with the text given directly, shown elsewhere.
  HWND owner = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  HWND reference = ::CreateWindowExW(static_cast<DWORD>(::GetWindowLongPtrW(tips, GWL_EXSTYLE)), TOOLTIPS_CLASSW,
                                     nullptr, static_cast<DWORD>(::GetWindowLongPtrW(tips, GWL_STYLE) & ~WS_VISIBLE),
                                     0, 0, 0, 0, owner, nullptr, nullptr, nullptr);
  ASSERT_NE(reference, nullptr);
  ::SendMessageW(reference, WM_SETFONT, ::SendMessageW(tips, WM_GETFONT, 0, 0), FALSE);
  ::SendMessageW(reference, TTM_SETMAXTIPWIDTH, 0, ::SendMessageW(tips, TTM_GETMAXTIPWIDTH, 0, 0));
  std::wstring text = expected;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = owner;
  tool.uId = 1;
  tool.lpszText = text.data();
  ASSERT_TRUE(::SendMessageW(reference, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)));
  ::SendMessageW(reference, TTM_TRACKPOSITION, 0, MAKELPARAM(600, 500));
  ::SendMessageW(reference, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  Settle();
  EXPECT_EQ(Difference(tip, CaptureClient(reference)), "") << "the tip is not drawn from the stored text";

  // And not as the text cut down to the ANSI code page.
  std::wstring questioned;
  for (const wchar_t c : expected) questioned += c > 0xFF ? L'?' : c;
  tool.lpszText = questioned.data();
  ::SendMessageW(reference, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
  ::SendMessageW(reference, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
  ::SendMessageW(reference, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  Settle();
  EXPECT_NE(Difference(tip, CaptureClient(reference)), "");
  ::DestroyWindow(reference);
  ::DestroyWindow(owner);
  ExpectHostBalanced();
}

}  // namespace
