// The drawing order: read in one walk, and moves built from the host's pops
// and pushes, on frames A to E at stacking positions 1 to 5.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "QXFrameMgmt.h"
#include "support/HostFixture.h"

namespace {

class DrawingOrderTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    for (const char* name : {"A", "B", "C", "D", "E"}) frames.push_back(Add(name));
    ASSERT_TRUE(qvx::ActivateFrame(Id('C')));
    qvx::ClearTrace();
  }
  QvxUniqueID Id(char name) const {
    if (name == '?') return kUnknownFrame;
    return frames[static_cast<size_t>(name - 'A')];
  }
  // The host's drawing order as letters, back to front.
  std::string Order() const { return Letters(qvx::DrawingOrder()); }
  // An order as letters, back to front.
  std::string Letters(const std::vector<QvxUniqueID>& order) const {
    std::string letters;
    for (const QvxUniqueID id : order) {
      for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] == id) letters += static_cast<char>('A' + i);
      }
    }
    return letters;
  }

  std::vector<QvxUniqueID> frames;
};

// Back to front, in one walk that reorders nothing; each frame is visited
// with its stacking position.
TEST_F(DrawingOrderTest, TheOrderIsReadInOneWalk) {
  std::vector<std::pair<QvxUniqueID, int>> visits;
  std::vector<QvxUniqueID> order;
  {
    FrameScope scope;
    order = CQXFrameMgmt::ReadDrawingOrder(scope.Lock(), [&](const ActiveFrame& frame, int position) {
      EXPECT_EQ(QvxUtilFrameGetUniqueID(), frame.Id());
      visits.emplace_back(frame.Id(), position);
    });
  }
  EXPECT_EQ(order, frames);
  EXPECT_EQ(visits.size(), 5u);
  for (const auto& [id, position] : visits) {
    EXPECT_EQ(id, frames[static_cast<size_t>(position - 1)]);
  }
  EXPECT_EQ(Calls("FrameLightweightPopStart"), 1);
  EXPECT_EQ(Calls("FramePop") + Calls("FramePush") + Calls("FramePushTop"), 0);
  EXPECT_EQ(Order(), "ABCDE");
  EXPECT_EQ(qvx::ActiveFrame(), Id('C'));
}

TEST(DrawingOrderNoFrames, AnEmptyLayoutHasAnEmptyOrder) {
  ResetTestHost();
  HostLock lock;
  EXPECT_TRUE(CQXFrameMgmt::ReadDrawingOrder(lock).empty());
  EXPECT_EQ(CQXFrameMgmt::GetStackingPosition({}, kUnknownFrame), -1);
}

TEST_F(DrawingOrderTest, AStackingPositionCountsFromTheBack) {
  struct Case {
    char id;
    int position;
  };
  for (const Case c : {Case{'E', 5}, Case{'A', 1}, Case{'C', 3}, Case{'D', 4}, Case{'?', -1}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(CQXFrameMgmt::GetStackingPosition(frames, Id(c.id)), c.position);
  }
  EXPECT_EQ(CQXFrameMgmt::GetStackingPosition(frames, 0), -1);
}

struct MoveCase {
  const char* name;
  bool inFront;  // MoveFrameInFrontOf, else MoveFrameBehind
  char id, reference;
  const char* expected;
  int steps;  // pops or pushes made
};

class MoveTest : public DrawingOrderTest, public ::testing::WithParamInterface<MoveCase> {};

// The order the move is decided on is read once; the move itself costs the
// frame's own pop or push and one for each frame that goes back over it, and
// tells the order it leaves without reading it.
TEST_P(MoveTest, Order) {
  const MoveCase& c = GetParam();
  std::vector<QvxUniqueID> left;
  {
    FrameScope scope;
    const std::vector<QvxUniqueID> order = CQXFrameMgmt::ReadDrawingOrder(scope.Lock());
    qvx::ClearTrace();
    if (c.inFront) {
      left = CQXFrameMgmt::MoveFrameInFrontOf(scope.Lock(), order, Id(c.id), Id(c.reference));
    } else {
      left = CQXFrameMgmt::MoveFrameBehind(scope.Lock(), order, Id(c.id), Id(c.reference));
    }
    EXPECT_EQ(Calls("FramePop") + Calls("FramePush"), c.steps);
    EXPECT_EQ(Calls("FrameLightweightPopStart"), 0);
  }
  EXPECT_EQ(Order(), c.expected);
  EXPECT_EQ(Letters(left), c.expected) << "the order the move tells it leaves";
  EXPECT_EQ(qvx::ActiveFrame(), Id('C'));
}

INSTANTIATE_TEST_SUITE_P(
    Moves, MoveTest,
    ::testing::Values(MoveCase{"inFrontOfBD", true, 'B', 'D', "ACDBE", 2},
                      MoveCase{"behindDB", false, 'D', 'B', "ADBCE", 2},
                      MoveCase{"inFrontOfFront", true, 'B', 'E', "ACDEB", 1},
                      MoveCase{"behindBack", false, 'D', 'A', "DABCE", 1},
                      MoveCase{"inFrontOfNext", true, 'A', 'B', "BACDE", 4},
                      MoveCase{"behindPrevious", false, 'E', 'D', "ABCED", 4},
                      MoveCase{"inFrontOfSelf", true, 'C', 'C', "ABCDE", 0},
                      MoveCase{"behindSelf", false, 'C', 'C', "ABCDE", 0},
                      MoveCase{"inFrontOfAlreadyAdjacent", true, 'C', 'B', "ABCDE", 0},
                      MoveCase{"inFrontOfAlreadyFar", true, 'E', 'A', "ABCDE", 0},
                      MoveCase{"behindAlreadyAdjacent", false, 'B', 'C', "ABCDE", 0},
                      MoveCase{"behindAlreadyFar", false, 'A', 'E', "ABCDE", 0},
                      MoveCase{"inFrontOfUnknown", true, 'B', '?', "ABCDE", 0},
                      MoveCase{"unknownBehind", false, '?', 'B', "ABCDE", 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

struct PlaceCase {
  char id;
  int position;
  const char* expected;
};

class PlaceTest : public DrawingOrderTest, public ::testing::WithParamInterface<PlaceCase> {};

// Every other frame keeps its relative order; no such frame and no such
// position change nothing, a position of N or more brings the frame to the
// front. The move tells the order it leaves.
TEST_P(PlaceTest, Order) {
  std::vector<QvxUniqueID> left;
  {
    FrameScope scope;
    left = CQXFrameMgmt::PlaceAtStackingPosition(scope.Lock(), frames, Id(GetParam().id),
                                                 GetParam().position);
  }
  EXPECT_EQ(Order(), GetParam().expected);
  EXPECT_EQ(Letters(left), GetParam().expected) << "the order the move tells it leaves";
  EXPECT_EQ(qvx::ActiveFrame(), Id('C'));
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PlaceTest,
    ::testing::Values(PlaceCase{'C', 1, "CABDE"}, PlaceCase{'C', 5, "ABDEC"},
                      PlaceCase{'A', 3, "BCADE"}, PlaceCase{'E', 2, "AEBCD"},
                      PlaceCase{'B', 2, "ABCDE"}, PlaceCase{'C', 9, "ABDEC"},
                      PlaceCase{'?', 2, "ABCDE"}, PlaceCase{'C', 0, "ABCDE"},
                      PlaceCase{'C', -3, "ABCDE"}));

}  // namespace
