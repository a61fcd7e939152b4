// Message maps: decoding, chaining to the base map, a derived handler calling
// its base, Default() reaching the original window procedure, commands, and
// what happens to exceptions and destroyed windows.
#include "test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The original window procedure of the probe class: it records what reaches
// it, so a test can see whether default processing ran.
std::vector<UINT> g_defaultSeen;
// None of the maps below has an entry for it, so a result of 42 can only come from ProbeClassProc.
constexpr UINT WM_PROBE_UNMAPPED = WM_APP + 5;

// Receives what the maps leave unhandled and what a handler passes on through Default(). Four
// messages are recorded and stop here; the rest go on to DefWindowProc.
LRESULT CALLBACK ProbeClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PROBE_UNMAPPED) { g_defaultSeen.push_back(message); return 42; }
  if (message == WM_LBUTTONDOWN || message == WM_CHAR || message == WM_KEYDOWN) {
    g_defaultSeen.push_back(message);
    return 0;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

const char* ProbeClass() {
  // The static initialiser runs on the first call only, because registering the same class name
  // twice would fail. A failed first attempt is remembered too, and later calls also return
  // nullptr.
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ProbeClassProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ClasslibProbe";
    return ::RegisterClassExW(&wc) != 0;
  }();
  return registered ? "ClasslibProbe" : nullptr;
}

// Base half of a two-level message map. Handlers append text to log, so one comparison shows which
// of them ran, in what order and with what decoded arguments.
class CBaseProbe : public CWnd {
 public:
  std::vector<std::string> log;
  bool throwOnChar = false;
  bool postNcDestroyCalled = false;

  afx_msg void OnLButtonDown(UINT flags, CPoint point) {
    log.push_back("base down " + std::to_string(flags) + " " + std::to_string(point.x) + "," +
                  std::to_string(point.y));
    // Passes the click on to the original procedure; without this call g_defaultSeen would stay
    // empty.
    CWnd::OnLButtonDown(flags, point);
  }
  afx_msg void OnKeyDown(UINT ch, UINT repCnt, UINT flags) {
    log.push_back("key " + std::to_string(ch) + " " + std::to_string(repCnt) + " " + std::to_string(flags));
  }
  afx_msg void OnChar(UINT ch, UINT, UINT) {
    log.push_back("char " + std::to_string(ch));
    if (throwOnChar) {
      // Default processing runs before the throw, so whoever catches the exception must notice
      // that it has already been done and not run it again.
      Default();
      throw std::runtime_error("handler failed");
    }
  }
  void OnHide() { log.push_back("hide"); }

 protected:
  // Only sets a flag. The probes are fixture members or locals, so the object must not delete
  // itself here.
  void PostNcDestroy() override { postNcDestroyCalled = true; }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseProbe, CWnd)
  ON_WM_LBUTTONDOWN()
  ON_WM_KEYDOWN()
  ON_WM_CHAR()
  ON_COMMAND(410, &CBaseProbe::OnHide)
END_MESSAGE_MAP()

class CDerivedProbe : public CBaseProbe {
 public:
  // The entry in the derived map is found first, so the base handler runs only through the
  // explicit call.
  afx_msg void OnLButtonDown(UINT flags, CPoint point) {
    log.push_back("derived down");
    CBaseProbe::OnLButtonDown(flags, point);
  }
  void OnGroup(UINT id) { log.push_back("group " + std::to_string(id)); }
  void OnHideOverride() { log.push_back("derived hide"); }
  void OnClicked() { log.push_back("clicked"); }
  // Comparing with this shows that the handle in wParam was resolved to the bound object and not
  // to a temporary wrapper.
  afx_msg void OnContextMenu(CWnd* wnd, CPoint pos) {
    log.push_back(std::string(wnd == this ? "menu self " : "menu other ") + std::to_string(pos.x) + "," +
                  std::to_string(pos.y));
  }
  afx_msg void OnSize(UINT type, int cx, int cy) {
    log.push_back("size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
  }

  DECLARE_MESSAGE_MAP()
};

// Searched before the base map: the click entry here wins over the one in CBaseProbe, while keys,
// characters and command 410 are found by going on to the base. The command range includes both
// ends.
BEGIN_MESSAGE_MAP(CDerivedProbe, CBaseProbe)
  ON_WM_LBUTTONDOWN()
  ON_WM_SIZE()
  ON_WM_CONTEXTMENU()
  ON_COMMAND_RANGE(401, 402, &CDerivedProbe::OnGroup)
  ON_BN_CLICKED(50, &CDerivedProbe::OnClicked)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The record is global, so entries from an earlier test have to go first.
    g_defaultSeen.clear();
    ASSERT_TRUE(probe.CreateEx(0, ProbeClass(), "probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                               CRect(10, 10, 300, 200), nullptr, 0));
    probe.log.clear();  // creation sizes the window
  }
  CDerivedProbe probe;
};

TEST_F(MessageMapTest, DerivedHandlerRunsFirstAndItsBaseReachesTheOriginalProcedure) {
  // Coordinates are signed 16-bit halves: -5 is packed as 0xFFFB and must come back as -5, not
  // 65531. MK_LBUTTON is 1, which gives "base down 1 -5,7".
  probe.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(static_cast<WORD>(-5), 7));
  EXPECT_EQ(probe.log, (std::vector<std::string>{"derived down", "base down 1 -5,7"}));
  EXPECT_EQ(g_defaultSeen, (std::vector<UINT>{WM_LBUTTONDOWN}));
}

TEST_F(MessageMapTest, BaseMapEntriesAreFoundThroughTheChain) {
  // The low word of lParam is the repeat count, 3, and the high word holds the flags, 0x3F or 63.
  // VK_F5 is 116.
  probe.SendMessage(WM_KEYDOWN, VK_F5, MAKELPARAM(3, 0x3F));
  EXPECT_EQ(probe.log, (std::vector<std::string>{"key 116 3 63"}));
  // Handled by the map without Default(): the original procedure never saw it.
  EXPECT_TRUE(g_defaultSeen.empty());
}

TEST_F(MessageMapTest, UnmappedMessagesGetTheOriginalProceduresResult) {
  EXPECT_EQ(probe.SendMessage(WM_PROBE_UNMAPPED), 42);
  EXPECT_EQ(g_defaultSeen, (std::vector<UINT>{WM_PROBE_UNMAPPED}));
}

TEST_F(MessageMapTest, SizeAndContextMenuAreDecoded) {
  probe.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
  probe.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(probe.m_hWnd), MAKELPARAM(300, 200));
  // Here -1 sets both halves to 0xFFFF, which decode to -1,-1 and not to a real screen position.
  probe.SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(probe.m_hWnd), static_cast<LPARAM>(-1));  // keyboard
  EXPECT_EQ(probe.log, (std::vector<std::string>{"size 0 123x45", "menu self 300,200", "menu self -1,-1"}));
}

TEST_F(MessageMapTest, CommandsReachTheWindowTheyWereSentTo) {
  // Posted commands wait in the queue until PumpPending dispatches them, in the order they were
  // posted.
  probe.PostMessage(WM_COMMAND, MAKEWPARAM(410, 0), 0);
  probe.PostMessage(WM_COMMAND, MAKEWPARAM(402, 0), 0);
  // The id is the low word alone, so the 1 in the high word must not keep the command from its
  // handler.
  probe.PostMessage(WM_COMMAND, MAKEWPARAM(401, 1), 0);  // an accelerator
  probe.PostMessage(WM_COMMAND, MAKEWPARAM(403, 0), 0);  // outside the range: ignored
  cltest::PumpPending();
  EXPECT_EQ(probe.log, (std::vector<std::string>{"hide", "group 402", "group 401"}));
}

TEST_F(MessageMapTest, ButtonClickReachesTheParentsMap) {
  // For a child window the menu argument carries the control id. The button sends its click to the
  // parent with id 50, which matches the ON_BN_CLICKED entry.
  HWND button = ::CreateWindowExW(0, L"Button", L"Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 5, 5, 60, 20,
                                  probe.m_hWnd, reinterpret_cast<HMENU>(50), nullptr, nullptr);
  ASSERT_NE(button, nullptr);
  ::SendMessageW(button, BM_CLICK, 0, 0);
  cltest::PumpPending();
  EXPECT_EQ(probe.log, (std::vector<std::string>{"clicked"}));
}

TEST_F(MessageMapTest, ExceptionInHandlerIsContainedAndDefaultRunsOnce) {
  probe.throwOnChar = true;
  // Returning normally is part of the test: the exception has to stop in the window procedure and
  // not unwind through the system's message dispatch.
  probe.SendMessage(WM_CHAR, 'x', 1);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"char 120"}));
  EXPECT_EQ(g_defaultSeen, (std::vector<UINT>{WM_CHAR}));  // the handler's own Default(), not a second
  // The window goes on working.
  probe.throwOnChar = false;
  probe.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(probe.log.back(), "key 32 1 0");
}

// What the window procedure catches goes to the report hook of the module
// whose window it is, whatever state is current when the message is sent.
namespace {
std::vector<std::string> g_reported;
// Builds its own string, since the text of the caught exception may not outlive the call.
void RecordReport(const char* where, const char* what) noexcept {
  g_reported.push_back(std::string(where) + ": " + what);
}
// The prefix makes a report to the wrong hook show up in the comparison.
void RecordOtherReport(const char* where, const char*) noexcept {
  g_reported.push_back(std::string("other module's hook: ") + where);
}
}  // namespace

TEST_F(MessageMapTest, AnExceptionInAHandlerGoesToTheReportHookOfTheWindowsModule) {
  g_reported.clear();
  AFX_MODULE_STATE* own = AfxGetStaticModuleState();
  own->m_pfnReportFailure = &RecordReport;
  // A second state with its own hook. Making it current for the second message must not redirect
  // the report, because the window was created under the test's own state.
  AFX_MODULE_STATE other(::GetModuleHandleW(L"classlib.dll"));
  other.m_pfnReportFailure = &RecordOtherReport;
  probe.throwOnChar = true;
  probe.SendMessage(WM_CHAR, 'x', 1);
  {
    AFX_MANAGE_STATE(&other);
    probe.SendMessage(WM_CHAR, 'y', 1);
  }
  // The module's state outlives this test, so the hook is removed before other tests run.
  own->m_pfnReportFailure = nullptr;
  EXPECT_EQ(g_reported, (std::vector<std::string>{"window procedure: handler failed",
                                                   "window procedure: handler failed"}));
  // Contained as without a hook: the default ran once each, the window works.
  EXPECT_EQ(g_defaultSeen, (std::vector<UINT>{WM_CHAR, WM_CHAR}));
  probe.throwOnChar = false;
  probe.SendMessage(WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(probe.log.back(), "key 32 1 0");
}

TEST_F(MessageMapTest, DestroyingTheWindowUnbindsTheObject) {
  // Copied first, because m_hWnd is null after destruction and the lookup needs the old value.
  HWND hwnd = probe.m_hWnd;
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &probe);
  EXPECT_TRUE(probe.DestroyWindow());
  EXPECT_EQ(probe.m_hWnd, nullptr);
  EXPECT_TRUE(probe.postNcDestroyCalled);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST(WndTest, DestroyingTheObjectDestroysItsWindow) {
  // Declared outside the block so the handle can still be queried after its object is gone.
  HWND hwnd = nullptr;
  {
    CWnd wnd;
    ASSERT_TRUE(cltest::CreateTopLevel(wnd));
    hwnd = wnd.m_hWnd;
    EXPECT_TRUE(::IsWindow(hwnd));
  }
  EXPECT_FALSE(::IsWindow(hwnd));
}

TEST(WndTest, SubclassAndUnsubclassAnExistingWindow) {
  g_defaultSeen.clear();
  // Created through the raw API, so no object is bound to the window until SubclassWindow. The
  // class name is converted because this call takes UTF-16.
  HWND hwnd = ::CreateWindowExW(0, Utf8ToWide(ProbeClass()).c_str(), L"raw", WS_OVERLAPPEDWINDOW, 0, 0, 100,
                                100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  CBaseProbe probe;
  ASSERT_TRUE(probe.SubclassWindow(hwnd));
  CBaseProbe other;
  EXPECT_FALSE(other.SubclassWindow(hwnd));  // one object per window
  EXPECT_EQ(CWnd::FromHandle(hwnd), &probe);
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(410, 0), 0);
  EXPECT_EQ(probe.log, (std::vector<std::string>{"hide"}));

  // Releases the window without destroying it, so the test has to destroy it itself at the end.
  EXPECT_EQ(probe.UnsubclassWindow(), hwnd);
  EXPECT_EQ(probe.m_hWnd, nullptr);
  ::SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(410, 0), 0);
  EXPECT_EQ(probe.log.size(), 1u);  // no longer reaches the object
  // An unbound window gets a temporary wrapper, the same one each time.
  CWnd* temp = CWnd::FromHandle(hwnd);
  ASSERT_NE(temp, nullptr);
  EXPECT_EQ(temp->m_hWnd, hwnd);
  EXPECT_EQ(CWnd::FromHandle(hwnd), temp);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  ::DestroyWindow(hwnd);
}

TEST(WndTest, PlacementAndCoordinates) {
  CWnd wnd;
  ASSERT_TRUE(cltest::CreateTopLevel(wnd));
  // Takes a position and a size: 50 + 320 gives the right edge 370, and 60 + 240 the bottom edge
  // 300.
  EXPECT_TRUE(wnd.SetWindowPos(&CWnd::wndTop, 50, 60, 320, 240, 0));
  CRect r;
  wnd.GetWindowRect(r);
  EXPECT_EQ(r, CRect(50, 60, 370, 300));
  CRect client;
  wnd.GetClientRect(client);
  CRect onScreen = client;
  // Both corners move by the same offset, so the width is kept and converting back restores the
  // client rectangle exactly.
  wnd.ClientToScreen(onScreen);
  EXPECT_EQ(onScreen.Width(), client.Width());
  EXPECT_GE(onScreen.left, r.left);
  CPoint origin(0, 0);
  wnd.ClientToScreen(&origin);
  EXPECT_EQ(origin, onScreen.TopLeft());
  wnd.ScreenToClient(&origin);
  EXPECT_EQ(origin, CPoint(0, 0));
  wnd.ScreenToClient(onScreen);
  EXPECT_EQ(onScreen, client);
  // A rectangle gives edges, not a size: this window becomes 300 wide and 200 high.
  wnd.MoveWindow(CRect(10, 10, 310, 210));
  wnd.GetWindowRect(r);
  EXPECT_EQ(r, CRect(10, 10, 310, 210));
  EXPECT_TRUE(wnd.IsWindowVisible());
  wnd.ShowWindow(SW_HIDE);
  EXPECT_FALSE(wnd.IsWindowVisible());
}

TEST(WndTest, WindowTextIsUtf8BothWays) {
  CWnd wnd;
  ASSERT_TRUE(cltest::CreateTopLevel(wnd));
  // The last character takes four bytes in UTF-8 and a surrogate pair in UTF-16, so converting
  // unit by unit would break it.
  const char* text = "Fr\xC3\xA9quence \xE2\x82\xAC \xF0\x9F\x93\x88";  // é, €, and a non-BMP character
  wnd.SetWindowText(text);
  EXPECT_EQ(wnd.GetWindowText(), text);
  // Reads the title past the wrapper, because two matching errors in the conversions could still
  // give a correct round trip.
  wchar_t wide[64] = {};
  ::GetWindowTextW(wnd.m_hWnd, wide, 64);
  EXPECT_EQ(std::wstring(wide), L"Fr\u00e9quence \u20ac \U0001F4C8");
}

}  // namespace
