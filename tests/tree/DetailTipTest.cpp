// DetailTipTest.cpp: an item's details as its info tip.
//
// The request reaches the tree as the tree-view sends it: TVN_GETINFOTIPW in a
// WM_NOTIFY to the tree's parent, from the tree's window and id, with the
// tree-view's own buffer of INFOTIPSIZE characters; the parent reflects it to
// the tree. The fixture checks after every test that the host is balanced.
#include "TreeFixture.h"

#include "AddOnID.h"

#include <qvx_control.h>

#include "support/HostRecording.h"

#include <string>
#include <vector>

namespace {

class DetailTipTest : public TreeFixture {
 protected:
  // The tip the tree gives for `item`, through its parent.
  std::string Tip(HTREEITEM item, int capacity = INFOTIPSIZE) {
    std::vector<wchar_t> buffer(static_cast<size_t>(capacity) + 8, L'#');
    buffer[0] = L'\0';
    NMTVGETINFOTIPW request{};
    request.hdr.hwndFrom = tree.GetSafeHwnd();
    request.hdr.idFrom = 1000;
    request.hdr.code = TVN_GETINFOTIPW;
    request.pszText = buffer.data();
    request.cchTextMax = capacity;
    request.hItem = item;
    request.lParam = item != nullptr ? static_cast<LPARAM>(tree.GetItemData(item)) : 0;
    ::SendMessageW(parent.GetSafeHwnd(), WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&request));
    // Nothing may be written past the buffer the tree-view gave.
    for (size_t i = static_cast<size_t>(capacity); i < buffer.size(); ++i) {
      EXPECT_EQ(buffer[i], L'#') << "written past the buffer at " << i;
    }
    return WideToUtf8(buffer.data());
  }

  void GroupBy(GroupingMode mode) {
    tree.SetGroupingMode(mode);
    Pump();
  }
};

TEST_F(DetailTipTest, TheTreeAsksForInfoTipsOnceBuilt) {
  AddFrame({.name = "Pressure"});
  EXPECT_EQ(tree.GetStyle() & TVS_INFOTIP, 0u);
  InitTree();
  EXPECT_NE(tree.GetStyle() & TVS_INFOTIP, 0u);
}

TEST_F(DetailTipTest, AFrameShowsItsDetails) {
  const QvxUniqueID wing = AddDataset("Wing");
  const QvxUniqueID pressure = AddFrame(
      {.name = "Pressure", .plotType = QvxPlotType_XY, .dataset = wing, .linkGroup = 2, .category = "Flow"});
  ASSERT_TRUE(qvx::MoveFrame(pressure, 0.25, 4.5));
  ASSERT_TRUE(qvx::ResizeFrame(pressure, 5.25, 3.75));
  InitTree();

  EXPECT_EQ(Tip(Item({"All Frames", "Pressure"})),
            "Plot type: XY\r\n"
            "Dataset: Wing\r\n"
            "Link group: 2\r\n"
            "Category: Flow\r\n"
            "Position: 0.25, 4.50\r\n"
            "Size: 5.25 x 3.75\r\n"
            "State: shown");
}

struct FrameCase {
  const char* what;
  FrameSpec spec;
  std::vector<qvx::AuxItem> extraAux;
  const char* line;  // a line the tip must hold
  bool untitledDataset = false;  // attached to a new dataset without a title
};

TEST_F(DetailTipTest, EachDetailFollowsTheFrame) {
  const std::vector<FrameCase> cases = {
      {"no dataset", {.name = "A"}, {}, "\r\nDataset: none\r\n"},
      {"a dataset without a title", {.name = "A"}, {}, "\r\nDataset: (untitled)\r\n", true},
      {"a 3D frame", {.name = "A", .plotType = QvxPlotType_3D}, {}, "Plot type: 3D\r\n"},
      {"a polar frame", {.name = "A", .plotType = QvxPlotType_Polar}, {}, "Plot type: Polar\r\n"},
      {"only a chart id", {.name = "A", .chartId = "Rotor"}, {}, "\r\nCategory: Rotor\r\n"},
      {"no category", {.name = "A"}, {}, "\r\nCategory: Uncategorized\r\n"},
      {"a category and a chart id", {.name = "A", .category = "Flow", .chartId = "Rotor"}, {},
       "\r\nCategory: Flow\r\n"},
      {"hidden", {.name = "A", .hidden = true}, {}, "\r\nPosition: -100.00, -100.00\r\n"},
      {"hidden", {.name = "A", .hidden = true}, {}, "\r\nState: hidden"},
      {"maximized", {.name = "A"}, {{"FramePos.IsMaximized", "TRUE"}}, "\r\nState: maximized"},
      {"flag false", {.name = "A"}, {{"FramePos.IsMaximized", "FALSE"}}, "\r\nState: shown"},
      {"link group 12", {.name = "A", .linkGroup = 12}, {}, "\r\nLink group: 12\r\n"},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.what);
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
    FrameSpec spec = c.spec;
    if (c.untitledDataset) spec.dataset = AddDataset(std::nullopt);
    const QvxUniqueID id = AddFrame(spec);
    for (const qvx::AuxItem& item : c.extraAux) ASSERT_TRUE(qvx::SetFrameAux(id, item));
    Refresh();
    const std::string tip = Tip(Item({"All Frames", "A"}));
    EXPECT_NE(tip.find(c.line), std::string::npos) << tip;
  }
}

TEST_F(DetailTipTest, AGroupCountsItsFramesAndTheShownOnes) {
  AddFrame({.name = "Pressure", .plotType = QvxPlotType_XY});
  AddFrame({.name = "Spectrum", .plotType = QvxPlotType_XY, .hidden = true});
  AddFrame({.name = "Lift", .plotType = QvxPlotType_XY});
  AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
  InitTree();
  GroupBy(GroupingMode::PlotType);

  EXPECT_EQ(Tip(Item({"All Frames", "XY"})), "3 frames, 2 shown");
  EXPECT_EQ(Tip(Item({"All Frames", "3D"})), "1 frame, 1 shown");
  EXPECT_EQ(Tip(Item({"All Frames"})), "4 frames, 3 shown");
}

// A frame's details are read from the host when asked, by the frame's
// identifier, without a walk; the host is given everything back and has
// nothing to report, so it neither redraws nor calls the add-on back. A
// group's counts are the tree's own and cost no host call.
TEST_F(DetailTipTest, DetailsAreReadWhenAskedAndCauseNoRedraw) {
  const QvxUniqueID back = AddFrame({.name = "Back"});
  const QvxUniqueID pressure = AddFrame({.name = "Pressure"});
  AddFrame({.name = "Front"});
  InitTree();
  ASSERT_TRUE(qvx::ActivateFrame(back));
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();

  // Changed in the host after the build, with no refresh since: the tip
  // tells what the host says now.
  ASSERT_TRUE(qvx::MoveFrame(pressure, 2.0, 3.0));
  qvx::RunIdle();  // the host's redraw of the move
  ASSERT_FALSE(qvx::RedrawPending());
  HostRecording read;
  std::string tip;
  RecordHost({}, read, [&] { tip = Tip(Item({"All Frames", "Pressure"})); });
  EXPECT_NE(tip.find("\r\nPosition: 2.00, 3.00\r\n"), std::string::npos) << tip;
  EXPECT_EQ(qvx::TraceCount("FrameLightweightPopStart"), 0);
  EXPECT_EQ(qvx::TraceCount("FramePop"), 0);
  EXPECT_EQ(qvx::TraceCount("FramePushTop"), 0);
  EXPECT_LT(read.calls, 40) << "one frame read, whatever the layout";
  EXPECT_TRUE(read.stateChanges.empty()) << "the host reported a change";
  EXPECT_FALSE(qvx::RedrawPending()) << "the tip made the host redraw";
  EXPECT_EQ(qvx::ActiveFrame(), back);
  EXPECT_EQ(qvx::DrawingOrder(), order);
  ExpectAuditClean();

  qvx::ClearTrace();
  EXPECT_EQ(Tip(Item({"All Frames"})), "3 frames, 3 shown");
  EXPECT_EQ(qvx::TotalCalls(), 0);
  ExpectAuditClean();
}

// A tip tells what the tree shows: a frame gone since the last refresh has no
// details, and the groups count what they list until the refresh.
TEST_F(DetailTipTest, AFrameGoneSinceTheLastRefreshHasNoTip) {
  AddFrame({.name = "Keep"});
  const QvxUniqueID gone = AddFrame({.name = "Gone"});
  InitTree();
  ASSERT_TRUE(qvx::DeleteFrame(gone));
  EXPECT_EQ(Tip(Item({"All Frames", "Gone"})), "");
  EXPECT_EQ(Tip(Item({"All Frames"})), "2 frames, 2 shown");
  Refresh();
  EXPECT_EQ(Tip(Item({"All Frames"})), "1 frame, 1 shown");
}

TEST_F(DetailTipTest, NoItemAndAnEmptyLayoutGiveNoTip) {
  InitTree();
  EXPECT_EQ(Tip(nullptr), "");
  EXPECT_EQ(Tip(Item({"All Frames"})), "");
}

TEST_F(DetailTipTest, ALongTipIsCutInsideTheBufferAtACharacterBoundary) {
  // A category of 300 characters that each take a surrogate pair in UTF-16.
  std::string category;
  for (int i = 0; i < 300; ++i) category += "\xF0\x9F\x93\x88";  // U+1F4C8
  AddFrame({.name = "A", .category = category});
  InitTree();
  const HTREEITEM item = Item({"All Frames", "A"});

  const std::string whole = Tip(item);
  EXPECT_NE(whole.find(category), std::string::npos);

  // "Plot type: XY\r\nDataset: none\r\nLink group: 1\r\nCategory: " is 55
  // characters; 63 (with the terminator) leaves room for 3 whole pairs and
  // half of a fourth.
  const std::string cut = Tip(item, 63);
  EXPECT_EQ(cut, "Plot type: XY\r\nDataset: none\r\nLink group: 1\r\nCategory: "
                 "\xF0\x9F\x93\x88\xF0\x9F\x93\x88\xF0\x9F\x93\x88");
  EXPECT_EQ(Tip(item, 1), "");
}

TEST_F(DetailTipTest, AHostFailureGivesNoTipAndLeavesTheHostBalanced) {
  AddFrame({.name = "A"});
  InitTree();
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetPosAndSize");
  EXPECT_EQ(Tip(Item({"All Frames", "A"})), "");
  ExpectAuditClean();
  bool reported = false;
  for (const std::string& line : qvx::LogLines()) {
    if (line.find("Varnel: the item's details failed") != std::string::npos) reported = true;
  }
  EXPECT_TRUE(reported);
  qvx::ClearFaults();
  EXPECT_NE(Tip(Item({"All Frames", "A"})).find("State: shown"), std::string::npos);
}

}  // namespace

// Where the tree-view drives no tool of its own in its tooltip (Wine's), the
// tree registers one, and the tooltip's requests reach the tree as the tooltip
// sends them: TTN_GETDISPINFO in a WM_NOTIFY to the tool's window.
class DetailTipToolTest : public DetailTipTest {
 protected:
  HWND Tooltip() {
    return reinterpret_cast<HWND>(::SendMessageW(tree.GetSafeHwnd(), TVM_GETTOOLTIPS, 0, 0));
  }

  TTTOOLINFOW ToolInfo() {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = tree.GetSafeHwnd();
    tool.uId = DetailTips::kTool;
    EXPECT_TRUE(::SendMessageW(Tooltip(), TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool)));
    return tool;
  }

  void PointerAt(CPoint client) {
    ::ClientToScreen(tree.GetSafeHwnd(), &client);
    ::SetCursorPos(client.x, client.y);
  }

  CPoint TextCentre(HTREEITEM item) {
    CRect rect;
    tree.GetItemRect(item, &rect, TRUE);
    return rect.CenterPoint();
  }

  // The text the tree gives the tooltip for the item under the pointer.
  std::string AskAsTooltip(UINT code) {
    if (code == TTN_GETDISPINFOW) {
      NMTTDISPINFOW info{};
      info.hdr = {Tooltip(), DetailTips::kTool, TTN_GETDISPINFOW};
      ::SendMessageW(tree.GetSafeHwnd(), WM_NOTIFY, DetailTips::kTool,
                     reinterpret_cast<LPARAM>(&info));
      return info.lpszText != nullptr ? WideToUtf8(info.lpszText) : "(null)";
    }
    NMTTDISPINFOA info{};
    info.hdr = {Tooltip(), DetailTips::kTool, TTN_GETDISPINFOA};
    ::SendMessageW(tree.GetSafeHwnd(), WM_NOTIFY, DetailTips::kTool,
                   reinterpret_cast<LPARAM>(&info));
    if (info.lpszText == nullptr) return "(null)";
    wchar_t wide[INFOTIPSIZE] = {};
    ::MultiByteToWideChar(CP_ACP, 0, info.lpszText, -1, wide, INFOTIPSIZE);
    return WideToUtf8(wide);
  }

  // The tooltip's text closes every line with a no-break space (see
  // TreeDetailTips.cpp); the same text without them.
  static std::string Unpadded(std::string text) {
    for (size_t at = text.find("\xC2\xA0"); at != std::string::npos; at = text.find("\xC2\xA0", at)) {
      text.erase(at, 2);
    }
    return text;
  }
};

TEST_F(DetailTipToolTest, TheTreeRegistersOneToolOfItsOwn) {
  AddFrame({.name = "Pressure"});
  ASSERT_NE(Tooltip(), nullptr);
  ASSERT_EQ(::SendMessageW(Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 0) << "the tree-view drives its tooltip";
  InitTree();
  InitTree();
  EXPECT_EQ(::SendMessageW(Tooltip(), TTM_GETTOOLCOUNT, 0, 0), 1);
  EXPECT_EQ(ToolInfo().uId, DetailTips::kTool);
}

// The tooltip hears of the pointer through the tree's mouse messages: resting
// on an item shows that item's tip.
TEST_F(DetailTipToolTest, APointerRestingOnAnItemShowsItsTip) {
  AddFrame({.name = "Pressure"});
  AddFrame({.name = "Lift"});
  InitTree();
  const HTREEITEM lift = Item({"All Frames", "Lift"});
  ::SendMessageW(Tooltip(), TTM_SETDELAYTIME, TTDT_INITIAL, 1);
  const CPoint at = TextCentre(lift);
  PointerAt(at);
  ASSERT_FALSE(::IsWindowVisible(Tooltip()));
  ::SendMessageW(tree.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
  // The tooltip's own timer shows the tip; a generous bound only stops a
  // broken relay from hanging the test.
  const DWORD start = ::GetTickCount();
  while (!::IsWindowVisible(Tooltip()) && ::GetTickCount() - start < 5000) {
    Pump();
    ::Sleep(5);
  }
  ASSERT_TRUE(::IsWindowVisible(Tooltip())) << "no tip after the pointer rested on an item";
  wchar_t text[INFOTIPSIZE] = {};
  TTTOOLINFOW current{};
  current.cbSize = sizeof current;
  current.lpszText = text;
  ASSERT_TRUE(::SendMessageW(Tooltip(), TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)));
  EXPECT_EQ(current.uId, DetailTips::kTool);
  CRect item;
  tree.GetItemRect(lift, &item, FALSE);
  EXPECT_EQ(CRect(current.rect), item) << "the tool is the item while its tip shows";
}

// A tip that shows is taken down when a refresh or a check box changes what
// it would say; a refresh that changes nothing of it leaves it.
TEST_F(DetailTipToolTest, ATipThatNoLongerTellsTheTruthIsTakenDown) {
  const QvxUniqueID lift = AddFrame({.name = "Lift"});
  const QvxUniqueID other = AddFrame({.name = "Other"});
  InitTree();
  ::SendMessageW(Tooltip(), TTM_SETDELAYTIME, TTDT_INITIAL, 1);
  auto showTip = [&] {
    const CPoint at = TextCentre(Item({"All Frames", "Lift"}));
    PointerAt(at);
    ::SendMessageW(tree.GetSafeHwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    const DWORD start = ::GetTickCount();
    while (!::IsWindowVisible(Tooltip()) && ::GetTickCount() - start < 5000) {
      Pump();
      ::Sleep(5);
    }
    return ::IsWindowVisible(Tooltip()) != FALSE;
  };
  ASSERT_TRUE(showTip()) << "no tip";
  qvx::MoveFrame(other, 2, 2);
  Refresh();
  EXPECT_TRUE(::IsWindowVisible(Tooltip())) << "nothing of Lift changed";

  qvx::MoveFrame(lift, -100, -100);  // "State: hidden" from now on
  Refresh();
  EXPECT_FALSE(::IsWindowVisible(Tooltip())) << "the tip still says the frame is shown";

  ASSERT_TRUE(showTip());
  const HTREEITEM item = Item({"All Frames", "Lift"});
  tree.ToggleCheck(item);
  qvx::MoveFrame(lift, 1, 1);
  tree.ShowTrueCheckStates(item);
  EXPECT_FALSE(::IsWindowVisible(Tooltip())) << "after the check box's command";
}

TEST_F(DetailTipToolTest, TheTooltipGetsTheTipOfTheItemUnderThePointerInEitherCharacterSet) {
  const QvxUniqueID wing = AddDataset("Wing");
  AddFrame({.name = "Pressure", .dataset = wing, .category = "Aero"});
  AddFrame({.name = "Lift", .plotType = QvxPlotType_2D});
  InitTree();
  const HTREEITEM pressure = Item({"All Frames", "Pressure"});
  const std::string expected = Tip(pressure);
  ASSERT_NE(expected, "");

  for (const UINT code : {TTN_GETDISPINFOW, TTN_GETDISPINFOA}) {
    SCOPED_TRACE(code == TTN_GETDISPINFOW ? "Unicode" : "ANSI");
    PointerAt(TextCentre(pressure));
    const std::string tip = AskAsTooltip(code);
    EXPECT_EQ(Unpadded(tip), expected);
    EXPECT_NE(tip.find("Plot type: XY\xC2\xA0\r\n"), std::string::npos) << tip;
    PointerAt(TextCentre(Item({"All Frames"})));
    EXPECT_EQ(AskAsTooltip(code), "2 frames, 2 shown\xC2\xA0");
    // Below the last item there is nothing to tell.
    CRect client;
    tree.GetClientRect(&client);
    PointerAt(CPoint(client.right - 4, client.bottom - 4));
    EXPECT_EQ(AskAsTooltip(code), "");
  }
}

TEST_F(DetailTipToolTest, WhileATipShowsTheToolIsTheItemThenTheWholeTreeAgain) {
  AddFrame({.name = "Pressure"});
  AddFrame({.name = "Lift"});
  InitTree();
  const HTREEITEM lift = Item({"All Frames", "Lift"});
  const RECT whole = ToolInfo().rect;

  PointerAt(TextCentre(lift));
  ASSERT_NE(AskAsTooltip(TTN_GETDISPINFOW), "");
  CRect item;
  tree.GetItemRect(lift, &item, FALSE);
  EXPECT_EQ(CRect(ToolInfo().rect), item);

  // The tip ends when the pointer leaves the item: the tool covers the tree again.
  NMHDR pop{Tooltip(), DetailTips::kTool, static_cast<UINT>(TTN_POP)};
  ::SendMessageW(tree.GetSafeHwnd(), WM_NOTIFY, DetailTips::kTool, reinterpret_cast<LPARAM>(&pop));
  EXPECT_EQ(CRect(ToolInfo().rect), CRect(whole));
}
