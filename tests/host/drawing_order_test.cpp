// The drawing order under long random sequences of the host's operations,
// compared after every step with a plain list that moves frames the obvious
// way: the order back to front, the frame at each position, the active frame,
// each call's result and the state changes delivered, outside locks and
// inside them (where 6 and 7 are dropped when the active frame, or the order,
// is back to what it was when the lock began).
#include "host_test_support.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

using host_test::Delivered;
using host_test::HostTest;
using Ids = std::vector<QvxUniqueID>;

// The obvious model: a vector back to front, rotated for every move.
struct Reference {
  Ids order;
  QvxUniqueID active = 0;
  std::vector<int> codes;  // what the host should deliver for the last step

  int PositionOf(QvxUniqueID id) const {
    auto it = std::find(order.begin(), order.end(), id);
    return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
  }
  void SetActive(QvxUniqueID id) {
    if (id != active) codes.push_back(QvxStateChange_ActiveFrame);
    active = id;
  }
  bool Pop(int position) {
    if (position < 1 || position > static_cast<int>(order.size())) return false;
    if (position != static_cast<int>(order.size())) {
      std::rotate(order.begin() + (position - 1), order.begin() + position, order.end());
      codes.push_back(QvxStateChange_DrawingOrder);
    }
    SetActive(order.back());
    return true;
  }
  bool Push(int position) {
    if (position < 1 || position > static_cast<int>(order.size())) return false;
    if (position != 1) {
      std::rotate(order.begin(), order.begin() + (position - 1), order.begin() + position);
      codes.push_back(QvxStateChange_DrawingOrder);
    }
    SetActive(order.back());
    return true;
  }
  void Add(QvxUniqueID id) {
    order.push_back(id);
    codes.push_back(QvxStateChange_FrameCreatedOrDeleted);
    SetActive(id);
  }
  bool Delete(QvxUniqueID id) {
    const int position = PositionOf(id);
    if (position == 0 || order.size() <= 1) return false;
    order.erase(order.begin() + (position - 1));
    codes.push_back(QvxStateChange_FrameCreatedOrDeleted);
    if (active == id) SetActive(order.back());
    return true;
  }
};

class DrawingOrderTest : public HostTest {
 protected:
  void Start(int frames) {
    RecordStateChanges();
    std::vector<std::string> names;
    for (int i = 0; i < frames; ++i) names.push_back("F" + std::to_string(i));
    ref_.order = MakeFrames(names);
    ref_.active = ref_.order.back();
    Delivered().clear();
  }

  QvxUniqueID AnyId() {
    // Now and then an identifier no frame has.
    if (random_() % 20 == 0) return 7;
    return ref_.order[random_() % ref_.order.size()];
  }
  int AnyPosition() {  // 0 and N + 1 included: refused
    return static_cast<int>(random_() % (ref_.order.size() + 2));
  }

  // One random operation on both, the results compared.
  void Step(int weightAdd, int weightDelete) {
    ref_.codes.clear();
    Delivered().clear();
    const int kind = static_cast<int>(random_() % (10 + weightAdd + weightDelete));
    std::string what;
    bool expected = true, actual = true;
    if (kind < 2) {
      const int p = AnyPosition();
      what = "FramePop(" + std::to_string(p) + ")";
      expected = ref_.Pop(p), actual = QvxUtilFramePop(p);
    } else if (kind < 4) {
      const int p = AnyPosition();
      what = "FramePush(" + std::to_string(p) + ")";
      expected = ref_.Push(p), actual = QvxUtilFramePush(p);
    } else if (kind == 4) {
      const QvxUniqueID id = AnyId();
      what = "FramePopByUniqueID";
      expected = ref_.Pop(ref_.PositionOf(id)), actual = QvxUtilFramePopByUniqueID(id);
    } else if (kind == 5) {
      const QvxUniqueID id = AnyId();
      what = "FramePushByUniqueID";
      expected = ref_.Push(ref_.PositionOf(id)), actual = QvxUtilFramePushByUniqueID(id);
    } else if (kind == 6) {
      what = "FramePushTop";
      expected = ref_.Push(static_cast<int>(ref_.order.size())), actual = QvxUtilFramePushTop();
    } else if (kind == 7) {
      what = "FramePop(1)";
      expected = ref_.Pop(1), actual = QvxUtilFramePop(1);
    } else if (kind == 8) {
      const QvxUniqueID id = AnyId();
      what = "FrameActivateByUniqueID";
      expected = ref_.PositionOf(id) != 0;
      if (expected) ref_.SetActive(id);
      actual = QvxUtilFrameActivateByUniqueID(id);
    } else if (kind == 9) {
      what = "a lightweight walk";
      ref_.SetActive(ref_.order.back());
      QvxUtilFrameActivateTop();
      QvxUtilFrameLightweightPopStart();
      Ids visits{QvxUtilFrameGetUniqueID()};
      while (QvxUtilFrameLightweightPopNext()) visits.push_back(QvxUtilFrameGetUniqueID());
      QvxUtilFrameLightweightPopEnd();
      // Outside a lock every step's activation is delivered.
      Ids expectedVisits{ref_.order.back()};
      for (size_t i = 0; i + 1 < ref_.order.size(); ++i) {
        expectedVisits.push_back(ref_.order[i]);
        ref_.SetActive(ref_.order[i]);
      }
      ASSERT_EQ(visits, expectedVisits);
    } else if (kind < 10 + weightAdd) {
      what = "AddFrame";
      qvx::Frame frame;
      frame.name = "N" + std::to_string(++added_);
      const QvxUniqueID id = qvx::AddFrame(frame);
      ASSERT_NE(id, 0u);
      ref_.Add(id);
    } else {
      const QvxUniqueID id = AnyId();
      what = "DeleteFrame";
      expected = ref_.Delete(id), actual = qvx::DeleteFrame(id);
    }
    ++steps_;
    if (locked_) {
      pending_.insert(ref_.codes.begin(), ref_.codes.end());
      ref_.codes.clear();
    }
    ASSERT_EQ(actual, expected) << what << " at step " << steps_;
    ASSERT_EQ(qvx::DrawingOrder(), ref_.order) << what << " at step " << steps_;
    ASSERT_EQ(qvx::ActiveFrame(), ref_.active) << what << " at step " << steps_;
    ASSERT_EQ(Delivered(), ref_.codes) << what << " at step " << steps_;
  }

  void Lock() {
    QvxUtilLockStart(addOn_);
    locked_ = true;
    pending_.clear();
    orderAtLock_ = ref_.order;
    activeAtLock_ = ref_.active;
  }
  void Unlock() {
    Delivered().clear();
    QvxUtilLockFinish(addOn_);
    locked_ = false;
    if (ref_.active == activeAtLock_) pending_.erase(QvxStateChange_ActiveFrame);
    if (ref_.order == orderAtLock_) pending_.erase(QvxStateChange_DrawingOrder);
    ASSERT_EQ(Delivered(), std::vector<int>(pending_.begin(), pending_.end())) << "at the lock's end, step " << steps_;
  }

  // Frames() reads every position from the front: the frame at each position.
  void CheckPositions() {
    Ids frontToBack;
    for (const qvx::Frame& frame : qvx::Frames()) frontToBack.push_back(frame.id);
    ASSERT_EQ(frontToBack, Ids(ref_.order.rbegin(), ref_.order.rend()));
    ASSERT_EQ(QvxUtilFrameGetCount(), static_cast<int>(ref_.order.size()));
  }

  Reference ref_;
  bool locked_ = false;
  std::set<int> pending_;
  Ids orderAtLock_;
  QvxUniqueID activeAtLock_ = 0;
  std::mt19937 random_{20261221};
  int added_ = 0;
  int steps_ = 0;
};

struct Case {
  int frames;
  int steps;
  int weightAdd;
  int weightDelete;
  bool inLocks = false;  // runs of steps inside one lock each
};

class DrawingOrderCases : public DrawingOrderTest, public ::testing::WithParamInterface<Case> {};

TEST_P(DrawingOrderCases, EveryStepMatchesTheReference) {
  const Case c = GetParam();
  random_.seed(static_cast<unsigned>(c.frames * 7919 + c.steps));
  Start(c.frames);
  for (int i = 0; i < c.steps; ++i) {
    // Runs of 1 to 8 steps, some a whole walk round, so that a lock's order
    // often comes back to where it began.
    if (c.inLocks && !locked_ && random_() % 3 == 0) Lock();
    ASSERT_NO_FATAL_FAILURE(Step(c.weightAdd, c.weightDelete));
    if (locked_ && random_() % 5 == 0) {
      ASSERT_NO_FATAL_FAILURE(Unlock());
    }
    if (i % 97 == 0) {
      ASSERT_NO_FATAL_FAILURE(CheckPositions());
    }
  }
  if (locked_) {
    ASSERT_NO_FATAL_FAILURE(Unlock());
  }
  ASSERT_NO_FATAL_FAILURE(CheckPositions());
  EXPECT_TRUE(qvx::GetAudit().errors.empty());
}

// One frame, a few, and enough for many rebuilds of the row of slots; layouts
// that grow, and layouts that shrink to a single frame and grow again.
INSTANTIATE_TEST_SUITE_P(Sequences, DrawingOrderCases,
                         ::testing::Values(Case{1, 400, 0, 0}, Case{3, 3000, 0, 0}, Case{40, 6000, 0, 0},
                                           Case{300, 4000, 0, 0}, Case{5, 3000, 3, 0},
                                           Case{200, 4000, 0, 3}, Case{60, 6000, 2, 2},
                                           Case{1, 1000, 0, 0, true}, Case{2, 4000, 0, 0, true},
                                           Case{3, 4000, 1, 1, true}, Case{30, 6000, 1, 1, true}));

// The walks' steps alone, many times round: every rebuild at the ends keeps
// the order.
TEST_F(DrawingOrderTest, CountedAndPopWalksRoundAndRoundKeepTheOrder) {
  Start(50);
  const Ids order = ref_.order;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(QvxUtilFramePushTop());
    ASSERT_EQ(qvx::DrawingOrder(), order);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(QvxUtilFramePop(1));
    ASSERT_EQ(qvx::DrawingOrder(), order);
  }
  ASSERT_NO_FATAL_FAILURE(CheckPositions());
}

// After File > New the order starts again from nothing, and moves go on from it.
TEST_F(DrawingOrderTest, MovesAfterANewLayoutFollowTheReference) {
  Start(30);
  ASSERT_TRUE(qvx::NewLayout());
  Delivered().clear();
  ref_ = {};
  for (int i = 0; i < 20; ++i) {
    qvx::Frame frame;
    frame.name = "L" + std::to_string(i);
    ref_.order.push_back(qvx::AddFrame(frame));
  }
  ref_.active = ref_.order.back();
  for (int i = 0; i < 2000; ++i) ASSERT_NO_FATAL_FAILURE(Step(1, 1));
  ASSERT_NO_FATAL_FAILURE(CheckPositions());
}

}  // namespace
