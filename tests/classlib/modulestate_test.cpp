// The module-state switch picks the resources of the right module: the test
// module clmodule.dll has its own dialog, menus, bitmap and application.
#include "test_ids.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Loads clmodule.dll and checks whose application, resources and message state are current before,
// during and after a switch. The fixture resolves the module's exports and keeps its state
// pointer, then frees the library in TearDown. AFX_MANAGE_STATE holds until the end of its
// enclosing block, so the braces in the tests decide when lookups go back to the executable. The
// lifetime test works without the fixture and reads an environment variable that the module's
// application object sets when it is constructed and destroyed.
std::wstring EnvValue(const wchar_t* name) {
  // The zeroed buffer makes a missing variable read as an empty string.
  wchar_t value[64] = {};
  ::GetEnvironmentVariableW(name, value, 64);
  return value;
}

// Loads the module for one test and unloads it afterwards.
class ModuleStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module = ::LoadLibraryW(L"clmodule.dll");
    ASSERT_NE(module, nullptr) << "clmodule.dll must sit beside the test executable";
    // The exports are extern "C", so their plain names are found. The signatures must match those
    // in clmodule.cpp, since the casts check nothing.
    getState = reinterpret_cast<AFX_MODULE_STATE* (*)()>(reinterpret_cast<void*>(::GetProcAddress(module, "ClModuleState")));
    getApp = reinterpret_cast<CWinApp* (*)()>(reinterpret_cast<void*>(::GetProcAddress(module, "ClModuleApp")));
    appInside = reinterpret_cast<CWinApp* (*)()>(reinterpret_cast<void*>(::GetProcAddress(module, "ClModuleAppSeenInside")));
    ASSERT_TRUE(getState && getApp && appInside);
    // Belongs to the loaded module, so it must not be used once TearDown has freed the library.
    state = getState();
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp failed, so module can be null here.
    if (module) ::FreeLibrary(module);
  }
  HMODULE module = nullptr;
  AFX_MODULE_STATE* (*getState)() = nullptr;
  CWinApp* (*getApp)() = nullptr;
  CWinApp* (*appInside)() = nullptr;
  AFX_MODULE_STATE* state = nullptr;
};

TEST_F(ModuleStateTest, EachModuleHasItsOwnStateAndApplication) {
  EXPECT_NE(state, AfxGetStaticModuleState());
  EXPECT_EQ(state->m_hCurrentInstanceHandle, module);
  EXPECT_EQ(state->m_pCurrentWinApp, getApp());
  EXPECT_STREQ(getApp()->m_pszAppName, "clmodule");
  // This export switches state itself, so it sees the module's application although the caller has
  // not switched.
  EXPECT_EQ(appInside(), getApp());
  // Outside the module's switch the EXE's state is current again.
  EXPECT_EQ(AfxGetModuleState(), AfxGetStaticModuleState());
  EXPECT_NE(AfxGetApp(), getApp());
}

TEST_F(ModuleStateTest, WithoutTheSwitchTheModulesResourcesAreNotFound) {
  CMenu menu;
  EXPECT_FALSE(menu.LoadMenu(IDM_MODULE_MENU));
  CDialog dlg;
  EXPECT_FALSE(dlg.Create(IDD_MODULE_DIALOG));
  CImageList images;
  EXPECT_FALSE(images.Create(IDB_MODULE_IMAGES, 16, 0, RGB(0, 128, 128)));
}

TEST_F(ModuleStateTest, WithTheSwitchTheModulesResourcesAreUsed) {
  // Both are declared outside the switched block, so they can be checked after the executable's
  // state is back.
  CDialog dlg;
  CImageList images;
  {
    AFX_MANAGE_STATE(state);
    EXPECT_EQ(AfxGetResourceHandle(), module);
    EXPECT_EQ(AfxGetApp(), getApp());
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDM_MODULE_MENU));
    EXPECT_EQ(ReadMenu(menu.GetSafeHmenu())[0].text, "Module Popup");
    // The same id in both modules: the module's own copy is taken.
    CMenu same;
    ASSERT_TRUE(same.LoadMenu(IDM_TEST_MENU));
    EXPECT_EQ(ReadMenu(same.GetSafeHmenu())[0].text, "Module Test Popup");
    ASSERT_TRUE(dlg.Create(IDD_MODULE_DIALOG));
    ASSERT_TRUE(images.Create(IDB_MODULE_IMAGES, 16, 0, RGB(0, 128, 128)));
  }
  EXPECT_EQ(dlg.GetWindowText(), "Module Dialog");
  EXPECT_EQ(images.GetImageCount(), 4);
  EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleW(nullptr));
  CMenu exeMenu;
  ASSERT_TRUE(exeMenu.LoadMenu(IDM_TEST_MENU));
  EXPECT_EQ(ReadMenu(exeMenu.GetSafeHmenu())[0].text, "Test Popup");
  dlg.DestroyWindow();
}

TEST_F(ModuleStateTest, SwitchesNestAndRestore) {
  AFX_MODULE_STATE* exe = AfxGetModuleState();
  {
    AFX_MANAGE_STATE(state);
    {
      // Each switch has to restore what was current before it, not a fixed default: leaving this
      // block returns to the module, leaving the outer one to the executable.
      AFX_MANAGE_STATE(exe);
      EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleW(nullptr));
    }
    EXPECT_EQ(AfxGetResourceHandle(), module);
  }
  EXPECT_EQ(AfxGetModuleState(), exe);
}

// A window bound under the module's state handles its messages with that
// state current, whoever sends them.
class CStateProbe : public CDialog {
 public:
  HINSTANCE seen = nullptr;
  CWinApp* app = nullptr;
  // Records what is current while the handler runs, for comparison after the message returns.
  afx_msg void OnTimer(UINT_PTR) {
    seen = AfxGetResourceHandle();
    app = AfxGetApp();
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CStateProbe, CDialog)
  ON_WM_TIMER()
END_MESSAGE_MAP()

TEST_F(ModuleStateTest, WindowsHandleMessagesUnderTheStateTheyWereMadeIn) {
  CStateProbe probe;
  {
    AFX_MANAGE_STATE(state);
    ASSERT_TRUE(probe.Create(IDD_MODULE_DIALOG));
  }
  EXPECT_EQ(probe.GetBoundModuleState(), state);
  // SendMessage returns after the handler has run, so no real timer is needed. The handler ignores
  // the id 5.
  probe.SendMessage(WM_TIMER, 5);
  EXPECT_EQ(probe.seen, module);
  EXPECT_EQ(probe.app, getApp());
  EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleW(nullptr));  // restored after the message
  probe.DestroyWindow();
}

TEST(ModuleLifeTest, ApplicationObjectLivesAsLongAsTheModule) {
  ::SetEnvironmentVariableW(L"CLMODULE_APP", L"");
  // Loading runs the module's static constructors before it returns, and releasing the last
  // reference runs the destructors, so the variable is settled at both checks.
  HMODULE module = ::LoadLibraryW(L"clmodule.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(EnvValue(L"CLMODULE_APP"), L"alive");
  ::FreeLibrary(module);
  EXPECT_EQ(EnvValue(L"CLMODULE_APP"), L"destroyed");
}

}  // namespace
