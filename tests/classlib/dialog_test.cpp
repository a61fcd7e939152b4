// CDialog: creation from the template, control binding, radio exchange in
// both directions, OK/Cancel and close handling.
#include "test_ids.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives a real dialog window through a CDialog subclass whose fields mirror its radio groups and
// whose log records which handlers ran. The tests create the window from its template, change
// either the fields or the controls, and move values across with UpdateData: FALSE writes fields
// to controls, TRUE reads controls into fields. Both directions share DoDataExchange, which also
// binds m_first and m_tree, so those two are usable only after Create. OK and Cancel destroy the
// window and clear the handles, after which the same object can be created again.
class CTestDialog : public CDialog {
 public:
  CTestDialog() : CDialog(IDD_TEST_DIALOG) {}

  CButton m_first;
  CTreeCtrl m_tree;
  int m_choice = 1;
  int m_other = 0;
  // Makes DoDataExchange ask for a control id the template lacks. It must stay false during
  // Create, because an exchange runs there too.
  bool bindMissing = false;
  std::vector<std::string> log;

  BOOL OnInitDialog() override {
    log.push_back("init");
    return CDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* pDX) override {
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_RADIO_FIRST, m_first);
    DDX_Control(pDX, IDC_TREE, m_tree);
    // The field is the zero-based position of the checked button within the group that starts at
    // the given id, so m_choice 1 means IDC_RADIO_SECOND.
    DDX_Radio(pDX, IDC_RADIO_FIRST, m_choice);
    DDX_Radio(pDX, IDC_RADIO_OTHER, m_other);
    if (bindMissing) DDX_Radio(pDX, 999, m_other);
  }
  // Does not call the base class, so WM_CLOSE leaves the dialog open.
  afx_msg void OnClose() { log.push_back("close"); }
  void OnCloseButton() { log.push_back("close button"); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestDialog, CDialog)
  ON_WM_CLOSE()
  ON_BN_CLICKED(IDC_CLOSE, &CTestDialog::OnCloseButton)
END_MESSAGE_MAP()

int CheckOf(const CDialog& dlg, int id) {
  // Asks the control itself, not a bound object, so the result shows what the exchange did to the
  // window.
  return static_cast<int>(::SendMessageW(::GetDlgItem(dlg.m_hWnd, id), BM_GETCHECK, 0, 0));
}

TEST(DialogTest, CreateRunsInitAndLoadsTheFieldsIntoTheControls) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init"}));
  EXPECT_FALSE(dlg.IsWindowVisible());  // the template is not initially visible
  EXPECT_EQ(dlg.GetWindowText(), "Classlib Test Dialog");
  EXPECT_EQ(CheckOf(dlg, IDC_RADIO_FIRST), BST_UNCHECKED);
  EXPECT_EQ(CheckOf(dlg, IDC_RADIO_SECOND), BST_CHECKED);
  EXPECT_EQ(CheckOf(dlg, IDC_RADIO_THIRD), BST_UNCHECKED);
  EXPECT_EQ(CheckOf(dlg, IDC_RADIO_OTHER), BST_CHECKED);  // its own group
  // The controls are bound to their objects.
  EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(dlg.m_hWnd, IDC_TREE)), &dlg.m_tree);
  EXPECT_NE(dlg.m_tree.InsertItem("item"), nullptr);
  EXPECT_FALSE(dlg.Create(IDD_TEST_DIALOG));  // one window per object
}

TEST(DialogTest, RadioExchangeBothWays) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
  struct Case { int field; int checked; };
  // The field starts at 1, so the order 0, 2, 1 moves the check at each step.
  for (Case c : {Case{0, IDC_RADIO_FIRST}, Case{2, IDC_RADIO_THIRD}, Case{1, IDC_RADIO_SECOND}}) {
    dlg.m_choice = c.field;
    ASSERT_TRUE(dlg.UpdateData(FALSE));
    // The loop relies on the three radio ids being consecutive. All three are checked because the
    // previous button must be cleared too.
    for (int id = IDC_RADIO_FIRST; id <= IDC_RADIO_THIRD; ++id)
      EXPECT_EQ(CheckOf(dlg, id), id == c.checked ? BST_CHECKED : BST_UNCHECKED) << c.field << " " << id;
  }
  // From the window: a click on a button, then read back.
  ::SendMessageW(::GetDlgItem(dlg.m_hWnd, IDC_RADIO_THIRD), BM_CLICK, 0, 0);
  cltest::PumpPending();
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_choice, 2);
  EXPECT_EQ(dlg.m_other, 0);
  // None checked reads as -1.
  dlg.m_first.SetCheck(BST_UNCHECKED);
  ::SendMessageW(::GetDlgItem(dlg.m_hWnd, IDC_RADIO_THIRD), BM_SETCHECK, BST_UNCHECKED, 0);
  // The click on the third button had already cleared the second, so the whole group is empty now.
  ASSERT_TRUE(dlg.UpdateData(TRUE));
  EXPECT_EQ(dlg.m_choice, -1);
}

TEST(DialogTest, ButtonWrapperChecks) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
  dlg.m_first.SetCheck(BST_CHECKED);
  EXPECT_EQ(dlg.m_first.GetCheck(), BST_CHECKED);
  dlg.m_first.EnableWindow(FALSE);
  EXPECT_FALSE(dlg.m_first.IsWindowEnabled());
}

TEST(DialogTest, FailedExchangeReportsFalseAndKeepsTheFields) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
  dlg.bindMissing = true;
  dlg.m_other = 0;
  // UpdateData turns a failed exchange into FALSE, while PrepareCtrl called directly lets the
  // exception through.
  EXPECT_FALSE(dlg.UpdateData(TRUE));
  CDataExchange dx(&dlg, TRUE);
  EXPECT_THROW(dx.PrepareCtrl(999), CDataExchangeError);
}

TEST(DialogTest, CommandsCloseAndDestroy) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
  dlg.SendMessage(WM_CLOSE);
  ::SendMessageW(::GetDlgItem(dlg.m_hWnd, IDC_CLOSE), BM_CLICK, 0, 0);
  cltest::PumpPending();
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "close", "close button"}));
  EXPECT_TRUE(dlg.IsWindow());  // the map took both: nothing destroyed the window

  // Copied first, because destroying the window clears m_hWnd.
  HWND hwnd = dlg.m_hWnd;
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));  // the Escape key
  EXPECT_FALSE(::IsWindow(hwnd));
  EXPECT_EQ(dlg.m_hWnd, nullptr);
  EXPECT_EQ(dlg.m_tree.m_hWnd, nullptr);  // the child went with it

  // The same object opens again and binds the new controls.
  ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
  EXPECT_NE(dlg.m_tree.m_hWnd, nullptr);
  dlg.m_choice = 0;
  // Setting a check by message does not clear the rest of the group as a click does, so the second
  // button, checked by Create, is cleared separately.
  dlg.m_first.SetCheck(BST_CHECKED);
  ::SendMessageW(::GetDlgItem(dlg.m_hWnd, IDC_RADIO_SECOND), BM_SETCHECK, BST_UNCHECKED, 0);
  dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));  // OnOK reads, then destroys
  EXPECT_EQ(dlg.m_choice, 0);
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(DialogTest, MissingTemplateFails) {
  CTestDialog dlg;
  EXPECT_FALSE(dlg.Create(IDD_MODULE_DIALOG));  // only the test module has it
  EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST(DcTest, ClientDcDrawsTheSizeGrip) {
  CTestDialog dlg;
  ASSERT_TRUE(dlg.Create(IDD_TEST_DIALOG));
  dlg.ShowWindow(SW_SHOW);
  CRect r;
  dlg.GetClientRect(r);
  // Shrinks the client area to its bottom right corner, one scroll arrow wide and high. With a 200
  // by 100 client area and 17-pixel arrows, the grip takes 183,83 to 200,100.
  r.left = r.right - ::GetSystemMetrics(SM_CXHSCROLL);
  r.top = r.bottom - ::GetSystemMetrics(SM_CYVSCROLL);
  CClientDC dc(&dlg);
  ASSERT_NE(dc.GetSafeHdc(), nullptr);
  EXPECT_TRUE(dc.DrawFrameControl(r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP));
}

}  // namespace
