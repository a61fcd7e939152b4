// The dialog through its real windows: the template it is made from, opening
// and closing, resizing, its buttons and keys.
#include "AddOnFixture.h"

#include "resource.h"

#include <cstring>

namespace {

// One control or the dialog itself, as a dialog template holds it.
struct TemplateItem {
  DWORD style = 0;
  int id = 0;
  std::wstring className;  // ordinals as their class names
  std::wstring text;
  short x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
  TemplateItem dialog;
  WORD pointSize = 0;
  std::wstring font;
  std::vector<TemplateItem> controls;
};

class TemplateReader {
 public:
  explicit TemplateReader(const BYTE* data) : p_(data) {}
  WORD Word() { WORD w; std::memcpy(&w, p_, 2); p_ += 2; return w; }
  DWORD Dword() { DWORD d; std::memcpy(&d, p_, 4); p_ += 4; return d; }
  BYTE Byte() { return *p_++; }
  std::wstring String() {
    std::wstring s;
    for (WORD c = Word(); c != 0; c = Word()) s += static_cast<wchar_t>(c);
    return s;
  }
  // A name or an ordinal (0xFFFF then the number).
  std::wstring NameOrOrdinal() {
    WORD first;
    std::memcpy(&first, p_, 2);
    if (first == 0xFFFF) {
      p_ += 2;
      switch (Word()) {
        case 0x80: return L"Button";
        case 0x81: return L"Edit";
        case 0x82: return L"Static";
        default: return L"#ordinal";
      }
    }
    return String();
  }
  void AlignDword(const BYTE* base) {
    while ((p_ - base) % 4 != 0) ++p_;
  }

 private:
  const BYTE* p_;
};

// Reads a DIALOG or DIALOGEX template.
DialogTemplate ReadTemplate(const BYTE* base) {
  DialogTemplate result;
  TemplateReader r(base);
  const WORD version = r.Word();
  const WORD signature = r.Word();
  const bool extended = version == 1 && signature == 0xFFFF;
  int count = 0;
  if (extended) {
    r.Dword();  // help id
    r.Dword();  // extended style
    result.dialog.style = r.Dword();
  } else {
    result.dialog.style = MAKELONG(version, signature);
    r.Dword();  // extended style
  }
  count = r.Word();
  result.dialog.x = static_cast<short>(r.Word());
  result.dialog.y = static_cast<short>(r.Word());
  result.dialog.cx = static_cast<short>(r.Word());
  result.dialog.cy = static_cast<short>(r.Word());
  r.NameOrOrdinal();  // menu
  result.dialog.className = r.NameOrOrdinal();
  result.dialog.text = r.String();
  if (result.dialog.style & DS_SETFONT) {
    result.pointSize = r.Word();
    if (extended) {
      r.Word();  // weight
      r.Byte();  // italic
      r.Byte();  // character set
    }
    result.font = r.String();
  }
  for (int i = 0; i < count; ++i) {
    r.AlignDword(base);
    TemplateItem item;
    if (extended) {
      r.Dword();  // help id
      r.Dword();  // extended style
      item.style = r.Dword();
    } else {
      item.style = r.Dword();
      r.Dword();  // extended style
    }
    item.x = static_cast<short>(r.Word());
    item.y = static_cast<short>(r.Word());
    item.cx = static_cast<short>(r.Word());
    item.cy = static_cast<short>(r.Word());
    item.id = extended ? static_cast<int>(r.Dword()) : r.Word();
    item.className = r.NameOrOrdinal();
    item.text = r.NameOrOrdinal();
    const WORD extra = r.Word();
    for (WORD k = 0; k < extra; ++k) r.Byte();
    result.controls.push_back(item);
  }
  return result;
}

bool SameClass(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, TRUE) == CSTR_EQUAL;
}

// Position and size are converted apart, as the dialog manager places controls.
RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy) {
  RECT place = {x, y, cx, cy};
  ::MapDialogRect(dialog, &place);
  return {place.left, place.top, place.left + place.right, place.top + place.bottom};
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void Resize(HWND window, int width, int height) {
  ::SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  AddOnFixture::RunIdle();
}

}  // namespace

class DialogTest : public AddOnFixture {
 protected:
  void SetUp() override {
    AddOnFixture::SetUp();
    StartWithThreeFrames();
  }
};

TEST_F(DialogTest, Template129IsTheDialogOfTheTable) {
  HRSRC found = ::FindResourceW(module, MAKEINTRESOURCEW(IDD_VARNEL_DIALOG), MAKEINTRESOURCEW(5));
  ASSERT_NE(found, nullptr);
  const auto* data = static_cast<const BYTE*>(::LockResource(::LoadResource(module, found)));
  ASSERT_NE(data, nullptr);
  const DialogTemplate t = ReadTemplate(data);

  EXPECT_EQ(t.dialog.text, L"Varnel Dialog");
  EXPECT_EQ(t.dialog.style & ~static_cast<DWORD>(DS_SETFONT),
            static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME))
      << "pop-up, caption, system menu, sizing border, not visible";
  EXPECT_EQ(t.dialog.x, 0);
  EXPECT_EQ(t.dialog.y, 0);
  EXPECT_EQ(t.dialog.cx, 240);
  EXPECT_EQ(t.dialog.cy, 200) << "the filter's row below the tree";
  EXPECT_EQ(t.pointSize, 8);
  EXPECT_EQ(t.font, L"MS Sans Serif");

  const DWORD child = WS_CHILD | WS_VISIBLE;
  const TemplateItem expected[] = {
      {child | BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 1018, L"Button", L"Sort by Name", 7, 7, 59, 10},
      {child | BS_AUTORADIOBUTTON, 1019, L"Button", L"Sort by Frame Order", 77, 7, 79, 10},
      // The selection shows without the focus too.
      {child | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
       1000, L"SysTreeView32", L"Tree1", 7, 20, 169, 155},
      {child | BS_DEFPUSHBUTTON | WS_TABSTOP, 8, L"Button", L"Close", 183, 7, 50, 14},
      {child | BS_PUSHBUTTON | WS_TABSTOP, 9, L"Button", L"Help", 183, 26, 50, 14},
      // The filter's row: the box as wide as the tree, the count (shown with
      // a filter only) under the buttons.
      {child | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 1020, L"Edit", L"", 7, 180, 169, 13},
      {WS_CHILD | SS_LEFT | SS_NOPREFIX, 1021, L"Static", L"", 183, 182, 50, 10},
  };
  ASSERT_EQ(t.controls.size(), std::size(expected));
  for (size_t i = 0; i < t.controls.size(); ++i) {
    const TemplateItem& got = t.controls[i];
    const TemplateItem& want = expected[i];
    SCOPED_TRACE("control " + std::to_string(want.id));
    EXPECT_EQ(got.id, want.id);
    EXPECT_TRUE(SameClass(got.className, want.className));
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.style, want.style);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.cx, want.cx);
    EXPECT_EQ(got.cy, want.cy);
  }
}

TEST_F(DialogTest, FirstOpeningShowsTheTemplateWithFrameOrderSelected) {
  ASSERT_TRUE(OpenDialog());
  HWND dialog = Dialog();
  EXPECT_TRUE(::IsWindowVisible(dialog));
  EXPECT_EQ(::GetActiveWindow(), dialog);
  EXPECT_EQ(::GetParent(dialog), nullptr);

  RECT client = {};
  ::GetClientRect(dialog, &client);
  const RECT templateSize = DialogUnits(dialog, 0, 0, 240, 200);
  EXPECT_EQ(Width(client), Width(templateSize));
  EXPECT_EQ(Height(client), Height(templateSize));

  // The controls stand where the template puts them.
  struct Placed {
    int id, x, y, cx, cy;
  };
  for (const Placed& p : {Placed{1018, 7, 7, 59, 10}, Placed{1019, 77, 7, 79, 10},
                          Placed{1000, 7, 20, 169, 155}, Placed{8, 183, 7, 50, 14},
                          Placed{9, 183, 26, 50, 14}, Placed{1020, 7, 180, 169, 13},
                          Placed{1021, 183, 182, 50, 10}}) {
    const RECT want = DialogUnits(dialog, p.x, p.y, p.cx, p.cy);
    const RECT got = ControlRect(p.id);
    EXPECT_EQ(got.left, want.left) << p.id;
    EXPECT_EQ(got.top, want.top) << p.id;
    EXPECT_EQ(got.right, want.right) << p.id;
    EXPECT_EQ(got.bottom, want.bottom) << p.id;
  }

  EXPECT_TRUE(IsChecked(1019));
  EXPECT_FALSE(IsChecked(1018));
  EXPECT_TRUE(::IsWindowEnabled(Control(1018)));
  EXPECT_TRUE(::IsWindowEnabled(Control(1019)));
  ASSERT_NE(Item({"All Frames", "Gamma"}), nullptr);
  EXPECT_TRUE(IsExpanded(Item({"All Frames"})));
  ExpectHostBalanced();
}

TEST_F(DialogTest, ReopeningRestoresPlaceSizeSortOrderAndExpandedGroups) {
  ASSERT_TRUE(OpenDialog());
  HWND dialog = Dialog();
  const RECT base = WindowRect(dialog);
  const RECT baseClose = ControlRect(IDCLOSE);

  // Group by plot type, expand the "XY" group, sort by name, move and resize.
  ::SendMessageW(Control(1000), WM_COMMAND, ID_FRAME_GROUPBY_PLOTTYPE, 0);
  Pump();
  HTREEITEM xy = Item({"All Frames", "XY"});
  ASSERT_NE(xy, nullptr);
  ASSERT_NE(Item({"All Frames", "2D"}), nullptr);
  ::SendMessageW(Control(1000), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(xy));
  Click(1018);
  ASSERT_TRUE(IsChecked(1018));
  ::SetWindowPos(dialog, nullptr, base.left + 60, base.top + 45, Width(base) + 40,
                 Height(base) + 30, SWP_NOZORDER);
  RunIdle();
  const RECT moved = WindowRect(dialog);
  ExpectHostBalanced();

  Click(IDCLOSE);
  EXPECT_TRUE(DialogWindows().empty());
  ExpectHostBalanced();

  ASSERT_TRUE(OpenDialog());
  const RECT reopened = WindowRect(Dialog());
  EXPECT_EQ(reopened.left, moved.left);
  EXPECT_EQ(reopened.top, moved.top);
  EXPECT_EQ(reopened.right, moved.right);
  EXPECT_EQ(reopened.bottom, moved.bottom);
  EXPECT_TRUE(IsChecked(1018));
  EXPECT_FALSE(IsChecked(1019));
  ASSERT_NE(Item({"All Frames", "XY"}), nullptr);
  EXPECT_TRUE(IsExpanded(Item({"All Frames", "XY"})));
  EXPECT_FALSE(IsExpanded(Item({"All Frames", "2D"})));
  // The controls are laid out for the restored size.
  EXPECT_EQ(ControlRect(IDCLOSE).left, baseClose.left + 40);
  ExpectHostBalanced();
}

TEST_F(DialogTest, GrowingMovesTheButtonsAndStretchesTheTree) {
  ASSERT_TRUE(OpenDialog());
  HWND dialog = Dialog();
  const RECT base = WindowRect(dialog);
  const RECT close = ControlRect(IDCLOSE);
  const RECT help = ControlRect(IDHELP);
  const RECT tree = ControlRect(1000);
  const RECT radio = ControlRect(1018);

  Resize(dialog, Width(base) + 30, Height(base));
  EXPECT_EQ(ControlRect(IDCLOSE).left, close.left + 30);
  EXPECT_EQ(ControlRect(IDCLOSE).top, close.top);
  EXPECT_EQ(ControlRect(IDHELP).left, help.left + 30);
  EXPECT_EQ(ControlRect(IDHELP).right, help.right + 30);
  EXPECT_EQ(ControlRect(1000).left, tree.left);
  EXPECT_EQ(ControlRect(1000).right, tree.right + 30);
  EXPECT_EQ(ControlRect(1000).bottom, tree.bottom);
  EXPECT_EQ(ControlRect(1018).left, radio.left) << "unregistered controls stay put";

  Resize(dialog, Width(base) + 30, Height(base) + 20);
  EXPECT_EQ(ControlRect(1000).bottom, tree.bottom + 20);
  EXPECT_EQ(ControlRect(1000).right, tree.right + 30);
  EXPECT_EQ(ControlRect(IDCLOSE).top, close.top) << "the buttons do not move down";
  EXPECT_EQ(ControlRect(IDHELP).top, help.top);

  // Asked for 10 pixels narrower than the base, the window stops at the base:
  // everything moves back by the 30 it grew, not by 40.
  Resize(dialog, Width(base) - 10, Height(base));
  EXPECT_EQ(Width(WindowRect(dialog)), Width(base));
  EXPECT_EQ(ControlRect(IDCLOSE).left, close.left);
  EXPECT_EQ(ControlRect(IDHELP).left, help.left);
  EXPECT_EQ(ControlRect(1000).right, tree.right);
  EXPECT_EQ(ControlRect(1000).bottom, tree.bottom);
  ExpectHostBalanced();
}

TEST_F(DialogTest, CannotBeMadeSmallerThanTheTemplateEvenAfterReopeningLarger) {
  ASSERT_TRUE(OpenDialog());
  const RECT base = WindowRect(Dialog());

  MINMAXINFO info = {};
  ::SendMessageW(Dialog(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, Width(base));
  EXPECT_EQ(info.ptMinTrackSize.y, Height(base));

  Resize(Dialog(), Width(base) / 2, Height(base) / 2);
  EXPECT_EQ(Width(WindowRect(Dialog())), Width(base));
  EXPECT_EQ(Height(WindowRect(Dialog())), Height(base));

  // Reopened larger, the minimum is still the template size.
  Resize(Dialog(), Width(base) + 100, Height(base) + 80);
  Click(IDCLOSE);
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(Width(WindowRect(Dialog())), Width(base) + 100);
  Resize(Dialog(), Width(base) / 2, Height(base) / 2);
  EXPECT_EQ(Width(WindowRect(Dialog())), Width(base));
  EXPECT_EQ(Height(WindowRect(Dialog())), Height(base));
}

TEST_F(DialogTest, HelpSaysThereIsNoHelpAndChangesNothing) {
  ASSERT_TRUE(OpenDialog());
  const std::vector<qvx::Frame> before = qvx::Frames();
  qvx::ClearTrace();
  Click(IDHELP);
  ASSERT_EQ(modal.Events().size(), 1u);
  EXPECT_EQ(modal.Events()[0].kind, CScriptedModalService::Event::MessageBoxShown);
  EXPECT_EQ(modal.Events()[0].text, "No help is available.");
  EXPECT_EQ(modal.Events()[0].type & MB_TYPEMASK, static_cast<UINT>(MB_OK));
  EXPECT_EQ(qvx::TotalCalls(), 0) << "help asks nothing of the host";
  EXPECT_NE(Dialog(), nullptr);
  EXPECT_EQ(qvx::Frames().size(), before.size());
}

TEST_F(DialogTest, ChoosingTheMenuOptionAgainBringsTheOpenWindowForward) {
  ASSERT_TRUE(OpenDialog());
  HWND first = Dialog();
  // Something else becomes active first.
  HWND other = ::CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 300, 300, 50, 50,
                                 nullptr, nullptr, nullptr, nullptr);
  ::SetActiveWindow(other);
  ASSERT_NE(::GetActiveWindow(), first);

  ASSERT_TRUE(qvx::ChooseMenuOption(QvxStandardMenu_Tools, "&Advanced Varnel"));
  Pump();
  EXPECT_EQ(DialogWindows().size(), 1u) << "no second window";
  EXPECT_EQ(Dialog(), first);
  EXPECT_EQ(::GetActiveWindow(), first);
  ::DestroyWindow(other);
  ExpectHostBalanced();
}

// Close, the window's close request, Escape and Enter all close and save:
// Enter presses the default button, Close. The OK command itself (the
// template has no button of its id) closes nothing.
TEST_F(DialogTest, CloseEscapeAndEnterCloseAndSaveTheState) {
  struct Way {
    const char* name;
    void (*close)(HWND);
  };
  const Way ways[] = {
      {"Close button", [](HWND) { AddOnFixture::Click(IDCLOSE); }},
      {"close request", [](HWND d) { ::SendMessageW(d, WM_CLOSE, 0, 0); }},
      {"Escape", [](HWND d) {
         MSG msg = {d, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
         ::SetFocus(::GetDlgItem(d, 1000));
         ::IsDialogMessageW(d, &msg);
       }},
      // As a host's message loop that runs the dialog manager delivers it.
      {"Enter in the tree", [](HWND d) {
         HWND tree = ::GetDlgItem(d, 1000);
         ::SetFocus(tree);
         MSG msg = {tree, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
         ::IsDialogMessageW(d, &msg);
       }},
  };
  int shift = 0;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(OpenDialog());
    HWND dialog = Dialog();
    shift += 10;
    ::SetWindowPos(dialog, nullptr, shift, shift, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const RECT placed = WindowRect(dialog);

    ::SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    Pump();
    EXPECT_EQ(Dialog(), dialog) << "the OK command leaves the window open";

    way.close(dialog);
    Pump();
    EXPECT_TRUE(DialogWindows().empty());
    ExpectHostBalanced();
    ASSERT_TRUE(OpenDialog());
    EXPECT_EQ(WindowRect(Dialog()).left, placed.left);
    EXPECT_EQ(WindowRect(Dialog()).top, placed.top);
    Click(IDCLOSE);
  }
}

// A drag ends with its window. The next window starts with no drag: the bare
// pointer highlights nothing, resting on a group opens nothing, and keys reach
// the tree.
TEST_F(DialogTest, ClosingTheDialogDuringADragEndsTheDrag) {
  struct Way {
    const char* name;
    void (*close)(HWND);
  };
  const Way ways[] = {
      {"Alt+F4", [](HWND d) { ::SendMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
      {"close request", [](HWND d) { ::SendMessageW(d, WM_CLOSE, 0, 0); }},
  };
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_TRUE(OpenDialog());
    HWND tree = Control(1000);
    BeginDrag(tree, Item({"All Frames", "Gamma"}));
    ASSERT_EQ(::GetCapture(), tree) << "the drag did not start";
    const POINT onAlpha = TextPoint(tree, Item({"All Frames", "Alpha"}));
    ::SendMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onAlpha.x, onAlpha.y));
    ASSERT_EQ(TreeView_GetDropHilight(tree), Item({"All Frames", "Alpha"}));

    way.close(Dialog());
    Pump();
    ASSERT_TRUE(DialogWindows().empty());
    EXPECT_EQ(::ImageList_GetDragImage(nullptr, nullptr), nullptr) << "the drag image outlived the window";
    ExpectHostBalanced();

    ASSERT_TRUE(OpenDialog());
    tree = Control(1000);
    EXPECT_NE(::GetCapture(), tree);
    const POINT onBeta = TextPoint(tree, Item({"All Frames", "Beta"}));
    ::SendMessageW(tree, WM_MOUSEMOVE, 0, MAKELPARAM(onBeta.x, onBeta.y));
    EXPECT_EQ(TreeView_GetDropHilight(tree), nullptr) << "the bare pointer drop-highlights";
    EXPECT_FALSE(::KillTimer(tree, 1)) << "the drag timer runs in the new window";
    TreeView_SelectItem(tree, Item({"All Frames", "Gamma"}));
    ::SendMessageW(tree, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_NE(TreeView_GetSelection(tree), Item({"All Frames", "Gamma"})) << "the key was swallowed";
    ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(onBeta.x, onBeta.y));
    EXPECT_EQ(qvx::DrawingOrder(), order) << "the release dropped";
    Click(IDCLOSE);
    ExpectHostBalanced();
  }
}

TEST_F(DialogTest, SortButtonsRebuildTheTreeInTheirOrder) {
  ASSERT_TRUE(OpenDialog());
  HWND tree = Control(1000);
  auto leaves = [&] {
    std::vector<std::string> names;
    HTREEITEM root = TreeView_GetRoot(tree);
    for (HTREEITEM i = TreeView_GetChild(tree, root); i; i = TreeView_GetNextSibling(tree, i))
      names.push_back(ItemText(i));
    return names;
  };
  const std::vector<std::string> byOrder = leaves();
  Click(1018);
  EXPECT_EQ(leaves(), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  Click(1019);
  EXPECT_EQ(leaves(), byOrder);
  ExpectHostBalanced();
}

// A host failure while the dialog builds its tree is reported through the
// host's log; the window still opens, the host is left balanced, and the next
// refresh shows the frames.
TEST_F(DialogTest, AHostFailureWhileOpeningIsReportedAndTheWindowStaysUsable) {
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetCount");
  ASSERT_TRUE(OpenDialog());
  bool reported = false;
  for (const std::string& line : qvx::LogLines()) {
    reported = reported || line.find("Varnel: the dialog's initialisation failed") != std::string::npos;
  }
  EXPECT_TRUE(reported);
  EXPECT_TRUE(IsChecked(1019));
  ExpectHostBalanced();

  Click(1018);
  EXPECT_NE(Item({"All Frames", "Alpha"}), nullptr);
  ExpectHostBalanced();
}

// A host call that throws inside a command of the tree is caught by the
// command, which puts back what it wrote and tells the user; one that throws
// elsewhere in a handler (a deletion, which cannot be put back) is stopped in
// the window procedure and reported through the host's log, as the add-on's
// other failures are. Either way the frames stay as they were and the tree
// goes on working.
TEST_F(DialogTest, AThrowInsideATreeHandlerIsToldOrReportedThroughTheHostsLog) {
  ASSERT_TRUE(OpenDialog());
  HWND tree = Control(1000);
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  const qvx::Frame beta = *qvx::FindFrameByName("Beta");
  const auto logged = [] {
    int count = 0;
    for (const std::string& line : qvx::LogLines()) {
      count += line == "Varnel: window procedure failed: injected host fault";
    }
    return count;
  };
  const auto lastMessage = [this] {
    for (auto it = modal.Events().rbegin(); it != modal.Events().rend(); ++it) {
      if (it->kind == CScriptedModalService::Event::MessageBoxShown) return it->text;
    }
    return std::string();
  };

  // A command of the frame menu.
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameSetPosAndSize");
  ChooseFromMenu(tree, Item({"All Frames", "Beta"}), {"Hide Frame"});
  EXPECT_EQ(qvx::TraceCount("FrameSetPosAndSize"), 1) << "the fault struck";
  EXPECT_EQ(lastMessage(), "The frame could not be hidden.");
  EXPECT_EQ(logged(), 0);
  EXPECT_EQ(qvx::FindFrameByName("Beta")->x, beta.x) << "Beta was not hidden";
  ExpectHostBalanced();

  // A drop, struck past the end of the drag, where it asks the host about
  // the frames.
  qvx::ClearTrace();
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetCount");
  BeginDrag(tree, Item({"All Frames", "Gamma"}));
  ASSERT_EQ(::GetCapture(), tree) << "the drag did not start";
  const POINT onAlpha = TextPoint(tree, Item({"All Frames", "Alpha"}));
  ::SendMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onAlpha.x, onAlpha.y));
  ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(onAlpha.x, onAlpha.y));
  Pump();
  EXPECT_EQ(qvx::TraceCount("FrameGetCount"), 1) << "the fault struck";
  EXPECT_EQ(lastMessage(), "The frame could not be moved.");
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_NE(::GetCapture(), tree);
  ExpectHostBalanced();

  // A drop whose very lock throws still ends the drag.
  qvx::ClearTrace();
  modal.Clear();
  BeginDrag(tree, Item({"All Frames", "Gamma"}));
  ASSERT_EQ(::GetCapture(), tree) << "the drag did not start";
  ::SendMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onAlpha.x, onAlpha.y));
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "LockStart");
  ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(onAlpha.x, onAlpha.y));
  Pump();
  EXPECT_EQ(lastMessage(), "The frame could not be moved.");
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_NE(::GetCapture(), tree) << "the drag still holds the mouse";
  EXPECT_EQ(TreeView_GetDropHilight(tree), nullptr) << "the drop target is still highlighted";
  ExpectHostBalanced();

  // A deletion lets the throw out to the window procedure.
  responder.AnswerYes();
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameDeleteActive");
  ChooseFromMenu(tree, Item({"All Frames", "Gamma"}), {"Delete Frame"});
  EXPECT_EQ(logged(), 1);
  EXPECT_EQ(qvx::DrawingOrder(), order);
  ExpectHostBalanced();

  // The tree still works: the same command, without the fault, hides Beta.
  ChooseFromMenu(tree, Item({"All Frames", "Beta"}), {"Hide Frame"});
  EXPECT_NE(qvx::FindFrameByName("Beta")->x, beta.x);
  EXPECT_EQ(logged(), 1);
  ExpectHostBalanced();
}
