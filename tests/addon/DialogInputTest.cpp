// The dialog's keyboard and its questions, through the real windows: keys
// during a drag, the keyboard's context menu, and the dialog taking no input
// while a question of it waits.
//
// Keys and a user's clicks go through the system's input (SendInput), which
// delivers them where a user's would go: keys to the window that has the
// focus. They are delivered as a host's message loop does, through the dialog
// manager (IsDialogMessage) for the dialog's windows. The tests hold the
// desktop alone (the foreground window takes the keys).
#include "AddOnFixture.h"

#include "resource.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// As the host's loop: the dialog manager first for the dialog's windows.
void PumpAsHost() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    HWND dialog = AddOnFixture::Dialog();
    if (dialog != nullptr && msg.hwnd != nullptr && (msg.hwnd == dialog || ::IsChild(dialog, msg.hwnd)) &&
        ::IsDialogMessageW(dialog, &msg)) {
      continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// Holds Shift in the thread's keyboard state while it lives.
class ShiftState {
 public:
  explicit ShiftState(bool held) {
    ::GetKeyboardState(m_saved);
    BYTE state[256];
    std::copy(std::begin(m_saved), std::end(m_saved), state);
    state[VK_SHIFT] = state[VK_LSHIFT] = held ? 0x80 : 0;
    ::SetKeyboardState(state);
  }
  ~ShiftState() { ::SetKeyboardState(m_saved); }
  ShiftState(const ShiftState&) = delete;
  ShiftState& operator=(const ShiftState&) = delete;

 private:
  BYTE m_saved[256] = {};
};

INPUT Keyboard(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.dwFlags = (vk == VK_APPS || vk == VK_DELETE ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

// Sends the input through the system and delivers what it makes, as a box's
// own loop or the host's would, until the last key's release is handled.
void SendInputs(const std::vector<INPUT>& inputs) {
  ASSERT_EQ(::SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT)),
            inputs.size());
  for (int i = 0; i < 10; ++i) {
    PumpAsHost();
    ::Sleep(10);
  }
}

// A key pressed and released on the keyboard, with Shift held around it when
// asked: the system delivers it to the window that has the focus.
void PressKey(WORD vk, bool shift = false) {
  std::vector<INPUT> inputs;
  if (shift) inputs.push_back(Keyboard(VK_SHIFT, false));
  inputs.push_back(Keyboard(vk, false));
  inputs.push_back(Keyboard(vk, true));
  if (shift) inputs.push_back(Keyboard(VK_SHIFT, true));
  SendInputs(inputs);
}

// Forwards to the fixture's scripted service and keeps where each popup was
// asked to open, which the scripted service does not record.
class PopupPositions : public CModalService {
 public:
  explicit PopupPositions(CModalService& inner) : m_inner(inner), m_previous(AfxSetModalService(this)) {}
  ~PopupPositions() override { AfxSetModalService(m_previous); }
  int MessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) override {
    return m_inner.MessageBox(owner, text, caption, type);
  }
  UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override {
    positions.push_back({x, y});
    return m_inner.TrackPopupMenu(menu, flags, x, y, owner);
  }
  std::vector<POINT> positions;  // screen coordinates

 private:
  CModalService& m_inner;
  CModalService* m_previous;
};

bool MenuHas(const std::vector<CMenuItemInfo>& menu, const std::string& text) {
  for (const CMenuItemInfo& item : menu) {
    if (item.text == text || MenuHas(item.submenu, text)) return true;
  }
  return false;
}

// Answers as the fixture's scripted responder does, and runs `during` first,
// while the question waits. The host's interface names its member
// MessageBox, which <windows.h> would rename here.
#pragma push_macro("MessageBox")
#undef MessageBox
class WatchingResponder : public qvx::ScriptedResponder {
 public:
  std::function<void()> during;
  bool MessageBox(const std::string& text, int kind) override {
    if (during) during();
    return ScriptedResponder::MessageBox(text, kind);
  }
  bool GetSimpleText(const std::string& prompt, const std::string& defaultText, std::string* answer) override {
    if (during) during();
    return ScriptedResponder::GetSimpleText(prompt, defaultText, answer);
  }
};
#pragma pop_macro("MessageBox")

INPUT Mouse(DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

class DialogInputTest : public AddOnFixture {
 protected:
  void SetUp() override {
    AddOnFixture::SetUp();
    StartWithThreeFrames();
  }
};

// A drag owns the keyboard, wherever the focus was when it began (the dialog
// opens with it on a sort button): Enter does nothing, Escape abandons the
// drag, and the dialog stays open. After the drag Escape closes the dialog
// again.
TEST_F(DialogInputTest, DuringADragEscapeCancelsItAndEnterDoesNothing) {
  const int focusAtStart[] = {IDC_SORT_BY_FRAME_ORDER, IDC_SORT_BY_NAME, IDCLOSE, IDHELP, IDC_FRAME_TREE};
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  for (const int id : focusAtStart) {
    SCOPED_TRACE("focus on control " + std::to_string(id));
    ASSERT_TRUE(OpenDialog());
    ::SetForegroundWindow(Dialog());
    ::SetFocus(Control(id));
    PumpAsHost();
    ASSERT_EQ(::GetFocus(), Control(id));
    HWND tree = Control(IDC_FRAME_TREE);
    const HTREEITEM alpha = Item({"All Frames", "Alpha"});
    BeginDrag(tree, Item({"All Frames", "Gamma"}));
    ASSERT_EQ(::GetCapture(), tree) << "no drag began";
    const POINT onAlpha = TextPoint(tree, alpha);
    // The pointer is where the user moved it: the system's own moves follow it.
    POINT pointer = onAlpha;
    ::ClientToScreen(tree, &pointer);
    ::SetCursorPos(pointer.x, pointer.y);
    ::SendMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(onAlpha.x, onAlpha.y));
    ASSERT_EQ(TreeView_GetDropHilight(tree), alpha);

    PressKey(VK_RETURN);
    ASSERT_NE(Dialog(), nullptr) << "Enter closed the dialog";
    EXPECT_EQ(::GetCapture(), tree) << "Enter ended the drag";
    EXPECT_EQ(TreeView_GetDropHilight(tree), alpha);

    PressKey(VK_ESCAPE);
    ASSERT_NE(Dialog(), nullptr) << "Escape closed the dialog";
    EXPECT_NE(::GetCapture(), tree) << "Escape left the drag running";
    EXPECT_EQ(TreeView_GetDropHilight(tree), nullptr);
    EXPECT_EQ(::ImageList_GetDragImage(nullptr, nullptr), nullptr);
    ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(onAlpha.x, onAlpha.y));
    PumpAsHost();
    EXPECT_EQ(qvx::DrawingOrder(), order) << "the abandoned drag dropped";

    PressKey(VK_ESCAPE);
    EXPECT_TRUE(DialogWindows().empty()) << "Escape without a drag no longer closes the dialog";
    ExpectHostBalanced();
  }
}

// Shift+F10 and the Menu key open the selected item's menu at the item, once,
// wherever the pointer rests.
TEST_F(DialogInputTest, ShiftF10AndTheMenuKeyOpenTheSelectedItemsMenuAtIt) {
  struct Key {
    const char* what;
    std::function<void()> press;
  };
  const Key keys[] = {
      {"Shift+F10", [] { PressKey(VK_F10, true); }},
      {"the Menu key", [] { PressKey(VK_APPS); }},
      // F10 is a system key (WM_SYSKEYDOWN); as a plain key press, as
      // `tree key F10 shift` sends it, it does the same.
      {"Shift+F10 as WM_KEYDOWN",
       [] {
         const ShiftState shift(true);
         ::SendMessageW(::GetFocus(), WM_KEYDOWN, VK_F10, 1);
         PumpAsHost();
       }},
  };
  struct Selection {
    std::vector<std::string> path;
    const char* menuHas;
  };
  const Selection selections[] = {{{"All Frames", "Beta"}, "Delete Frame"}, {{"All Frames"}, "Delete Group"}};
  ASSERT_TRUE(OpenDialog());
  ::SetForegroundWindow(Dialog());
  HWND tree = Control(IDC_FRAME_TREE);
  PopupPositions popups(modal);
  for (const Key& key : keys) {
    for (const Selection& selection : selections) {
      SCOPED_TRACE(std::string(key.what) + " on " + selection.path.back());
      const HTREEITEM item = selection.path.size() == 1 ? Item({"All Frames"}) : Item({"All Frames", "Beta"});
      TreeView_SelectItem(tree, item);
      ::SetFocus(tree);
      // The pointer rests on another item.
      POINT pointer = TextPoint(tree, Item({"All Frames", "Gamma"}));
      ::ClientToScreen(tree, &pointer);
      ::SetCursorPos(pointer.x, pointer.y);
      modal.CancelMenu();
      const size_t before = modal.Events().size();
      key.press();
      ASSERT_EQ(modal.Events().size(), before + 1) << "not one menu";
      const CScriptedModalService::Event& shown = modal.Events().back();
      EXPECT_EQ(shown.kind, CScriptedModalService::Event::MenuShown);
      EXPECT_TRUE(MenuHas(shown.menu, selection.menuHas));
      EXPECT_EQ(TreeView_GetSelection(tree), item);
      RECT text{};
      ASSERT_TRUE(TreeView_GetItemRect(tree, item, &text, TRUE));
      POINT centre{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
      ::ClientToScreen(tree, &centre);
      ASSERT_FALSE(popups.positions.empty());
      EXPECT_EQ(popups.positions.back().x, centre.x);
      EXPECT_EQ(popups.positions.back().y, centre.y);
    }
  }
  ExpectHostBalanced();
}

// While a question of the dialog waits, the dialog takes no input, as the
// owner of a modal box: a user's right click on another item opens no menu
// and Shift+Delete asks nothing more, also once the host's menu option has
// brought the dialog forward. Answered, the dialog is enabled and the active
// window again, with the focus where it was when it asked.
TEST_F(DialogInputTest, WhileAQuestionWaitsTheDialogTakesNoInput) {
  struct Case {
    const char* what;
    // Arms the answer and asks, from a dialog with Beta selected.
    std::function<void(qvx::ScriptedResponder&, CScriptedModalService&)> ask;
    int focusAfter;  // the control that had the focus when it asked
  };
  const Case cases[] = {
      {"the host's question of Shift+Delete",
       [](qvx::ScriptedResponder& host, CScriptedModalService&) {
         host.AnswerNo();
         PressKey(VK_DELETE, true);
       },
       IDC_FRAME_TREE},
      {"the host's question of Delete Group",
       [](qvx::ScriptedResponder& host, CScriptedModalService& menus) {
         host.AnswerNo();
         menus.ChooseMenuItem({"Delete Group"});
         TreeView_SelectItem(Control(IDC_FRAME_TREE), Item({"All Frames"}));
         PressKey(VK_APPS);
       },
       IDC_FRAME_TREE},
      {"the host's prompt of Edit Category",
       [](qvx::ScriptedResponder& host, CScriptedModalService& menus) {
         host.AnswerCancel();
         menus.ChooseMenuItem({"Edit Category..."});
         PressKey(VK_APPS);
       },
       IDC_FRAME_TREE},
      {"the dialog's own message box",
       [](qvx::ScriptedResponder&, CScriptedModalService&) { ::SendMessageW(Control(IDHELP), BM_CLICK, 0, 0); },
       IDHELP},
  };
  WatchingResponder watching;
  qvx::Responder* const previous = qvx::SetResponder(&watching);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(OpenDialog());
    HWND dialog = Dialog();
    HWND tree = Control(IDC_FRAME_TREE);
    ::SetForegroundWindow(dialog);
    TreeView_SelectItem(tree, Item({"All Frames", "Beta"}));
    ::SetFocus(tree);
    PumpAsHost();
    ASSERT_EQ(::GetActiveWindow(), dialog);

    int waited = 0;
    const auto whileWaiting = [&] {
      ++waited;
      EXPECT_FALSE(::IsWindowEnabled(dialog)) << "the dialog takes input while its question waits";
      HWND focus = ::GetFocus();
      EXPECT_TRUE(focus == nullptr || (focus != dialog && !::IsChild(dialog, focus)))
          << "the dialog keeps the keyboard focus";
      const size_t eventsBefore = modal.Events().size();
      const size_t asked = watching.Requests().size();
      // The user right-clicks Alpha, and presses Shift+Delete.
      POINT onAlpha = TextPoint(tree, Item({"All Frames", "Alpha"}));
      ::ClientToScreen(tree, &onAlpha);
      ::SetCursorPos(onAlpha.x, onAlpha.y);
      SendInputs({Mouse(MOUSEEVENTF_RIGHTDOWN), Mouse(MOUSEEVENTF_RIGHTUP), Keyboard(VK_SHIFT, false),
                  Keyboard(VK_DELETE, false), Keyboard(VK_DELETE, true), Keyboard(VK_SHIFT, true)});
      EXPECT_EQ(modal.Events().size(), eventsBefore) << "a menu opened or a box showed meanwhile";
      EXPECT_EQ(watching.Requests().size(), asked) << "a second question was asked meanwhile";
      // The host's window stays usable while the dialog's own box waits; its
      // menu option brings the open dialog forward, still taking no input.
      ASSERT_TRUE(qvx::ChooseMenuOption(QvxStandardMenu_Tools, "&Advanced Varnel"));
      PumpAsHost();
      EXPECT_EQ(DialogWindows().size(), 1u);
      EXPECT_FALSE(::IsWindowEnabled(dialog));
      focus = ::GetFocus();
      EXPECT_TRUE(focus == nullptr || (focus != dialog && !::IsChild(dialog, focus)))
          << "the dialog brought forward took the keyboard focus";
    };
    watching.during = whileWaiting;
    modal.SetObserver([&](const CScriptedModalService::Event& e) {
      if (e.kind == CScriptedModalService::Event::MessageBoxShown) whileWaiting();
    });
    c.ask(watching, modal);
    watching.during = nullptr;
    modal.SetObserver(nullptr);

    EXPECT_EQ(waited, 1);
    EXPECT_TRUE(::IsWindowEnabled(dialog));
    EXPECT_EQ(::GetActiveWindow(), dialog);
    EXPECT_EQ(::GetFocus(), Control(c.focusAfter));
    EXPECT_EQ(qvx::Frames().size(), 3u);
    Click(IDCLOSE);
  }
  qvx::SetResponder(previous);
  EXPECT_FALSE(watching.HadUnexpected());
}

}  // namespace

// ---- The filter box ----------------------------------------------------------

namespace {

// A key pressed and released with Ctrl held around it.
void PressWithCtrl(WORD vk) {
  SendInputs({Keyboard(VK_CONTROL, false), Keyboard(vk, false), Keyboard(vk, true), Keyboard(VK_CONTROL, true)});
}

std::wstring TextOf(HWND window) {
  wchar_t text[256] = {};
  ::GetWindowTextW(window, text, 256);
  return text;
}

// What the user types in the box, as one change.
void SetFilter(const wchar_t* text) {
  ::SetWindowTextW(AddOnFixture::Control(IDC_FILTER), text);
  PumpAsHost();
}

}  // namespace

TEST_F(DialogInputTest, TheFilterBoxShowsItsCueAndTheCountOnlyWithAFilter) {
  ASSERT_TRUE(OpenDialog());
  HWND box = Control(IDC_FILTER);
  HWND count = Control(IDC_FILTER_COUNT);
  wchar_t cue[64] = {};
  ASSERT_TRUE(::SendMessageW(box, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 64));
  EXPECT_EQ(std::wstring(cue), L"Filter frames by name");
  EXPECT_FALSE(::IsWindowVisible(count)) << "an empty filter shows no count";
  EXPECT_EQ(CountItems(), 4);

  SetFilter(L"AL");
  EXPECT_EQ(CountItems(), 2);
  EXPECT_NE(Item({"All Frames", "Alpha"}), nullptr);
  EXPECT_TRUE(::IsWindowVisible(count));
  EXPECT_EQ(TextOf(count), L"1 of 3 frames");

  // A frame added that matches is listed at the next refresh, and counted.
  AddFrame("Alpine");
  RunIdle();
  EXPECT_NE(Item({"All Frames", "Alpine"}), nullptr);
  EXPECT_EQ(TextOf(count), L"2 of 4 frames");

  SetFilter(L"");
  EXPECT_FALSE(::IsWindowVisible(count));
  EXPECT_EQ(TextOf(count), L"");
  EXPECT_EQ(CountItems(), 5);
  ExpectHostBalanced();
}

// Ctrl+F in the tree puts the focus in the box; Escape there clears a filter
// and leaves the dialog open, and closes it once the box is empty; Down goes
// into the tree.
TEST_F(DialogInputTest, CtrlFEscapeAndDownInTheFilterBox) {
  ASSERT_TRUE(OpenDialog());
  ::SetForegroundWindow(Dialog());
  HWND tree = Control(IDC_FRAME_TREE);
  HWND box = Control(IDC_FILTER);
  ::SetFocus(tree);
  PumpAsHost();
  PressWithCtrl('F');
  ASSERT_EQ(::GetFocus(), box);

  SendInputs({Keyboard('B', false), Keyboard('B', true)});
  EXPECT_EQ(TextOf(box), L"b");
  EXPECT_EQ(CountItems(), 2) << "the root and Beta";

  PressKey(VK_DOWN);
  EXPECT_EQ(::GetFocus(), tree);
  EXPECT_NE(TreeView_GetSelection(tree), nullptr);
  PressWithCtrl('F');
  ASSERT_EQ(::GetFocus(), box);

  PressKey(VK_ESCAPE);
  ASSERT_NE(Dialog(), nullptr) << "Escape in a box with text closed the dialog";
  EXPECT_EQ(TextOf(box), L"");
  EXPECT_EQ(CountItems(), 4);
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(DialogWindows().empty()) << "Escape in an empty box closes the dialog as elsewhere";
  ExpectHostBalanced();
}

// The filter is the dialog object's, as the sort order is: a reopened dialog
// shows it, in the box and in the tree.
TEST_F(DialogInputTest, TheFilterOutlivesTheWindow) {
  ASSERT_TRUE(OpenDialog());
  SetFilter(L"mm");
  ASSERT_EQ(CountItems(), 2);
  Click(IDCLOSE);
  PumpAsHost();
  ASSERT_TRUE(DialogWindows().empty());
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(TextOf(Control(IDC_FILTER)), L"mm");
  EXPECT_EQ(CountItems(), 2);
  EXPECT_NE(Item({"All Frames", "Gamma"}), nullptr);
  EXPECT_EQ(TextOf(Control(IDC_FILTER_COUNT)), L"1 of 3 frames");
  ExpectHostBalanced();
}

// A selection of several ends with the dialog window, although the tree's
// own window waits for the next opening: that opening selects one item.
TEST_F(DialogInputTest, ASelectionOfSeveralEndsWithTheWindow) {
  auto selected = [] {
    HWND tree = Control(IDC_FRAME_TREE);
    int count = 0;
    for (HTREEITEM item = TreeView_GetRoot(tree); item != nullptr;
         item = TreeView_GetNextItem(tree, item, TVGN_NEXTVISIBLE)) {
      if ((TreeView_GetItemState(tree, item, TVIS_SELECTED) & TVIS_SELECTED) != 0) ++count;
    }
    return count;
  };
  ASSERT_TRUE(OpenDialog());
  ::SetForegroundWindow(Dialog());
  ::SetFocus(Control(IDC_FRAME_TREE));
  PumpAsHost();
  PressWithCtrl('A');
  ASSERT_EQ(selected(), 3) << "Ctrl+A selected every frame";
  Click(IDCLOSE);
  PumpAsHost();
  ASSERT_TRUE(DialogWindows().empty());
  ASSERT_TRUE(OpenDialog());
  EXPECT_EQ(selected(), 1);
  ExpectHostBalanced();
}

// Ctrl+F puts the focus in the filter box wherever in the dialog it is.
TEST_F(DialogInputTest, CtrlFFromEveryControlOfTheDialog) {
  ASSERT_TRUE(OpenDialog());
  ::SetForegroundWindow(Dialog());
  for (const int id : {IDC_SORT_BY_NAME, IDC_SORT_BY_FRAME_ORDER, IDCLOSE, IDHELP, IDC_FRAME_TREE, IDC_FILTER}) {
    SCOPED_TRACE("focus on control " + std::to_string(id));
    ::SetFocus(Control(id));
    PumpAsHost();
    ASSERT_EQ(::GetFocus(), Control(id));
    PressWithCtrl('F');
    EXPECT_EQ(::GetFocus(), Control(IDC_FILTER));
    EXPECT_EQ(TextOf(Control(IDC_FILTER)), L"") << "Ctrl+F typed into the box";
    ASSERT_NE(Dialog(), nullptr);
  }
  EXPECT_TRUE(IsChecked(IDC_SORT_BY_FRAME_ORDER)) << "a key on a radio button changed the sort order";
  ExpectHostBalanced();
}
