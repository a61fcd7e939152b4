// Reading frames (state, shown test, the maximized rectangle) and writing
// their rectangle, saved rectangle and maximized flag, and deleting them,
// against the real host library.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "QXFrameMgmt.h"
#include "support/HostFixture.h"
#include "support/RectPrinting.h"

namespace {

using Visibility = CQXFrameMgmt::Visibility;

const char* const kSavedItems[4] = {"FramePos.X", "FramePos.Y", "FramePos.Width",
                                    "FramePos.Height"};

class FrameReadWriteTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A", 1.25, 1.5, 3.125, 2.0625);
    b = Add("B", 2, 2, 2, 2);
    c = Add("C", 3, 3, 2, 2);
    ASSERT_TRUE(qvx::ActivateFrame(b));  // the user's frame
    qvx::ClearTrace();
  }

  // act(frame) with id reached under a lock of its own; the user's frame is
  // given back as the commands give it back.
  template <class Act>
  static void OnFrame(QvxUniqueID id, Act act) {
    FrameScope scope;
    const std::optional<ActiveFrame> frame = ActiveFrame::Reach(scope.Lock(), id);
    ASSERT_TRUE(frame.has_value()) << "no frame " << id;
    act(*frame);
  }

  static std::optional<Rect> Saved(QvxUniqueID id) {
    std::optional<Rect> saved;
    OnFrame(id, [&](const ActiveFrame& frame) { saved = CQXFrameMgmt::GetSavedRect(frame); });
    return saved;
  }

  QvxUniqueID a = 0, b = 0, c = 0;
};

// ---- Reading -----------------------------------------------------------------

TEST_F(FrameReadWriteTest, AFrameStateIsItsRectangleShownTestFlagAndSavedRectangle) {
  SetAux(a, "FramePos.X", "5.5");
  SetAux(a, "FramePos.Y", "4.000000");
  SetAux(a, "FramePos.Width", "3");
  SetAux(a, "FramePos.Height", "2.5");
  SetAux(a, "FramePos.IsMaximized", "yes");
  ASSERT_TRUE(qvx::MoveFrame(c, 11, 1));  // at the paper's right edge: hidden
  const std::vector<FrameState> states = [&] {
    HostLock lock;
    return CQXFrameMgmt::ReadFrames(lock, std::vector<QvxUniqueID>{a, c});
  }();
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].id, a);
  EXPECT_EQ(states[0].rect, (Rect{1.25, 1.5, 3.125, 2.0625}));
  EXPECT_TRUE(states[0].shown);
  EXPECT_TRUE(states[0].maximized);
  EXPECT_EQ(states[0].saved, (Rect{5.5, 4, 3, 2.5}));
  EXPECT_EQ(states[1].id, c);
  EXPECT_FALSE(states[1].shown);
  EXPECT_FALSE(states[1].maximized) << "a missing flag reads false";
  EXPECT_EQ(states[1].saved, std::nullopt);
}

// A saved rectangle is all four items as text, or none.
TEST_F(FrameReadWriteTest, ASavedRectangleIsTheFourItemsOrNone) {
  struct Case {
    const char* name;
    std::vector<qvx::AuxItem> items;
    std::optional<Rect> saved;
  };
  const Case cases[] = {
      {"none", {}, std::nullopt},
      {"widthMissing",
       {{"FramePos.X", "1"}, {"FramePos.Y", "2"}, {"FramePos.Height", "4"}},
       std::nullopt},
      {"all", {{"FramePos.X", "1"}, {"FramePos.Y", "2"}, {"FramePos.Width", "3"}, {"FramePos.Height", "4"}},
       Rect{1, 2, 3, 4}},
      // An item that holds no whole number makes the rectangle none.
      {"notANumber",
       {{"FramePos.X", "abc"}, {"FramePos.Y", "2"}, {"FramePos.Width", "3"}, {"FramePos.Height", "4"}},
       std::nullopt},
      {"ofAnotherType",
       {{"FramePos.X", "1"}, {"FramePos.Y", "2"}, {"FramePos.Width", "3", 3}, {"FramePos.Height", "4"}},
       std::nullopt},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const QvxUniqueID id = Add(k.name, 1, 1, 2, 2, k.items);
    EXPECT_EQ(Saved(id), k.saved);
  }
}

TEST_F(FrameReadWriteTest, TheMaximizedFlagReadsFalseOnlyForTheFalseWords) {
  struct Case {
    const char* text;  // null: no item
    bool maximized;
  };
  for (const Case k : {Case{nullptr, false}, Case{"TRUE", true}, Case{"whatever", true},
                       Case{"", true}, Case{"FALSE", false}, Case{"no", false}, Case{"Off", false},
                       Case{"0", false}}) {
    SCOPED_TRACE(k.text ? k.text : "(none)");
    const QvxUniqueID id = Add("F");
    if (k.text) SetAux(id, "FramePos.IsMaximized", k.text);
    OnFrame(id, [&](const ActiveFrame& frame) {
      EXPECT_EQ(CQXFrameMgmt::IsFrameMaximized(frame), k.maximized);
    });
  }
}

// The listed frames that exist, in list order, each read as its entry finds
// it: an identifier no frame has is passed over, one listed twice read twice.
TEST_F(FrameReadWriteTest, ReadFramesReadsTheListedFramesInListOrder) {
  HostLock lock;
  std::vector<QvxUniqueID> read;
  for (const FrameState& state :
       CQXFrameMgmt::ReadFrames(lock, std::vector<QvxUniqueID>{c, kUnknownFrame, a, 0, c})) {
    read.push_back(state.id);
  }
  EXPECT_EQ(read, (std::vector<QvxUniqueID>{c, a, c}));
}

// Every frame from the back to the front, in one walk that reorders nothing.
TEST_F(FrameReadWriteTest, ReadAllFramesReadsBackToFrontInOneWalk) {
  ASSERT_TRUE(qvx::MoveFrame(a, -100, -100));
  std::vector<FrameState> states;
  {
    FrameScope scope;
    qvx::ClearTrace();
    states = CQXFrameMgmt::ReadAllFrames(scope.Lock());
  }
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0].id, a);
  EXPECT_FALSE(states[0].shown);
  EXPECT_EQ(states[1].id, b);
  EXPECT_EQ(states[2].id, c);
  EXPECT_EQ(states[2].rect, (Rect{3, 3, 2, 2}));
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 1);
  EXPECT_EQ(Calls("FramePop") + Calls("FramePush") + Calls("FramePushTop"), 0);
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{a, b, c}));
  EXPECT_EQ(qvx::ActiveFrame(), b);
}

TEST(FrameReadingNoFrames, AnEmptyLayoutHasNoFramesToRead) {
  ResetTestHost();
  HostLock lock;
  EXPECT_TRUE(CQXFrameMgmt::ReadAllFrames(lock).empty());
  EXPECT_TRUE(CQXFrameMgmt::ReadFrames(lock, std::vector<QvxUniqueID>{kUnknownFrame}).empty());
  EXPECT_EQ(CQXFrameMgmt::GetVisibility(lock, kUnknownFrame), Visibility::NoSuchFrame);
  EXPECT_EQ(CQXFrameMgmt::GetVisibility(lock, 0), Visibility::NoSuchFrame);
}

// By identifier, one frame is reached: no walk, at any size of the layout,
// and the user's frame stays active. One no frame has is told apart.
TEST_F(FrameReadWriteTest, TheShownTestByIdentifierReachesThatFrameOnly) {
  ASSERT_TRUE(qvx::MoveFrame(c, -100, -100));
  FrameScope scope;
  qvx::ClearTrace();
  EXPECT_EQ(CQXFrameMgmt::GetVisibility(scope.Lock(), a), Visibility::Shown);
  EXPECT_EQ(CQXFrameMgmt::GetVisibility(scope.Lock(), c), Visibility::Hidden);
  EXPECT_EQ(CQXFrameMgmt::GetVisibility(scope.Lock(), kUnknownFrame), Visibility::NoSuchFrame);
  EXPECT_EQ(Calls("FrameActivateByUniqueID"), 3);
  EXPECT_EQ(Calls("FrameGetPosAndSize"), 2);
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 0);
  const long long few = qvx::TotalCalls();
  for (int i = 0; i < 50; ++i) Add("more");
  qvx::ClearTrace();
  CQXFrameMgmt::GetVisibility(scope.Lock(), a);
  CQXFrameMgmt::GetVisibility(scope.Lock(), c);
  CQXFrameMgmt::GetVisibility(scope.Lock(), kUnknownFrame);
  EXPECT_EQ(qvx::TotalCalls(), few);
}

TEST_F(FrameReadWriteTest, ShownFramesKeepsTheListOrderAndTheUnknown) {
  ASSERT_TRUE(qvx::MoveFrame(b, -100, -100));
  HostLock lock;
  EXPECT_EQ(CQXFrameMgmt::ShownFrames(lock, std::vector<QvxUniqueID>{c, b, kUnknownFrame, a}),
            (std::vector<QvxUniqueID>{c, kUnknownFrame, a}));
}

// Reading frames under a FrameScope activates them inside its lock and gives
// the user's frame back inside it too: the host reports no change at all.
TEST_F(FrameReadWriteTest, ReadingReportsNoStateChange) {
  std::vector<int> changes;
  qvx::SetStateChangeObserver([&changes](int code) { changes.push_back(code); });
  {
    FrameScope scope;
    CQXFrameMgmt::ReadAllFrames(scope.Lock());
    CQXFrameMgmt::ReadFrames(scope.Lock(), std::vector<QvxUniqueID>{a, c});
    CQXFrameMgmt::ShownFrames(scope.Lock(), std::vector<QvxUniqueID>{c, a});
  }
  qvx::SetStateChangeObserver(nullptr);
  EXPECT_EQ(changes, std::vector<int>{});
  EXPECT_EQ(qvx::ActiveFrame(), b);
}

// One pixel of border on every side of the work area, in paper units.
TEST_F(FrameReadWriteTest, TheMaximizedRectangleIsTheWorkAreaInsideItsBorder) {
  HostLock lock;
  for (const auto& [width, height] : {std::pair{800, 600}, std::pair{640, 480}, std::pair{3, 3}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ASSERT_TRUE(qvx::SetWorkAreaSize(width, height));
    const Rect expected{QvxUtilConvertXPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0),
                        QvxUtilConvertYPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0),
                        QvxUtilConvertXDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper, width - 2.0),
                        QvxUtilConvertYDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper, height - 2.0)};
    EXPECT_EQ(CQXFrameMgmt::GetMaximizedRect(lock), expected);
  }
}

// A work area of two pixels or less in a direction leaves no room.
TEST_F(FrameReadWriteTest, AWorkAreaWithNoRoomHasNoMaximizedRectangle) {
  HostLock lock;
  for (const auto& [width, height] : {std::pair{2, 600}, std::pair{800, 1}, std::pair{1, 1}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    ASSERT_TRUE(qvx::SetWorkAreaSize(width, height));
    EXPECT_EQ(CQXFrameMgmt::GetMaximizedRect(lock), std::nullopt);
  }
}

// ---- Writing -----------------------------------------------------------------

TEST_F(FrameReadWriteTest, ASavedRectangleIsWrittenWithSixDecimals) {
  OnFrame(a, [](const ActiveFrame& frame) {
    EXPECT_TRUE(CQXFrameMgmt::SetSavedRect(frame, {1.5, 2.25, 3.0, 4.123456789}));
  });
  EXPECT_EQ(Aux(a, "FramePos.X"), "1.500000");
  EXPECT_EQ(Aux(a, "FramePos.Y"), "2.250000");
  EXPECT_EQ(Aux(a, "FramePos.Width"), "3.000000");
  EXPECT_EQ(Aux(a, "FramePos.Height"), "4.123457");
  const Rect saved = Saved(a).value();
  EXPECT_EQ(saved.x, 1.5);
  EXPECT_NEAR(saved.height, 4.123456789, 5e-7);
  EXPECT_EQ(Aux(b, "FramePos.X"), std::nullopt) << "only the reached frame is written";
}

TEST_F(FrameReadWriteTest, TheMaximizedFlagIsWrittenTrueOrFalse) {
  OnFrame(a, [](const ActiveFrame& frame) { EXPECT_TRUE(CQXFrameMgmt::SetMaximizedFlag(frame, true)); });
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "TRUE");
  OnFrame(a, [](const ActiveFrame& frame) { EXPECT_TRUE(CQXFrameMgmt::SetMaximizedFlag(frame, false)); });
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1);
  OnFrame(a, [](const ActiveFrame& frame) { EXPECT_FALSE(CQXFrameMgmt::SetMaximizedFlag(frame, true)); });
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
  EXPECT_TRUE(Logged("Varnel: saving the maximized state of frame \"A\" failed: the host refused "
                     "to write \"FramePos.IsMaximized\""));
}

// The host refuses a rectangle it cannot give a frame.
TEST_F(FrameReadWriteTest, ARectangleTheHostRefusesIsReported) {
  OnFrame(a, [](const ActiveFrame& frame) {
    EXPECT_TRUE(CQXFrameMgmt::SetRect(frame, {4, 3, 2, 1}));
    EXPECT_FALSE(CQXFrameMgmt::SetRect(frame, {4, 3, 0, 1}));
    EXPECT_FALSE(CQXFrameMgmt::SetRect(frame, {NAN, 3, 2, 1}));
  });
  EXPECT_EQ(RectOf(a), "4 3 2 1");
}

// ---- A saved rectangle the host refuses to write -------------------------------

using Items = std::array<std::optional<std::string>, 4>;  // X, Y, Width, Height
const Items kOldRect = {"1.500000", "1.250000", "2.000000", "2.000000"};

struct Refusal {
  const char* name;
  int after;  // item writes that pass first
  int times;  // item writes refused then (-1: all that follow)
};

class RefusedSaveTest : public FrameReadWriteTest,
                        public ::testing::WithParamInterface<std::tuple<Refusal, bool>> {
 protected:
  const Refusal& refusal() const { return std::get<0>(GetParam()); }
  bool hadRect() const { return std::get<1>(GetParam()); }
  static Items ItemsOf(QvxUniqueID id) {
    Items items;
    for (int i = 0; i < 4; ++i) items[i] = Aux(id, kSavedItems[i]);
    return items;
  }
};

// One item refused: the items written before it are put back, so the frame
// keeps the rectangle it had (or still has none: an item that was absent
// cannot be removed again, but with the refused one absent or old the
// rectangle reads as none). Refused on and on, putting back is refused too,
// which the log says.
TEST_P(RefusedSaveTest, TheItemsWrittenBeforeAreGivenBack) {
  if (hadRect()) {
    for (int i = 0; i < 4; ++i) SetAux(a, kSavedItems[i], *kOldRect[i]);
  }
  const std::optional<Rect> before = Saved(a);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, refusal().times, {}, refusal().after);
  OnFrame(a, [](const ActiveFrame& frame) {
    EXPECT_FALSE(CQXFrameMgmt::SetSavedRect(frame, {7, 8, 9, 10}));
  });
  qvx::ClearFaults();
  Items expected = hadRect() ? kOldRect : Items{};
  const bool putBack = refusal().times == 1;
  const Items written = {"7.000000", "8.000000", "9.000000", "10.000000"};
  for (int i = 0; i < refusal().after; ++i) {
    if (!putBack || !expected[i]) expected[i] = written[i];
  }
  EXPECT_EQ(ItemsOf(a), expected);
  if (putBack || !hadRect()) {
    EXPECT_EQ(Saved(a), before) << "the rectangle reads as it did";
  }
  EXPECT_TRUE(Logged("Varnel: saving the position of frame \"A\" failed: the host refused to "
                     "write \"" + std::string(kSavedItems[refusal().after]) + "\""));
  EXPECT_EQ(Logged("could not be put back"), !putBack && refusal().after > 0 && hadRect());
}

INSTANTIATE_TEST_SUITE_P(
    Writes, RefusedSaveTest,
    ::testing::Combine(::testing::Values(Refusal{"everyWrite", 0, -1}, Refusal{"xOnly", 0, 1},
                                         Refusal{"yOnly", 1, 1}, Refusal{"widthOnly", 2, 1},
                                         Refusal{"heightOnly", 3, 1},
                                         Refusal{"fromWidthOn", 2, -1}),
                       ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             (std::get<1>(info.param) ? "_oldRect" : "_noRect");
    });

// ---- Deleting ---------------------------------------------------------------

TEST_F(FrameReadWriteTest, DeleteFrameSaysWhatBecameOfTheFrame) {
  HostLock lock;
  EXPECT_EQ(CQXFrameMgmt::DeleteFrame(lock, b), Outcome::Done);
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{a, c}));
  EXPECT_EQ(qvx::ActiveFrame(), c) << "after a deletion the front frame is active";
  qvx::ClearTrace();
  EXPECT_EQ(CQXFrameMgmt::DeleteFrame(lock, kUnknownFrame), Outcome::NoSuchFrame);
  EXPECT_EQ(Calls("FrameDeleteActive"), 0);
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1);
  EXPECT_EQ(CQXFrameMgmt::DeleteFrame(lock, a), Outcome::Refused);
  EXPECT_EQ(CQXFrameMgmt::DeleteFrame(lock, a), Outcome::Done);
  // The host keeps its last frame.
  EXPECT_EQ(CQXFrameMgmt::DeleteFrame(lock, c), Outcome::Refused);
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{c}));
}

}  // namespace
