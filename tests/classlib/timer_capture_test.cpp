// Timers and mouse capture reach the object of the window they belong to.
#include "test_support.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CRecorder : public CWnd {
 public:
  std::vector<UINT_PTR> timers;
  std::vector<MSG> timerMessages;
  std::vector<CWnd*> captureLostTo;
  std::vector<CPoint> moves;

  afx_msg void OnTimer(UINT_PTR id) {
    timers.push_back(id);
    timerMessages.push_back(*GetCurrentMessage());
    KillTimer(id);  // once is enough for these tests
  }
  afx_msg void OnCaptureChanged(CWnd* wnd) { captureLostTo.push_back(wnd); }
  afx_msg void OnMouseMove(UINT, CPoint point) { moves.push_back(point); }

  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecorder, CWnd)
  ON_WM_TIMER()
  ON_WM_CAPTURECHANGED()
  ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

TEST(TimerTest, EachTimerReachesItsOwnWindowsObject) {
  CRecorder a, b;
  ASSERT_TRUE(cltest::CreateTopLevel(a, 20, 20));
  ASSERT_TRUE(cltest::CreateTopLevel(b, 500, 20));
  EXPECT_EQ(a.SetTimer(1, 10), 1u);
  EXPECT_EQ(b.SetTimer(7, 10), 7u);
  ASSERT_TRUE(cltest::PumpUntil([&] { return !a.timers.empty() && !b.timers.empty(); }));
  EXPECT_EQ(a.timers, (std::vector<UINT_PTR>{1}));
  EXPECT_EQ(b.timers, (std::vector<UINT_PTR>{7}));
  // The handler saw its own message as the current one.
  EXPECT_EQ(a.timerMessages[0].hwnd, a.m_hWnd);
  EXPECT_EQ(a.timerMessages[0].message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(a.timerMessages[0].wParam, 1u);
  EXPECT_FALSE(a.KillTimer(1));  // already killed by the handler
}

TEST(CaptureTest, CaptureIsReportedAndTakenOverBetweenObjects) {
  CRecorder a, b;
  ASSERT_TRUE(cltest::CreateTopLevel(a, 20, 20, 300, 200));
  ASSERT_TRUE(cltest::CreateTopLevel(b, 500, 20, 300, 200));
  a.SetCapture();
  EXPECT_EQ(CWnd::GetCapture(), &a);
  // b takes the capture: a is told, with b's object as the new owner.
  EXPECT_EQ(b.SetCapture(), &a);
  EXPECT_EQ(CWnd::GetCapture(), &b);
  ASSERT_EQ(a.captureLostTo.size(), 1u);
  EXPECT_EQ(a.captureLostTo[0], &b);
  EXPECT_TRUE(CWnd::ReleaseCapture());
  EXPECT_EQ(CWnd::GetCapture(), nullptr);
  ASSERT_EQ(b.captureLostTo.size(), 1u);
  EXPECT_EQ(b.captureLostTo[0], nullptr);
}

TEST(CaptureTest, MouseInputGoesToTheCapturingObject) {
  CRecorder a, b;
  ASSERT_TRUE(cltest::CreateTopLevel(a, 20, 20, 300, 200));
  ASSERT_TRUE(cltest::CreateTopLevel(b, 500, 20, 300, 200));
  a.SetForegroundWindow();
  cltest::PumpPending();
  a.SetCapture();
  a.moves.clear();
  b.moves.clear();
  // Move the real pointer over b while a holds the capture.
  CRect rb;
  b.GetWindowRect(rb);
  ::SetCursorPos(rb.left + 100, rb.top + 100);
  const bool arrived = cltest::PumpUntil([&] { return !a.moves.empty(); }, 3000);
  CWnd::ReleaseCapture();
  ASSERT_TRUE(arrived);
  EXPECT_TRUE(b.moves.empty());
  // a's client coordinates: the point lies right of a's client area.
  CRect ca;
  a.GetClientRect(ca);
  EXPECT_GT(a.moves.back().x, ca.right);
}

}  // namespace
