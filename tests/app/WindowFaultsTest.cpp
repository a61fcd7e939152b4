// The host application's window procedures let no exception out: what a
// handler throws is written to the host's log as "qvxhost: WHERE: REASON",
// and the window goes on working. The throws come from the host library, as
// they would in the program: an armed host fault in an operation a menu
// command calls, or the application's state-change observer, which the host
// calls from inside the change a handler makes.
#include "HostWindow.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace qvxhost {
namespace {

// Records the messages the main window shows; questions are never asked here.
class RecordingUi : public HostUi {
 public:
  bool MessageBox(const std::string& text, int) override {
    if (failToShow) throw std::runtime_error("the message box failed");
    messages.push_back(text);
    return true;
  }
  bool GetSimpleText(const std::string&, const std::string&, std::string*) override { return false; }
  bool ChooseFile(bool, const std::string&, std::string*) override { return false; }
  SaveAnswer AskSaveChanges(const std::string&) override { return SaveAnswer::Cancel; }

  std::vector<std::string> messages;
  bool failToShow = false;
};

class WindowFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CreateHostWindow(window));
    logSeen = qvx::LogLines().size();
  }
  void TearDown() override {
    qvx::SetStateChangeObserver(nullptr);
    ::DestroyWindow(window.hwnd());
    qvx::ResetHost();
  }

  // The lines the host's log received since the last look.
  std::vector<std::string> NewLogLines() {
    const std::vector<std::string> all = qvx::LogLines();
    std::vector<std::string> fresh(all.begin() + static_cast<std::ptrdiff_t>(logSeen), all.end());
    logSeen = all.size();
    return fresh;
  }

  void Choose(const char* menuText) {
    bool grayed = false;
    const UINT id = window.FindMenuCommand(menuText, &grayed);
    ASSERT_NE(id, 0u) << menuText;
    ASSERT_FALSE(grayed) << menuText;
    ::SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  }

  static int WorkAreaWidth() {
    int width = 0, height = 0;
    qvx::WorkAreaSize(&width, &height);
    return width;
  }

  RecordingUi ui;
  MainWindow window{ui};
  size_t logSeen = 0;
};

// The work area tells the host its new size from its WM_SIZE handler.
TEST_F(WindowFaultsTest, AThrowInTheWorkAreasHandlerIsLoggedAndTheWindowGoesOn) {
  qvx::SetStateChangeObserver([](int code) {
    if (code == QvxStateChange_WorkAreaResized) throw std::runtime_error("the observer failed");
  });
  window.SetWorkAreaPixels(500, 350);
  EXPECT_EQ(NewLogLines(), (std::vector<std::string>{"qvxhost: work area: the observer failed"}));
  EXPECT_EQ(WorkAreaWidth(), 500) << "the host had its new size before the observer threw";

  qvx::SetStateChangeObserver(nullptr);
  window.SetWorkAreaPixels(450, 320);
  EXPECT_EQ(WorkAreaWidth(), 450);
  EXPECT_TRUE(NewLogLines().empty());
  EXPECT_TRUE(::IsWindow(window.workArea().hwnd()));
}

// A std::exception is also shown to the user; anything else is only logged.
// When showing it fails too, that is logged as well.
TEST_F(WindowFaultsTest, AThrowInTheMainWindowsHandlerIsLoggedAndTheWindowGoesOn) {
  const struct {
    const char* name;
    const char* menu;
    bool hostFault;     // else the observer throws a number
    bool failToShow;
    std::vector<std::string> log;
    std::vector<std::string> shown;
  } cases[] = {
      {"host fault", "Fit Paper", true, false, {"qvxhost: main window: injected host fault"},
       {"injected host fault"}},
      {"not a std::exception", "Zoom In", false, false,
       {"qvxhost: main window: an exception that is not a std::exception"}, {}},
      {"the report fails too", "Fit Paper", true, true,
       {"qvxhost: main window: injected host fault",
        "qvxhost: main window's error report: the message box failed"},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    ui.failToShow = c.failToShow;
    if (c.hostFault) {
      ASSERT_TRUE(qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "WorkViewFitPaper"));
    } else {
      qvx::SetStateChangeObserver([](int code) {
        if (code == QvxStateChange_View) throw 7;
      });
    }
    Choose(c.menu);
    EXPECT_EQ(NewLogLines(), c.log);
    EXPECT_EQ(ui.messages, c.shown);

    // The window goes on: both commands work again.
    qvx::SetStateChangeObserver(nullptr);
    ui.failToShow = false;
    ui.messages.clear();
    const double before = qvx::CurrentView().zoom;
    Choose("Zoom In");
    const double zoomed = qvx::CurrentView().zoom;
    EXPECT_GT(zoomed, before);
    Choose("Fit Paper");
    EXPECT_LT(qvx::CurrentView().zoom, zoomed);
    EXPECT_TRUE(NewLogLines().empty());
    EXPECT_TRUE(ui.messages.empty());
  }
}

}  // namespace
}  // namespace qvxhost
