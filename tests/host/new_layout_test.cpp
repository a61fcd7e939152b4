// A new empty layout: what it clears, what it keeps, how it is reported.
#include "host_test_support.h"

#include <filesystem>
#include <limits>

namespace {

namespace fs = std::filesystem;
using host_test::Delivered;
using host_test::HostTest;

// These stubs do nothing because the tests only ask whether a registration outlives a new layout.
// OnMacro returns true so that the command sent after the reset can be expected to succeed.
void OnMenu(QvxArbParam) {}
void OnIdle(QvxArbParam) {}
bool OnMacro(const char*, char**) { return true; }

// Every test here starts from the filled layout of MakeLayout, so that each thing found empty
// afterwards was there to be cleared.
class NewLayoutTest : public HostTest {
 protected:
  // Frames, a dataset, a picked frame and a layout path, on a 17 x 11 paper.
  void MakeLayout() {
    // 17 x 11 differs from each paper size the tests pass to NewLayout and from its default, so a
    // paper left unchanged would show. A failed ASSERT returns from this helper only; the calling
    // test carries on.
    ASSERT_TRUE(qvx::SetPaperSize(17, 11));
    auto ids = MakeFrames({"A", "B", "C"});
    QvxUniqueID dataset = qvx::AddDataset("Run 1");
    ASSERT_TRUE(qvx::SetFrameDataset(ids[1], dataset));
    ASSERT_TRUE(qvx::ActivateFrame(ids[0]));
    ASSERT_TRUE(QvxUtilPickAddFrameByUniqueID(false, ids[2]));
    ASSERT_TRUE(qvx::ZoomView(2));
    // The same file name serves each test of the class, and TearDown deletes it.
    path_ = (fs::temp_directory_path() / "qvx-host-new-layout.json").string();
    ASSERT_EQ(qvx::SaveLayout(path_), std::nullopt);
    lastId_ = ids.back();
  }
  void TearDown() override {
    // With an error_code, remove reports a failure instead of throwing, so the base TearDown below
    // still runs.
    std::error_code ignored;
    fs::remove(path_, ignored);
    HostTest::TearDown();
  }

  std::string path_;
  // Id of the last frame made, which later ids have to exceed.
  QvxUniqueID lastId_ = 0;
};

TEST_F(NewLayoutTest, ClearsTheLayoutFitsTheViewAndForgetsThePath) {
  MakeLayout();
  ASSERT_TRUE(qvx::SetWorkAreaSize(1000, 700));
  // Recording starts after the setup, so the list below holds only what NewLayout caused.
  RecordStateChanges();
  ASSERT_TRUE(qvx::NewLayout(8.5, 11));

  EXPECT_TRUE(qvx::Frames().empty());
  EXPECT_TRUE(qvx::Datasets().empty());
  EXPECT_TRUE(qvx::PickedFrames().empty());
  EXPECT_EQ(qvx::ActiveFrame(), 0u);
  EXPECT_EQ(QvxUtilFrameGetUniqueID(), 0u);
  EXPECT_EQ(QvxUtilFrameGetCount(), 0);
  EXPECT_EQ(qvx::CurrentLayoutPath(), "");
  double w = 0, h = 0;
  qvx::PaperSize(&w, &h);
  EXPECT_EQ(w, 8.5);
  EXPECT_EQ(h, 11);
  int aw = 0, ah = 0;
  qvx::WorkAreaSize(&aw, &ah);
  EXPECT_EQ(aw, 1000);
  EXPECT_EQ(ah, 700);
  // Reported as a load reports, once each and ascending.
  EXPECT_EQ(Delivered(), (std::vector<int>{5, 6, 7, 8, 41, 42, 43}));
  // The view is the paper's fit: fitting again changes nothing.
  const qvx::View view = qvx::CurrentView();
  QvxUtilWorkViewFitPaper();
  EXPECT_EQ(qvx::CurrentView().zoom, view.zoom);
  EXPECT_EQ(qvx::CurrentView().offsetX, view.offsetX);
  EXPECT_EQ(qvx::CurrentView().offsetY, view.offsetY);
  // 5.5 is half of the 11 high paper and 350 half of the 700 high work area: the fit puts the
  // middle of the paper in the middle of the view.
  EXPECT_NEAR(QvxUtilConvertYPosition(3, 4, 5.5), 350, 1e-9);
}

TEST_F(NewLayoutTest, TheDefaultPaperIsElevenByEightAndAHalf) {
  MakeLayout();
  ASSERT_TRUE(qvx::NewLayout());
  double w = 0, h = 0;
  qvx::PaperSize(&w, &h);
  EXPECT_EQ(w, 11);
  EXPECT_EQ(h, 8.5);
}

TEST_F(NewLayoutTest, KeepsTheAddOnsAndTheHostsServices) {
  RecordStateChanges();
  QvxMenuHandle tools = QvxUtilMenuGetStandard(QvxStandardMenu_Tools);
  ASSERT_NE(QvxUtilMenuInsertOption(tools, -1, "&Advanced Varnel", &OnMenu, 5), nullptr);
  ASSERT_TRUE(QvxUtilMacroAddCommandCallback("HostTest", &OnMacro));
  ASSERT_TRUE(QvxUtilEventAddPreDrawCallback([](QvxArbParam) { return true; }, 0));
  ASSERT_TRUE(QvxUtilOnIdleQueueAddCallback(&OnIdle, 0));
  // The responder lives on this test's stack, so it has to be detached before the test ends. The
  // SetResponder(nullptr) call below does that, and its return value also proves that the
  // responder was still installed.
  qvx::ScriptedResponder responder;
  qvx::SetResponder(&responder);
  MakeLayout();

  ASSERT_TRUE(qvx::NewLayout());
  EXPECT_EQ(qvx::RegisteredAddOns().size(), 1u);
  EXPECT_EQ(qvx::StateChangeCallbackCount(), 1);
  EXPECT_EQ(qvx::PreDrawCallbackCount(), 1);
  ASSERT_EQ(qvx::MenuOptions(QvxStandardMenu_Tools).size(), 1u);
  EXPECT_EQ(qvx::MenuOptions(QvxStandardMenu_Tools)[0].text, "&Advanced Varnel");
  EXPECT_TRUE(qvx::SendMacroCommand("HostTest", "go"));
  EXPECT_TRUE(qvx::IdleWorkPending());
  EXPECT_EQ(qvx::SetResponder(nullptr), &responder);
  // Identifiers keep counting up after a new layout.
  qvx::Frame frame;
  frame.name = "After";
  // An id an add-on still holds from the old layout can therefore not come to mean this new frame.
  EXPECT_GT(qvx::AddFrame(frame), lastId_);
  EXPECT_EQ(qvx::ActiveFrame(), qvx::FindFrameByName("After")->id);
}

TEST_F(NewLayoutTest, InsideALockItIsReportedWhenTheLockEnds) {
  MakeLayout();
  RecordStateChanges();
  QvxUtilLockStart(addOn_);
  ASSERT_TRUE(qvx::NewLayout());
  EXPECT_TRUE(Delivered().empty());
  QvxUtilLockFinish(addOn_);
  // 6 and 7 stay: the active frame (now none) and the order both changed.
  EXPECT_EQ(Delivered(), (std::vector<int>{5, 6, 7, 8, 41, 42, 43}));
}

TEST_F(NewLayoutTest, SavedAndLoadedBackItIsStillEmpty) {
  MakeLayout();
  ASSERT_TRUE(qvx::NewLayout(20, 10));
  // This overwrites the three-frame file MakeLayout saved under the same path.
  ASSERT_EQ(qvx::SaveLayout(path_), std::nullopt);
  // Frame Z makes the layout non-empty again, so the empty result below has to come from the load.
  MakeFrames({"Z"});
  ASSERT_EQ(qvx::LoadLayout(path_), std::nullopt);
  EXPECT_TRUE(qvx::Frames().empty());
  double w = 0, h = 0;
  qvx::PaperSize(&w, &h);
  EXPECT_EQ(w, 20);
  EXPECT_EQ(h, 10);
}

struct BadPaper {
  // Becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* what;
  double width, height;
};

class RefusedNewLayoutTest : public NewLayoutTest, public ::testing::WithParamInterface<BadPaper> {};

TEST_P(RefusedNewLayoutTest, ChangesNothingAndReportsNothing) {
  MakeLayout();
  // Taken before the refused call, to compare with the state after it.
  const auto frames = qvx::Frames();
  const QvxUniqueID active = qvx::ActiveFrame();
  const qvx::View view = qvx::CurrentView();
  RecordStateChanges();
  EXPECT_FALSE(qvx::NewLayout(GetParam().width, GetParam().height));
  EXPECT_TRUE(Delivered().empty());
  EXPECT_EQ(qvx::Frames().size(), frames.size());
  EXPECT_EQ(qvx::Datasets().size(), 1u);
  EXPECT_EQ(qvx::ActiveFrame(), active);
  EXPECT_EQ(qvx::PickedFrames().size(), 1u);
  EXPECT_EQ(qvx::CurrentView().zoom, view.zoom);
  EXPECT_EQ(qvx::CurrentLayoutPath(), path_);
  double w = 0, h = 0;
  qvx::PaperSize(&w, &h);
  EXPECT_EQ(w, 17);
  EXPECT_EQ(h, 11);
}

// A plain sign check would miss these two: NaN <= 0 is false, and infinity is greater than 0.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Each case spoils one dimension and keeps the other valid, so a single bad value must be enough
// for a refusal.
INSTANTIATE_TEST_SUITE_P(Table, RefusedNewLayoutTest,
                         ::testing::Values(BadPaper{"zeroWidth", 0, 8.5}, BadPaper{"negativeHeight", 11, -1},
                                           BadPaper{"nanWidth", kNaN, 8.5}, BadPaper{"infiniteHeight", 11, kInf}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
