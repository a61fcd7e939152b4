// The sandbox host's main window as a person meets it: the accelerators its
// menus show and the keys that choose them, the Tools menu without add-on
// options, and frames drawn whole where they reach beyond the paper.
#include "HostWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvxhost {
namespace {

class RecordingUi : public HostUi {
 public:
  bool MessageBox(const std::string& text, int) override {
    messages.push_back(text);
    return true;
  }
  bool GetSimpleText(const std::string&, const std::string&, std::string*) override { return false; }
  bool ChooseFile(bool, const std::string&, std::string*) override { return false; }
  SaveAnswer AskSaveChanges(const std::string& question) override {
    messages.push_back(question);
    return SaveAnswer::No;
  }
  std::vector<std::string> messages;
};

void NoOption(QvxArbParam) {}

qvx::Frame XYFrame(const char* name, double x, double y, double width, double height) {
  qvx::Frame frame;
  frame.name = name;
  frame.plotType = QvxPlotType_XY;
  frame.x = x;
  frame.y = y;
  frame.width = width;
  frame.height = height;
  return frame;
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateHostWindow(window));
    qvx::NewLayout();
    ::ShowWindow(window.hwnd(), SW_SHOW);
    window.RefreshAddOnMenus();
  }
  void TearDown() override {
    ::DestroyWindow(window.hwnd());
    qvx::ResetHost();
  }

  HMENU Popup(int index) const { return ::GetSubMenu(::GetMenu(window.hwnd()), index); }

  // The text of the item with that command in the menu bar.
  std::wstring ItemText(const char* plainText) const {
    bool grayed = false;
    const UINT id = window.FindMenuCommand(plainText, &grayed);
    wchar_t text[128] = {};
    ::GetMenuStringW(::GetMenu(window.hwnd()), id, text, 128, MF_BYCOMMAND);
    return text;
  }

  // A key pressed in the work area, with Ctrl and Shift as given, through
  // the window's accelerators as its message loop does.
  bool Press(WORD key, bool ctrl = false, bool shift = false) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_CONTROL] = ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    MSG msg{window.workArea().hwnd(), WM_KEYDOWN, key, 1, 0, {}};
    const bool translated = window.TranslateAccelerators(msg);
    keys[VK_CONTROL] = keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    return translated;
  }

  static double Zoom() { return qvx::CurrentView().zoom; }

  RecordingUi ui;
  MainWindow window{ui};
};

TEST_F(MainWindowTest, MenusShowTheirAcceleratorsAsWindowsDoes) {
  const struct {
    const char* item;
    const wchar_t* shown;
  } items[] = {
      {"New", L"&New\tCtrl+N"},
      {"Open...", L"&Open...\tCtrl+O"},
      {"Save", L"&Save\tCtrl+S"},
      {"Delete Frame", L"&Delete Frame\tDel"},
      {"Zoom In", L"Zoom &In\tCtrl+Plus"},
      {"Zoom Out", L"Zoom &Out\tCtrl+Minus"},
      {"About", L"&About\tF1"},
  };
  for (const auto& i : items) EXPECT_EQ(ItemText(i.item), i.shown) << i.item;
}

TEST_F(MainWindowTest, TheAcceleratorsChooseTheirCommands) {
  const QvxUniqueID a = qvx::AddFrame(XYFrame("A", 1, 1, 2, 2));
  qvx::AddFrame(XYFrame("B", 1, 1, 2, 2));

  EXPECT_TRUE(Press(VK_DELETE));
  EXPECT_EQ(qvx::Frames().size(), 1u) << "Del deletes the active frame";

  const double zoom = Zoom();
  EXPECT_TRUE(Press(VK_OEM_PLUS, true));
  EXPECT_DOUBLE_EQ(Zoom(), zoom * 1.25);
  EXPECT_TRUE(Press(VK_OEM_PLUS, true, true)) << "Ctrl and the + of Shift";
  EXPECT_TRUE(Press(VK_ADD, true)) << "the keypad's +";
  EXPECT_DOUBLE_EQ(Zoom(), zoom * 1.25 * 1.25 * 1.25);
  EXPECT_TRUE(Press(VK_OEM_MINUS, true));
  EXPECT_TRUE(Press(VK_SUBTRACT, true));
  EXPECT_DOUBLE_EQ(Zoom(), zoom * 1.25);

  EXPECT_TRUE(Press(VK_F1));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Quorvix sandbox host", 0), 0u) << ui.messages[0];

  EXPECT_TRUE(Press('N', true));
  EXPECT_TRUE(qvx::Frames().empty()) << "Ctrl+N makes a new layout";
  EXPECT_EQ(qvx::FindFrame(a), std::nullopt);

  EXPECT_FALSE(Press('N')) << "N alone is no accelerator";
}

// The accelerators belong to the host window: keys meant for another window
// of the process (an add-on's dialog) are left alone.
TEST_F(MainWindowTest, KeysOfOtherWindowsAreLeftAlone) {
  HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  qvx::AddFrame(XYFrame("A", 1, 1, 2, 2));
  qvx::AddFrame(XYFrame("B", 1, 1, 2, 2));
  MSG msg{other, WM_KEYDOWN, VK_DELETE, 1, 0, {}};
  EXPECT_FALSE(window.TranslateAccelerators(msg));
  EXPECT_EQ(qvx::Frames().size(), 2u);
  ::DestroyWindow(other);
}

TEST_F(MainWindowTest, AnEmptyToolsMenuSaysWhy) {
  auto toolsItem = [this](UINT* state) {
    HMENU tools = Popup(3);
    wchar_t text[128] = {};
    ::GetMenuStringW(tools, 0, text, 128, MF_BYPOSITION);
    *state = ::GetMenuState(tools, 0, MF_BYPOSITION);
    return std::make_pair(::GetMenuItemCount(tools), std::wstring(text));
  };
  UINT state = 0;
  EXPECT_EQ(toolsItem(&state), std::make_pair(1, std::wstring(L"(no add-ons loaded)")));
  EXPECT_TRUE(state & MF_GRAYED);

  QvxUtilAddOnRegister(100, "Other", "1", "Someone");
  window.RefreshAddOnMenus();
  EXPECT_EQ(toolsItem(&state), std::make_pair(1, std::wstring(L"(no add-on options)")));
  EXPECT_TRUE(state & MF_GRAYED);

  QvxUtilMenuInsertOption(QvxUtilMenuGetStandard(QvxStandardMenu_Tools), -1, "&Other Tool", &NoOption, 0);
  window.RefreshAddOnMenus();
  EXPECT_EQ(toolsItem(&state), std::make_pair(1, std::wstring(L"&Other Tool")));
  EXPECT_FALSE(state & MF_GRAYED);
}

// A frame reaching beyond the paper (a maximized one fills the whole work
// area) is drawn whole, its title band included.
TEST_F(MainWindowTest, AFrameBeyondThePaperIsDrawnWhole) {
  const qvx::Frame frame = XYFrame("Wide", -0.3, -0.2, 5, 3);
  ASSERT_NE(qvx::AddFrame(frame), 0u);  // active: a blue title band
  window.Redraw();
  const qvx::View view = qvx::CurrentView();
  const int left = static_cast<int>(view.offsetX + frame.x * view.zoom);
  const int top = static_cast<int>(view.offsetY + frame.y * view.zoom);
  const int paperLeft = static_cast<int>(view.offsetX);
  ASSERT_GT(paperLeft - left, 6) << "the frame's left edge lies off the paper";
  // Left of the paper, in the title band, clear of the frame's border.
  const POINT probe = {left + 4, top + 10};
  ASSERT_LT(probe.x, paperLeft);
  HDC dc = ::GetDC(window.workArea().hwnd());
  const COLORREF seen = ::GetPixel(dc, probe.x, probe.y);
  ::ReleaseDC(window.workArea().hwnd(), dc);
  EXPECT_EQ(seen, RGB(40, 90, 200)) << "the active frame's title band";
}

}  // namespace
}  // namespace qvxhost
