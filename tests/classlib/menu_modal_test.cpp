// CMenu edits by command, ownership, and the scripted modal service.
#include "test_ids.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

const CMenuItemInfo* Find(const std::vector<CMenuItemInfo>& items, const std::string& text) {
  for (const auto& item : items) {
    if (item.text == text) return &item;
    if (const CMenuItemInfo* inner = Find(item.submenu, text)) return inner;
  }
  return nullptr;
}

TEST(MenuTest, EditsByCommandReachIntoSubmenus) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(IDM_TEST_MENU));
  const CMenuHandle popup = menu.GetSubMenu(0);
  ASSERT_NE(popup.GetSafeHmenu(), nullptr);
  EXPECT_EQ(popup.GetMenuItemCount(), 5);
  // Through the top menu, by command: the items sit two levels down.
  EXPECT_NE(menu.CheckMenuItem(ID_GROUP_DATASET, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(-1));
  EXPECT_NE(menu.EnableMenuItem(ID_EDIT_CATEGORY, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(-1));
  EXPECT_TRUE(menu.DeleteMenu(ID_SHOW_FRAME, MF_BYCOMMAND));
  EXPECT_FALSE(menu.DeleteMenu(9999, MF_BYCOMMAND));

  const std::vector<CMenuItemInfo> items = ReadMenu(popup.GetSafeHmenu());
  ASSERT_EQ(items.size(), 4u);
  EXPECT_TRUE(items[0].isSubmenu);
  EXPECT_EQ(items[0].text, "Group By");
  EXPECT_TRUE(items[1].separator);
  EXPECT_EQ(items[2].text, "Hide Frame");
  EXPECT_EQ(items[3].text, "Edit Category...");  // "Show Frame" is gone
  EXPECT_TRUE(items[3].grayed);
  EXPECT_FALSE(items[2].grayed);
  ASSERT_EQ(items[0].submenu.size(), 2u);
  EXPECT_FALSE(items[0].submenu[0].checked);
  EXPECT_TRUE(items[0].submenu[1].checked);
  EXPECT_EQ(items[0].submenu[1].id, static_cast<UINT>(ID_GROUP_DATASET));
}

// Ownership is in the type: a handle is a plain value that destroys nothing,
// the owner cannot be copied.
static_assert(std::is_trivially_destructible_v<CMenuHandle>);
static_assert(std::is_trivially_copyable_v<CMenuHandle>);
static_assert(!std::is_copy_constructible_v<CMenu> && !std::is_copy_assignable_v<CMenu>);
static_assert(std::is_nothrow_move_constructible_v<CMenu> && std::is_nothrow_move_assignable_v<CMenu>);

TEST(MenuTest, OwningFormDestroysAndSubmenusNever) {
  HMENU top = nullptr, sub = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_TEST_MENU));
    EXPECT_FALSE(menu.LoadMenu(IDM_TEST_MENU));  // holds one already
    top = menu.GetSafeHmenu();
    {
      const CMenuHandle popup = menu.GetSubMenu(0);
      ASSERT_NE(popup.GetSafeHmenu(), nullptr);
      EXPECT_EQ(menu.GetSubMenu(0).GetSafeHmenu(), popup.GetSafeHmenu());
      sub = popup.GetSafeHmenu();
    }  // a non-owning handle going away destroys nothing
    EXPECT_TRUE(::IsMenu(sub));
    CMenu moved(std::move(menu));
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
    EXPECT_EQ(moved.GetSafeHmenu(), top);
    EXPECT_TRUE(::IsMenu(top));
  }
  EXPECT_FALSE(::IsMenu(top));
  EXPECT_FALSE(::IsMenu(sub));
  CMenu missing;
  EXPECT_FALSE(missing.LoadMenu(IDM_MODULE_MENU));  // not in this module
  EXPECT_FALSE(missing.DestroyMenu());              // holds nothing

  HMENU handedAway = nullptr;
  {
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_TEST_MENU));
    handedAway = menu.Detach();
    EXPECT_EQ(menu.GetSafeHmenu(), nullptr);
  }
  EXPECT_TRUE(::IsMenu(handedAway));  // detached: the caller owns it now
  CMenu adopted;
  EXPECT_TRUE(adopted.Attach(handedAway));
  EXPECT_TRUE(adopted.DestroyMenu());
  EXPECT_FALSE(::IsMenu(handedAway));
}

class COwner : public CWnd {
 public:
  std::vector<UINT> commands;
  void OnDataset() { commands.push_back(ID_GROUP_DATASET); }
  void OnHide() { commands.push_back(ID_HIDE_FRAME); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(COwner, CWnd)
  ON_COMMAND(ID_GROUP_DATASET, &COwner::OnDataset)
  ON_COMMAND(ID_HIDE_FRAME, &COwner::OnHide)
END_MESSAGE_MAP()

class ScriptedMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cltest::CreateTopLevel(owner));
    ASSERT_TRUE(menu.LoadMenu(IDM_TEST_MENU));
    popup = menu.GetSubMenu(0);
    ASSERT_NE(popup.GetSafeHmenu(), nullptr);
  }
  cltest::ScopedScriptedService service;
  COwner owner;
  CMenu menu;
  CMenuHandle popup;
};

TEST_F(ScriptedMenuTest, ChosenItemsCommandReachesTheOwnersMap) {
  service->ChooseMenuItem({"Group By", "Dataset"});
  service->ChooseMenuItem({"Hide Frame"});
  EXPECT_EQ(popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 10, 10, &owner), static_cast<UINT>(ID_GROUP_DATASET));
  EXPECT_TRUE(owner.commands.empty());  // posted, as Win32 does
  popup.TrackPopupMenu(TPM_LEFTALIGN, 10, 10, &owner);
  cltest::PumpPending();
  EXPECT_EQ(owner.commands, (std::vector<UINT>{ID_GROUP_DATASET, ID_HIDE_FRAME}));
  ASSERT_EQ(service->Events().size(), 2u);
  EXPECT_EQ(service->Events()[0].kind, CScriptedModalService::Event::MenuShown);
  EXPECT_EQ(service->Events()[0].chosen, (std::vector<std::string>{"Group By", "Dataset"}));
  EXPECT_NE(Find(service->Events()[0].menu, "Show Frame"), nullptr);  // the menu as shown
  EXPECT_TRUE(service->Failures().empty());
  EXPECT_EQ(service->PendingAnswers(), 0u);
}

TEST_F(ScriptedMenuTest, ReturnCmdGivesTheIdWithoutPosting) {
  service->ChooseMenuItem({"Hide Frame"});
  EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), static_cast<UINT>(ID_HIDE_FRAME));
  cltest::PumpPending();
  EXPECT_TRUE(owner.commands.empty());
}

TEST_F(ScriptedMenuTest, BadChoicesFailAndPostNothing) {
  menu.EnableMenuItem(ID_EDIT_CATEGORY, MF_BYCOMMAND | MF_GRAYED);
  menu.DeleteMenu(ID_SHOW_FRAME, MF_BYCOMMAND);
  struct Case { std::vector<std::string> path; std::string failure; };
  const std::vector<Case> cases = {
      {{"Edit Category..."}, "menu item \"Edit Category...\" is grayed"},
      {{"Show Frame"}, "no menu item \"Show Frame\""},
      {{"Group By"}, "menu item \"Group By\" is a submenu"},
      {{"Hide Frame", "x"}, "menu item \"Hide Frame\" has no submenu"},
      {{"Group By", "Plot Type"}, "no menu item \"Group By\" / \"Plot Type\""},
  };
  for (const auto& c : cases) {
    service->Clear();
    service->ChooseMenuItem(c.path);
    EXPECT_EQ(popup.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner), 0u);
    EXPECT_EQ(service->Failures(), (std::vector<std::string>{c.failure}));
  }
  cltest::PumpPending();
  EXPECT_TRUE(owner.commands.empty());
}

TEST_F(ScriptedMenuTest, CancelAndUnexpectedPopup) {
  service->CancelMenu();
  EXPECT_EQ(popup.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner), 0u);
  EXPECT_TRUE(service->Failures().empty());
  EXPECT_TRUE(service->Events()[0].chosen.empty());
  // Nothing armed: a recorded failure, returned at once.
  EXPECT_EQ(popup.TrackPopupMenu(TPM_LEFTALIGN, 0, 0, &owner), 0u);
  EXPECT_EQ(service->Failures(), (std::vector<std::string>{"unexpected popup menu (no choice armed)"}));
}

TEST(ScriptedMessageBoxTest, AnswersNoticesAndUnexpectedQuestions) {
  cltest::ScopedScriptedService service;
  CWnd wnd;
  ASSERT_TRUE(cltest::CreateTopLevel(wnd));
  std::vector<std::string> observed;
  service->SetObserver([&](const CScriptedModalService::Event& e) { observed.push_back(e.text); });

  // An OK box needs no answer.
  EXPECT_EQ(wnd.MessageBox("Cannot drop here."), IDOK);
  // A question takes the armed answer.
  service->AnswerMessageBox(IDYES);
  EXPECT_EQ(wnd.MessageBox("Are you sure you want to delete this frame?", nullptr, MB_YESNO), IDYES);
  EXPECT_TRUE(service->Failures().empty());
  // A question with nothing armed fails at once instead of waiting.
  EXPECT_EQ(wnd.MessageBox("Delete all?", nullptr, MB_YESNO | MB_ICONQUESTION), IDCANCEL);
  // An answer the box cannot give is a failure too.
  service->AnswerMessageBox(IDYES);
  EXPECT_EQ(wnd.MessageBox("Notice", nullptr, MB_OK), IDCANCEL);
  EXPECT_EQ(service->Failures(),
            (std::vector<std::string>{"unexpected message box \"Delete all?\" (no answer armed)",
                                      "answer 6 does not fit the message box \"Notice\""}));
  EXPECT_EQ(observed, (std::vector<std::string>{"Cannot drop here.", "Are you sure you want to delete this frame?",
                                                "Delete all?", "Notice"}));
  EXPECT_EQ(service->Events()[1].type, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(service->Events()[1].result, static_cast<UINT>(IDYES));
}

TEST(ModalServiceTest, SwitchReturnsThePreviousAndNullRestoresTheDefault) {
  CModalService* original = AfxGetModalService();
  ASSERT_NE(original, nullptr);
  CScriptedModalService scripted;
  EXPECT_EQ(AfxSetModalService(&scripted), original);
  EXPECT_EQ(AfxGetModalService(), &scripted);
  EXPECT_EQ(AfxSetModalService(nullptr), &scripted);
  EXPECT_EQ(AfxGetModalService(), original);
}

// The owner of a question takes no input while it waits: its top-level window
// is disabled and loses the focus, and gets both back at the end, active again
// with the focus where it was. An inner scope, or one over a window a modal
// box already disabled, leaves the giving back to the outer one; a window
// gone meanwhile is left alone.
TEST(ModalOwnerScopeTest, TheOwnerTakesNoInputUntilTheEnd) {
  CWnd top;
  ASSERT_TRUE(cltest::CreateTopLevel(top));
  HWND child = ::CreateWindowExW(0, L"BUTTON", L"child", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 20,
                                 top.GetSafeHwnd(), nullptr, nullptr, nullptr);
  ::SetForegroundWindow(top.GetSafeHwnd());
  ::SetFocus(child);
  cltest::PumpPending();
  ASSERT_EQ(::GetFocus(), child);
  {
    const CModalOwnerScope outer(child);  // a child names its top-level window
    EXPECT_FALSE(top.IsWindowEnabled());
    EXPECT_EQ(::GetFocus(), nullptr);
    {
      const CModalOwnerScope inner(top.GetSafeHwnd());
      EXPECT_FALSE(top.IsWindowEnabled());
    }
    EXPECT_FALSE(top.IsWindowEnabled()) << "the inner scope gave the window back";
    // Something else is activated meanwhile, as a box's owner is when it closes.
    CWnd other;
    ASSERT_TRUE(cltest::CreateTopLevel(other, 500, 400, 100, 80));
    ::SetActiveWindow(other.GetSafeHwnd());
    other.DestroyWindow();
    ::SetActiveWindow(nullptr);
  }
  EXPECT_TRUE(top.IsWindowEnabled());
  EXPECT_EQ(::GetActiveWindow(), top.GetSafeHwnd());
  EXPECT_EQ(::GetFocus(), child);

  ::EnableWindow(top.GetSafeHwnd(), FALSE);  // as a modal box disables its owner
  { const CModalOwnerScope scope(child); }
  EXPECT_FALSE(top.IsWindowEnabled()) << "the scope enabled a window it did not disable";
  ::EnableWindow(top.GetSafeHwnd(), TRUE);

  {
    const CModalOwnerScope scope(child);
    top.DestroyWindow();
  }  // nothing left to give back
  const CModalOwnerScope none(nullptr);
}

// A message box of a window blocks that window's top-level window while it
// waits, whichever service answers it.
TEST(ModalOwnerScopeTest, AMessageBoxBlocksItsWindowWhileItWaits) {
  CWnd top;
  ASSERT_TRUE(cltest::CreateTopLevel(top));
  CScriptedModalService scripted;
  CModalService* previous = AfxSetModalService(&scripted);
  bool enabledWhileShown = true;
  scripted.SetObserver([&](const CScriptedModalService::Event&) { enabledWhileShown = top.IsWindowEnabled() != FALSE; });
  EXPECT_EQ(top.MessageBox("Cannot drop here."), IDOK);
  AfxSetModalService(previous);
  EXPECT_FALSE(enabledWhileShown);
  EXPECT_TRUE(top.IsWindowEnabled());
}

}  // namespace
