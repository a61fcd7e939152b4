// Moves in the drawing order: frames A to E at stacking positions 1 to 5.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "HostFixture.h"
#include "QXFrameMgmt.h"

namespace {

constexpr QvxUniqueID kUnknown = 0x7777777777ull;

class DrawingOrderTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    for (const char* name : {"A", "B", "C", "D", "E"}) frames.push_back(Add(name));
    ASSERT_TRUE(qvx::ActivateFrame(Id('C')));
  }
  void TearDown() override {
    EXPECT_EQ(qvx::ActiveFrame(), Id('C')) << "the active frame is the one active before";
    HostFixture::TearDown();
  }
  QvxUniqueID Id(char name) const {
    if (name == '?') return kUnknown;
    return frames[static_cast<size_t>(name - 'A')];
  }
  // The drawing order as letters, back to front.
  std::string Order() const {
    std::string letters;
    for (QvxUniqueID id : qvx::DrawingOrder()) {
      for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == id) letters += static_cast<char>('A' + i);
      }
    }
    return letters;
  }

  std::vector<QvxUniqueID> frames;
};

struct MoveCase {
  const char* name;
  bool inFront;  // MoveFrameInFrontOf, else MoveFrameBehind
  char id, reference;
  const char* expected;
};

class MoveTest : public DrawingOrderTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, Order) {
  const MoveCase& c = GetParam();
  CQXFrameMgmt mgmt;
  if (c.inFront) {
    mgmt.MoveFrameInFrontOf(Id(c.id), Id(c.reference));
  } else {
    mgmt.MoveFrameBehind(Id(c.id), Id(c.reference));
  }
  EXPECT_EQ(Order(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(MoveCase{"inFrontOfBD", true, 'B', 'D', "ACDBE"},
                      MoveCase{"behindDB", false, 'D', 'B', "ADBCE"},
                      MoveCase{"inFrontOfFront", true, 'B', 'E', "ACDEB"},
                      MoveCase{"behindBack", false, 'D', 'A', "DABCE"},
                      MoveCase{"inFrontOfNext", true, 'A', 'B', "BACDE"},
                      MoveCase{"behindPrevious", false, 'E', 'D', "ABCED"},
                      MoveCase{"inFrontOfSelf", true, 'C', 'C', "ABCDE"},
                      MoveCase{"behindSelf", false, 'C', 'C', "ABCDE"},
                      MoveCase{"inFrontOfAlreadyAdjacent", true, 'C', 'B', "ABCDE"},
                      MoveCase{"inFrontOfAlreadyFar", true, 'E', 'A', "ABCDE"},
                      MoveCase{"behindAlreadyAdjacent", false, 'B', 'C', "ABCDE"},
                      MoveCase{"behindAlreadyFar", false, 'A', 'E', "ABCDE"},
                      MoveCase{"inFrontOfUnknown", true, 'B', '?', "ABCDE"},
                      MoveCase{"unknownBehind", false, '?', 'B', "ABCDE"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

TEST_F(DrawingOrderTest, MoveInFrontOfPopsAsDescribed) {
  qvx::ClearTrace();
  CQXFrameMgmt().MoveFrameInFrontOf(Id('B'), Id('D'));
  EXPECT_EQ(Calls("FramePop"), 5 + 1 + 1) << "a pop walk, the frame, one frame over it";
  EXPECT_EQ(Calls("PleaseWait"), 2);
  EXPECT_EQ(Calls("LockStart"), 1);
}

TEST_F(DrawingOrderTest, MoveOfAFrameOntoItselfTouchesNoFrame) {
  qvx::ClearTrace();
  CQXFrameMgmt().MoveFrameBehind(Id('C'), Id('C'));
  EXPECT_EQ(Calls("FramePop") + Calls("FramePush") + Calls("FrameGetCount"), 0);
}

struct PositionCase {
  char id;
  int position;
};

class StackingPositionTest : public DrawingOrderTest,
                             public ::testing::WithParamInterface<PositionCase> {};

TEST_P(StackingPositionTest, FromTheBack) {
  const std::string before = Order();
  EXPECT_EQ(CQXFrameMgmt::GetStackingPosition(Id(GetParam().id)), GetParam().position);
  EXPECT_EQ(Order(), before);
}

INSTANTIATE_TEST_SUITE_P(Frames, StackingPositionTest,
                         ::testing::Values(PositionCase{'E', 5}, PositionCase{'A', 1},
                                           PositionCase{'C', 3}, PositionCase{'D', 4},
                                           PositionCase{'?', -1}));

TEST_F(DrawingOrderTest, StackingPositionOfTheFrontFrameNeedsNoWalk) {
  qvx::ClearTrace();
  EXPECT_EQ(CQXFrameMgmt::GetStackingPosition(Id('E')), 5);
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 0);
  EXPECT_EQ(Calls("LockStart"), 1);
}

struct PlaceCase {
  char id;
  int position;
  const char* expected;
};

class PlaceTest : public DrawingOrderTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, Order) {
  CQXFrameMgmt::PlaceAtStackingPosition(Id(GetParam().id), GetParam().position);
  EXPECT_EQ(Order(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PlaceTest,
    ::testing::Values(PlaceCase{'C', 1, "CABDE"}, PlaceCase{'C', 5, "ABDEC"},
                      PlaceCase{'A', 3, "BCADE"}, PlaceCase{'E', 2, "AEBCD"},
                      PlaceCase{'B', 2, "ABCDE"}, PlaceCase{'C', 9, "ABDEC"},
                      // Refused: no such frame, no such position.
                      PlaceCase{'?', 2, "ABCDE"}, PlaceCase{'C', 0, "ABCDE"},
                      PlaceCase{'C', -3, "ABCDE"}));

TEST(StackingNoFrames, NothingHasAPosition) {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
  EXPECT_EQ(CQXFrameMgmt::GetStackingPosition(0), -1);
  EXPECT_EQ(CQXFrameMgmt::GetStackingPosition(kUnknown), -1);
  EXPECT_EQ(qvx::GetAudit().locks, 0);
}

}  // namespace
