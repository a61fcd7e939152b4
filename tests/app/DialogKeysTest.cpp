// The host's message pumping gives an add-on's modeless dialog the keyboard
// interface it has on Windows: Tab moves between controls, Enter chooses the
// default button, Escape cancels. Real key messages are posted to a real
// dialog's control and delivered by the host's pump.
#include "pump.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

namespace qvxhost {
namespace {

constexpr int kEdit = 101, kOther = 102;
std::vector<WPARAM> commands;

INT_PTR CALLBACK RecordCommands(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) commands.push_back(LOWORD(wParam));
  return msg == WM_INITDIALOG;
}

// A template in memory: an edit box, a push button and the default button, in
// that tab order.
class DialogTemplate {
 public:
  DialogTemplate() {
    Align();
    Dword(WS_POPUP | WS_CAPTION | WS_VISIBLE | DS_SETFONT | DS_MODALFRAME);
    Dword(0);
    Word(3);
    Word(10), Word(10), Word(200), Word(80);
    Word(0), Word(0), Text(L"Keys");
    Word(8), Text(L"MS Sans Serif");
    Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 10, 10, 100, 14, kEdit, 0x0081);
    Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 10, 40, 50, 14, kOther, 0x0080);
    Item(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 70, 40, 50, 14, IDOK, 0x0080);
  }
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  void Word(WORD w) { words_.push_back(w); }
  void Dword(DWORD d) { Word(LOWORD(d)), Word(HIWORD(d)); }
  void Text(const wchar_t* s) {
    do Word(*s); while (*s++);
  }
  void Align() {
    while (words_.size() % 2) Word(0);
  }
  void Item(DWORD style, short x, short y, short w, short h, WORD id, WORD cls) {
    Align();
    Dword(style), Dword(0);
    Word(x), Word(y), Word(w), Word(h), Word(id);
    Word(0xFFFF), Word(cls), Word(0), Word(0);
  }
  std::vector<WORD> words_;
};

class DialogKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    commands.clear();
    static DialogTemplate t;
    dialog_ = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), t.get(), nullptr, RecordCommands, 0);
    ASSERT_NE(dialog_, nullptr);
    SetForegroundWindow(dialog_);
    SetFocus(GetDlgItem(dialog_, kEdit));
    DeliverPosted();
  }
  void TearDown() override { DestroyWindow(dialog_); }

  void Press(UINT vk) {
    HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, vk, 1);
    PostMessageW(focus, WM_KEYUP, vk, 0xC0000001);
    DeliverPosted();
  }

  HWND dialog_ = nullptr;
};

TEST_F(DialogKeys, TabMovesToTheNextControl) {
  ASSERT_EQ(GetFocus(), GetDlgItem(dialog_, kEdit));
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, kOther));
}

TEST_F(DialogKeys, EnterAndEscapeChooseTheDefaultButtonAndCancel) {
  const std::pair<UINT, WPARAM> cases[] = {{VK_RETURN, IDOK}, {VK_ESCAPE, IDCANCEL}};
  for (const auto& [vk, command] : cases) {
    commands.clear();
    SetFocus(GetDlgItem(dialog_, kEdit));
    Press(vk);
    EXPECT_EQ(commands, std::vector<WPARAM>{command}) << "key " << vk;
  }
}

}  // namespace
}  // namespace qvxhost
