// The view: fits, zooms and set views, conversions between paper units (3)
// and work-area pixels (4).
#include "host_test_support.h"

#include <functional>
#include <limits>

namespace {

using host_test::HostTest;

// The paper is 11 by 8.5 and the work area 800 by 600, so the centres must meet at pixel 400, 300.
// Height limits the zoom, since 600 / 8.5 = 70.6 pixels per unit is less than 800 / 11 = 72.7.
TEST_F(HostTest, FitPaperCentresThePaperInTheWorkArea) {
  ASSERT_TRUE(QvxUtilWorkViewFitPaper());
  double left = QvxUtilConvertXPosition(3, 4, 0), right = QvxUtilConvertXPosition(3, 4, 11);
  double top = QvxUtilConvertYPosition(3, 4, 0), bottom = QvxUtilConvertYPosition(3, 4, 8.5);
  EXPECT_NEAR((left + right) / 2, 400, 1e-9);
  EXPECT_NEAR((top + bottom) / 2, 300, 1e-9);
  EXPECT_GT(left, 0);
  EXPECT_GT(top, 0);
  EXPECT_LT(right, 800);
  EXPECT_LT(bottom, 600);
  // The binding direction (here the height) takes most of the work area.
  EXPECT_GT(bottom - top, 0.9 * 600);
}

// Positions are offset plus zoom times value, while dimensions use the zoom alone, because a
// length does not depend on where the paper lies. Converting within one system gives the value
// back.
TEST_F(HostTest, ConversionsFollowTheViewBothWays) {
  QvxUtilWorkViewFitPaper();
  qvx::View view = qvx::CurrentView();
  struct Case {
    double value;
  } values[] = {{0}, {1}, {-100}, {5.125}};
  for (auto [v] : values) {
    EXPECT_DOUBLE_EQ(QvxUtilConvertXPosition(3, 4, v), view.offsetX + view.zoom * v);
    EXPECT_DOUBLE_EQ(QvxUtilConvertYPosition(3, 4, v), view.offsetY + view.zoom * v);
    EXPECT_DOUBLE_EQ(QvxUtilConvertXDimension(3, 4, v), view.zoom * v);
    EXPECT_DOUBLE_EQ(QvxUtilConvertYDimension(3, 4, v), view.zoom * v);
    // Going there and back adds and then removes the offset, which can cost some last digits, so
    // the round trips get a small absolute tolerance.
    EXPECT_NEAR(QvxUtilConvertXPosition(4, 3, QvxUtilConvertXPosition(3, 4, v)), v, 1e-12);
    EXPECT_NEAR(QvxUtilConvertYPosition(4, 3, QvxUtilConvertYPosition(3, 4, v)), v, 1e-12);
    EXPECT_NEAR(QvxUtilConvertXDimension(4, 3, QvxUtilConvertXDimension(3, 4, v)), v, 1e-12);
    EXPECT_DOUBLE_EQ(QvxUtilConvertXPosition(3, 3, v), v);
    EXPECT_DOUBLE_EQ(QvxUtilConvertYDimension(4, 4, v), v);
  }
}

// A border of one pixel on each side leaves 800 - 2 = 798 pixels of width. Starting at pixel 1,
// the right edge lands on 1 + 798 = 799, which is w - 1; the height works the same way.
TEST_F(HostTest, AMaximizedRectangleFillsTheWorkAreaButItsBorder) {
  // What the add-on computes for a maximized frame, and back to pixels.
  int w = 0, h = 0;
  QvxUtilWorkAreaGetDimensions(&w, &h);
  double x = QvxUtilConvertXPosition(4, 3, 1.0), y = QvxUtilConvertYPosition(4, 3, 1.0);
  // The sizes go through the dimension conversions; using the position ones would mix the view's
  // offset into a length.
  double width = QvxUtilConvertXDimension(4, 3, w - 2), height = QvxUtilConvertYDimension(4, 3, h - 2);
  EXPECT_NEAR(QvxUtilConvertXPosition(3, 4, x), 1, 1e-9);
  EXPECT_NEAR(QvxUtilConvertYPosition(3, 4, y + height), h - 1, 1e-9);
  EXPECT_NEAR(QvxUtilConvertXPosition(3, 4, x + width), w - 1, 1e-9);
}

// One unknown system is enough, whether it is the source (1) or the target (7). The value comes
// back unchanged, and each call adds exactly one log line.
TEST_F(HostTest, UnknownCoordinateSystemsGiveTheValueBackAndLog) {
  EXPECT_EQ(QvxUtilConvertXPosition(1, 3, 2.5), 2.5);
  EXPECT_EQ(QvxUtilConvertYDimension(3, 7, -4), -4);
  auto lines = qvx::LogLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("ConvertXPosition"), std::string::npos);
}

TEST_F(HostTest, FitSelectFramesFitsThePickedFramesOrThePaper) {
  auto ids = MakeFrames({"A", "B", "C"});
  ASSERT_TRUE(qvx::MoveFrame(ids[0], 1, 1));  // 1..3 x 1..2.5
  ASSERT_TRUE(qvx::MoveFrame(ids[2], 6, 4));  // 6..8 x 4..5.5
  QvxUtilPickDeselectAll();
  ASSERT_TRUE(QvxUtilPickAddFrameByUniqueID(true, ids[0]));
  ASSERT_TRUE(QvxUtilPickAddFrameByUniqueID(true, ids[2]));
  // An unknown identifier is refused and leaves the frames already picked in place, as the next
  // check shows.
  EXPECT_FALSE(QvxUtilPickAddFrameByUniqueID(true, 404));
  EXPECT_EQ(qvx::PickedFrames(), (std::vector<QvxUniqueID>{ids[0], ids[2]}));
  ASSERT_TRUE(QvxUtilWorkViewFitSelectFrames());
  // The box 1..8 x 1..5.5 is centred and its wider side nearly fills the area.
  double left = QvxUtilConvertXPosition(3, 4, 1), right = QvxUtilConvertXPosition(3, 4, 8);
  double top = QvxUtilConvertYPosition(3, 4, 1), bottom = QvxUtilConvertYPosition(3, 4, 5.5);
  EXPECT_NEAR((left + right) / 2, 400, 1e-9);
  EXPECT_NEAR((top + bottom) / 2, 300, 1e-9);
  EXPECT_NEAR(right - left, 0.95 * 800, 1e-9);
  EXPECT_LT(bottom - top, 600);

  QvxUtilPickDeselectAll();
  EXPECT_TRUE(qvx::PickedFrames().empty());
  // With nothing picked the fit falls back to the paper. The view still holds the frame fit at
  // this point, so a call that did nothing would show up as a different zoom.
  QvxUtilWorkViewFitSelectFrames();
  qvx::View byNothing = qvx::CurrentView();
  QvxUtilWorkViewFitPaper();
  qvx::View byPaper = qvx::CurrentView();
  // Exact comparison is meant: both routes must arrive at the very same numbers, not merely close
  // ones.
  EXPECT_EQ(byNothing.zoom, byPaper.zoom);
  EXPECT_EQ(byNothing.offsetX, byPaper.offsetX);
}

// The first argument says whether to collect: true adds to the pick, false drops it and starts
// again with this frame. Deleting a picked frame also takes it out of the pick, so no identifier
// of a deleted frame stays there.
TEST_F(HostTest, PickingWithoutCollectingStartsANewPick) {
  auto ids = MakeFrames({"A", "B"});
  QvxUtilPickAddFrameByUniqueID(true, ids[0]);
  QvxUtilPickAddFrameByUniqueID(false, ids[1]);
  EXPECT_EQ(qvx::PickedFrames(), (std::vector<QvxUniqueID>{ids[1]}));
  qvx::DeleteFrame(ids[1]);
  EXPECT_TRUE(qvx::PickedFrames().empty());
}

// A new work area size alone does not rescale the view. Both sides double here, so the next fit
// finds room for exactly twice the zoom.
TEST_F(HostTest, ResizingTheWorkAreaKeepsTheViewUntilTheNextFit) {
  QvxUtilWorkViewFitPaper();
  qvx::View before = qvx::CurrentView();
  ASSERT_TRUE(qvx::SetWorkAreaSize(1600, 1200));
  EXPECT_EQ(qvx::CurrentView().zoom, before.zoom);
  int w = 0, h = 0;
  QvxUtilWorkAreaGetDimensions(&w, &h);
  EXPECT_EQ(w, 1600);
  EXPECT_EQ(h, 1200);
  QvxUtilWorkViewFitPaper();
  EXPECT_NEAR(qvx::CurrentView().zoom, 2 * before.zoom, 1e-9);
}

// ---- Zooming and setting the view, as the host's user does ----

using host_test::Delivered;

// Compares exactly, for views that must be untouched or were set literally. Computed views need a
// tolerance instead, and a view holding NaN would not even equal itself.
bool SameView(const qvx::View& a, const qvx::View& b) {
  return a.zoom == b.zoom && a.offsetX == b.offsetX && a.offsetY == b.offsetY;
}

// The test also zooms by 1 / factor, so the factor must be positive and finite, and so must its
// reciprocal.
struct ZoomCase {
  const char* what;
  double factor;
};

class ZoomRoundTripTest : public HostTest, public ::testing::WithParamInterface<ZoomCase> {};

// A zoom must move the offsets too, or the picture would slide away from the centre. For example,
// at zoom 2 and offset 10 the paper point under pixel 400 is (400 - 10) / 2 = 195; doubling the
// zoom to 4 needs the offset 400 - 4 * 195 = -380 to keep it there.
TEST_P(ZoomRoundTripTest, ZoomingInThenOutGivesTheViewBackAndKeepsTheCentre) {
  QvxUtilWorkViewFitPaper();
  const qvx::View fitted = qvx::CurrentView();
  // Pixel 400, 300 is the middle of the 800 by 600 work area; its paper point is taken before
  // zooming as the reference.
  const double centreX = QvxUtilConvertXPosition(4, 3, 400), centreY = QvxUtilConvertYPosition(4, 3, 300);
  const double factor = GetParam().factor;
  RecordStateChanges();

  ASSERT_TRUE(qvx::ZoomView(factor));
  EXPECT_DOUBLE_EQ(qvx::CurrentView().zoom, fitted.zoom * factor);
  // The paper point under the work area's centre stays there.
  EXPECT_NEAR(QvxUtilConvertXPosition(4, 3, 400), centreX, 1e-9);
  EXPECT_NEAR(QvxUtilConvertYPosition(4, 3, 300), centreY, 1e-9);
  EXPECT_DOUBLE_EQ(QvxUtilConvertXDimension(3, 4, 1), fitted.zoom * factor);

  // The reciprocal undoes the first step up to rounding, such as 1.25 followed by 0.8, which is
  // why the view is compared nearly and not with SameView.
  ASSERT_TRUE(qvx::ZoomView(1 / factor));
  const qvx::View back = qvx::CurrentView();
  EXPECT_DOUBLE_EQ(back.zoom, fitted.zoom);
  EXPECT_NEAR(back.offsetX, fitted.offsetX, 1e-9);
  EXPECT_NEAR(back.offsetY, fitted.offsetY, 1e-9);
  // No lock is held, so each of the two zooms reports its own 8; the fit came before recording
  // began.
  EXPECT_EQ(Delivered(), (std::vector<int>{8, 8}));
}

INSTANTIATE_TEST_SUITE_P(Table, ZoomRoundTripTest,
                         ::testing::Values(ZoomCase{"menuStep", 1.25}, ZoomCase{"double", 2},
                                           ZoomCase{"half", 0.5}, ZoomCase{"large", 1000},
                                           ZoomCase{"small", 1e-3}),
                         [](const auto& info) { return std::string(info.param.what); });

// The three numbers are zoom, x offset and y offset. So 5 maps to 10 + 2 * 5 = 20 in x and to -20
// + 2 * 5 = -10 in y, and a length of 5 to 10. These small values are exact in binary, so plain
// equality holds.
TEST_F(HostTest, ConversionsFollowASetView) {
  ASSERT_TRUE(qvx::SetView({2, 10, -20}));
  EXPECT_TRUE(SameView(qvx::CurrentView(), {2, 10, -20}));
  EXPECT_EQ(QvxUtilConvertXPosition(3, 4, 5), 20);
  EXPECT_EQ(QvxUtilConvertYPosition(3, 4, 5), -10);
  EXPECT_EQ(QvxUtilConvertXDimension(3, 4, 5), 10);
  EXPECT_EQ(QvxUtilConvertYDimension(4, 3, 10), 5);
  EXPECT_EQ(QvxUtilConvertXPosition(4, 3, 20), 5);
  EXPECT_EQ(QvxUtilConvertYPosition(4, 3, -10), 5);
  // A fit replaces a set view as it replaces any other.
  QvxUtilWorkViewFitPaper();
  EXPECT_NEAR((QvxUtilConvertXPosition(3, 4, 0) + QvxUtilConvertXPosition(3, 4, 11)) / 2, 400, 1e-9);
}

// Two different view changes under one lock merge into a single 8, sent only when the lock
// finishes.
TEST_F(HostTest, AViewChangeInsideALockIsReportedOnceAtItsEnd) {
  RecordStateChanges();
  QvxUtilLockStart(addOn_);
  ASSERT_TRUE(qvx::ZoomView(1.25));
  ASSERT_TRUE(qvx::SetView({3, 1, 1}));
  EXPECT_TRUE(Delivered().empty());
  QvxUtilLockFinish(addOn_);
  EXPECT_EQ(Delivered(), (std::vector<int>{8}));
}

// The starting zoom belongs to the row because a factor is refused for the zoom it would lead to,
// not only for its own value; the underflow rows start at 1e-300 instead.
struct BadView {
  const char* what;
  std::function<bool()> change;
  double startZoom = 1e300;  // far out, so overflow is one step away
};

class RefusedViewTest : public HostTest, public ::testing::WithParamInterface<BadView> {};

// The start view is valid and must survive exactly. One conversion in each direction is sampled
// before and after, so a refusal that altered only what the conversions use would also be noticed.
TEST_P(RefusedViewTest, ChangesNothingAndReportsNothing) {
  ASSERT_TRUE(qvx::SetView({GetParam().startZoom, 5, 7}));
  const qvx::View before = qvx::CurrentView();
  const double x = QvxUtilConvertXPosition(3, 4, 1), y = QvxUtilConvertYPosition(4, 3, 1);
  qvx::RunIdle();  // draws the set-up view, so a refusal must leave nothing to redraw
  RecordStateChanges();
  EXPECT_FALSE(GetParam().change());
  EXPECT_TRUE(SameView(qvx::CurrentView(), before));
  EXPECT_EQ(QvxUtilConvertXPosition(3, 4, 1), x);
  EXPECT_EQ(QvxUtilConvertYPosition(4, 3, 1), y);
  EXPECT_TRUE(Delivered().empty());
  EXPECT_FALSE(qvx::RedrawPending());
}

// NaN compares false with everything, so a test such as zoom <= 0 does not catch it; it needs rows
// of its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// From 1e300 a factor of 1e10 gives 1e310, beyond the largest double of about 1.8e308. From 1e-300
// the factor 1e-10 gives 1e-310, below the smallest normal double of about 2.2e-308, and 1e-300
// gives plain 0. The offset rows carry a good zoom of 2, so one bad offset is enough to refuse the
// whole view.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedViewTest,
    ::testing::Values(BadView{"zoomFactorZero", [] { return qvx::ZoomView(0); }},
                      BadView{"zoomFactorNegative", [] { return qvx::ZoomView(-1.25); }},
                      BadView{"zoomFactorNaN", [] { return qvx::ZoomView(kNaN); }},
                      BadView{"zoomFactorInfinite", [] { return qvx::ZoomView(kInf); }},
                      BadView{"zoomOverflows", [] { return qvx::ZoomView(1e10); }},
                      BadView{"underflowToSubnormal", [] { return qvx::ZoomView(1e-10); }, 1e-300},
                      BadView{"underflowToZero", [] { return qvx::ZoomView(1e-300); }, 1e-300},
                      BadView{"setZoomZero", [] { return qvx::SetView({0, 0, 0}); }},
                      BadView{"setZoomNegative", [] { return qvx::SetView({-2, 0, 0}); }},
                      BadView{"setZoomNaN", [] { return qvx::SetView({kNaN, 0, 0}); }},
                      BadView{"setZoomInfinite", [] { return qvx::SetView({kInf, 0, 0}); }},
                      BadView{"setZoomSubnormal",
                              [] { return qvx::SetView({std::numeric_limits<double>::denorm_min(), 0, 0}); }},
                      BadView{"setOffsetXNaN", [] { return qvx::SetView({2, kNaN, 0}); }},
                      BadView{"setOffsetYInfinite", [] { return qvx::SetView({2, 0, -kInf}); }}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
