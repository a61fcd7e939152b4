// The test executable's application object, and what it names.
#include "test_support.h"

#include <gtest/gtest.h>

CWinApp theTestApp;

TEST(WinAppTest, ApplicationIsFoundInItsModuleAndNamedAfterTheFile) {
  ASSERT_EQ(AfxGetApp(), &theTestApp);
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
    std::string* out;
    int MessageBox(HWND, const std::string&, const std::string& c, UINT) override { *out = c; return IDOK; }
    UINT TrackPopupMenu(HMENU, UINT, int, int, HWND) override { return 0; }
  } probe;
  probe.out = &caption;
  CModalService* previous = AfxSetModalService(&probe);
  EXPECT_EQ(wnd.MessageBox("No help is available."), IDOK);
  EXPECT_EQ(caption, "classlib_tests");
  wnd.MessageBox("text", "Own Caption");
  EXPECT_EQ(caption, "Own Caption");
  AfxSetModalService(previous);
}
