// The test executable's application object, and what it names.
#include "test_support.h"

#include <gtest/gtest.h>

// A global, so it is constructed before main runs the tests. They all share it, and a test that
// changes it, for example its registry key, has to put it back.
CWinApp theTestApp;

TEST(WinAppTest, ApplicationIsFoundInItsModuleAndNamedAfterTheFile) {
  ASSERT_EQ(AfxGetApp(), &theTestApp);
  // The expected name is that of the test executable without its extension. Renaming the
  // executable breaks this check, the caption test and the registry paths of ProfileTest.
  EXPECT_STREQ(theTestApp.m_pszAppName, "classlib_tests");
  EXPECT_EQ(theTestApp.m_hInstance, ::GetModuleHandleW(nullptr));
}

TEST(WinAppTest, MessageBoxCaptionDefaultsToTheApplicationName) {
  CWnd wnd;
  ASSERT_TRUE(cltest::CreateTopLevel(wnd));
  std::string caption;
  // The scripted service does not record captions, so look through a
  // service of our own.
  struct CaptionProbe : CModalService {
    // Must be set before the probe is installed, as MessageBox writes through it unchecked.
    std::string* out;
    int MessageBox(HWND, const std::string&, const std::string& c, UINT) override { *out = c; return IDOK; }
    UINT TrackPopupMenu(HMENU, UINT, int, int, HWND) override { return 0; }
  } probe;
  probe.out = &caption;
  // The probe lives on this function's stack, so the previous service has to be back before the
  // test returns. The checks in between are EXPECTs, which let a failing test reach that line.
  CModalService* previous = AfxSetModalService(&probe);
  EXPECT_EQ(wnd.MessageBox("No help is available."), IDOK);
  EXPECT_EQ(caption, "classlib_tests");
  wnd.MessageBox("text", "Own Caption");
  EXPECT_EQ(caption, "Own Caption");
  AfxSetModalService(previous);
}

// The profile: settings under the application's registry key, for the
// current user. The key of these tests is removed before and after each.
class ProfileTest : public ::testing::Test {
 protected:
  // The whole tree under this key is deleted, so it must be a name that nothing else uses. Its
  // last part has to match the text given to SetRegistryKey.
  static constexpr const wchar_t* kKey = L"Software\\Varnel classlib tests";
  void SetUp() override {
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    theTestApp.SetRegistryKey("Varnel classlib tests");
  }
  void TearDown() override {
    // Tests outside this fixture then run without a registry key and leave no settings behind.
    theTestApp.SetRegistryKey(nullptr);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
  }
  // What the registry holds at Software\Varnel classlib tests\classlib_tests\SECTION.
  static DWORD RawType(const wchar_t* section, const wchar_t* entry) {
    const std::wstring path = std::wstring(kKey) + L"\\classlib_tests\\" + section;
    DWORD type = REG_NONE;
    // Null for the data and its size asks for the type alone. An entry that is not there comes
    // back as REG_NONE, which the tests take to mean removed.
    if (::RegGetValueW(HKEY_CURRENT_USER, path.c_str(), entry, RRF_RT_ANY, &type, nullptr, nullptr) != ERROR_SUCCESS)
      return REG_NONE;
    return type;
  }
  // Writes past the application object, so a test can store a type that the profile functions
  // would not use for that entry. The size is in bytes and, for a string, includes the terminator.
  static void WriteRaw(const wchar_t* section, const wchar_t* entry, DWORD type, const void* data, DWORD size) {
    const std::wstring path = std::wstring(kKey) + L"\\classlib_tests\\" + section;
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, path.c_str(), entry, type, data, size), ERROR_SUCCESS);
  }
};

TEST_F(ProfileTest, IntegersAndStringsComeBackAsWritten) {
  EXPECT_TRUE(theTestApp.WriteProfileInt("Window", "Left", -8));
  EXPECT_TRUE(theTestApp.WriteProfileInt("Window", "Width", 640));
  // The literal is split after \xBC because the c that follows is a hexadecimal digit and would be
  // read as part of the escape.
  EXPECT_TRUE(theTestApp.WriteProfileString("Window", "Filter", "Dr\xC3\xBC" "ck"));
  // The value comes back unsigned: -8 is held as 4294967288 in the DWORD, and the cast turns it
  // into -8 again.
  EXPECT_EQ(static_cast<int>(theTestApp.GetProfileInt("Window", "Left", 0)), -8);
  EXPECT_EQ(theTestApp.GetProfileInt("Window", "Width", 0), 640u);
  EXPECT_EQ(theTestApp.GetProfileString("Window", "Filter"), "Dr\xC3\xBC" "ck");
  EXPECT_EQ(RawType(L"Window", L"Width"), static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(RawType(L"Window", L"Filter"), static_cast<DWORD>(REG_SZ));
}

TEST_F(ProfileTest, MissingEntriesAndOtherTypesGiveTheDefault) {
  EXPECT_EQ(theTestApp.GetProfileInt("Window", "Left", 17), 17u);
  EXPECT_EQ(theTestApp.GetProfileString("Window", "Filter", "none"), "none");
  EXPECT_EQ(theTestApp.GetProfileString("Window", "Filter"), "");
  // Both entries could easily be converted, the text "12" to a number and the number 12 to a text.
  // Getting the default shows that the stored type must match.
  const wchar_t text[] = L"12";
  WriteRaw(L"Window", L"Left", REG_SZ, text, sizeof text);
  const DWORD number = 12;
  WriteRaw(L"Window", L"Filter", REG_DWORD, &number, sizeof number);
  EXPECT_EQ(theTestApp.GetProfileInt("Window", "Left", 17), 17u);
  EXPECT_EQ(theTestApp.GetProfileString("Window", "Filter", "none"), "none");
}

TEST_F(ProfileTest, ANullStringRemovesTheEntry) {
  ASSERT_TRUE(theTestApp.WriteProfileString("Window", "Filter", "x"));
  EXPECT_TRUE(theTestApp.WriteProfileString("Window", "Filter", nullptr));
  EXPECT_EQ(RawType(L"Window", L"Filter"), static_cast<DWORD>(REG_NONE));
  EXPECT_TRUE(theTestApp.WriteProfileString("Window", "Filter", nullptr)) << "already gone";
}

TEST_F(ProfileTest, WithoutARegistryKeyNothingIsKept) {
  theTestApp.SetRegistryKey(nullptr);
  EXPECT_EQ(theTestApp.m_pszRegistryKey, nullptr);
  EXPECT_FALSE(theTestApp.WriteProfileInt("Window", "Left", 5));
  EXPECT_FALSE(theTestApp.WriteProfileString("Window", "Filter", "x"));
  EXPECT_EQ(theTestApp.GetProfileInt("Window", "Left", 3), 3u);
  EXPECT_EQ(theTestApp.GetProfileString("Window", "Filter", "d"), "d");
  // SetUp removed the key, so if it can be opened now, one of the refused writes above has created
  // it.
  HKEY key = nullptr;
  EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
}
