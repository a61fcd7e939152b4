// The walks, pops and pushes as the add-on relies on them.
#include "host_test_support.h"

#include <cmath>
#include <limits>

namespace {

using host_test::HostTest;
using Names = std::vector<std::string>;

class WalkTest : public HostTest {
 protected:
  // The override replaces the base version, so that has to be called explicitly, and before any
  // frame is made. Positions count from the back: A is 1 and E is 5.
  void SetUp() override {
    HostTest::SetUp();
    MakeFrames({"A", "B", "C", "D", "E"});  // A at the back, E in front and active
  }
};

// Each push sends the front frame to the back and activates the one behind it. Five pushes bring
// the stack full circle: ABCDE, EABCD, DEABC, CDEAB, BCDEA, ABCDE. Stopping early would leave the
// frames reordered.
TEST_F(WalkTest, CountedWalkVisitsFrontToBackAndKeepsTheOrder) {
  ASSERT_TRUE(QvxUtilFrameActivateTop());
  Names visits;
  int n = QvxUtilFrameGetCount();
  for (int i = 0; i < n; ++i) {
    // The visit must come before the push, since the push already activates the next frame.
    visits.push_back(ActiveNameViaApi());
    ASSERT_TRUE(QvxUtilFramePushTop());
  }
  EXPECT_EQ(visits, (Names{"E", "D", "C", "B", "A"}));
  EXPECT_EQ(OrderNames(), (Names{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(ActiveName(), "E");
}

// This walk changes the active frame but not the stacking. The front frame is visited before the
// first Next; four calls then go from the back up to D, and the fifth returns false. A caller that
// needs its former active frame must remember it and activate it again.
TEST_F(WalkTest, LightweightWalkVisitsFrontThenBackForwardAndKeepsTheOrder) {
  ASSERT_TRUE(QvxUtilFrameActivateTop());
  QvxUtilFrameLightweightPopStart();
  Names visits{ActiveNameViaApi()};
  while (QvxUtilFrameLightweightPopNext()) visits.push_back(ActiveNameViaApi());
  // After the last Next the frame it activated last stays active.
  EXPECT_EQ(ActiveName(), "D");
  QvxUtilFrameLightweightPopEnd();
  EXPECT_EQ(visits, (Names{"E", "A", "B", "C", "D"}));
  EXPECT_EQ(OrderNames(), (Names{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(qvx::GetAudit().walks, 0);
  EXPECT_TRUE(qvx::GetAudit().errors.empty());
}

// The front frame counts as visited from the start, so with a single frame there is nothing left
// for Next, and it returns false on the first call.
TEST_F(HostTest, LightweightWalkOverOneFrameEndsAtOnceOnTheFront) {
  MakeFrames({"Only"});
  QvxUtilFrameLightweightPopStart();
  EXPECT_FALSE(QvxUtilFrameLightweightPopNext());
  QvxUtilFrameLightweightPopEnd();
  EXPECT_EQ(ActiveName(), "Only");
}

// Each Start opens a walk with its own position, and End closes the innermost one. The inner walk
// leaves D active every time, so the outer walk cannot be taking its place from the active frame.
TEST_F(WalkTest, LightweightWalksNest) {
  ASSERT_TRUE(QvxUtilFrameActivateTop());
  QvxUtilFrameLightweightPopStart();
  Names outer{ActiveNameViaApi()};
  int innerWalks = 0;
  bool more = true;
  while (more) {
    // A full inner walk at every outer visit, as a label look-up inside a
    // visit does; the outer walk must carry on where it was.
    ASSERT_TRUE(QvxUtilFrameActivateTop());
    QvxUtilFrameLightweightPopStart();
    Names inner{ActiveNameViaApi()};
    while (QvxUtilFrameLightweightPopNext()) inner.push_back(ActiveNameViaApi());
    QvxUtilFrameLightweightPopEnd();
    EXPECT_EQ(inner, (Names{"E", "A", "B", "C", "D"}));
    ++innerWalks;
    // With the inner walk ended, this advances the outer one. The first visit needs no Next and
    // four calls succeed, so the body runs five times.
    more = QvxUtilFrameLightweightPopNext();
    if (more) outer.push_back(ActiveNameViaApi());
  }
  QvxUtilFrameLightweightPopEnd();
  EXPECT_EQ(outer, (Names{"E", "A", "B", "C", "D"}));
  EXPECT_EQ(innerWalks, 5);
  EXPECT_EQ(OrderNames(), (Names{"A", "B", "C", "D", "E"}));
}

// Pop(1) brings the rear frame to the front and activates it, so here the visit is read after the
// move and no activation is needed first. Five pops rotate the stack back to where it began.
TEST_F(WalkTest, PopWalkVisitsBackToFrontAndRestoresTheOrder) {
  Names visits;
  int n = QvxUtilFrameGetCount();
  for (int i = 0; i < n; ++i) {
    ASSERT_TRUE(QvxUtilFramePop(1));
    visits.push_back(ActiveNameViaApi());
  }
  EXPECT_EQ(visits, (Names{"A", "B", "C", "D", "E"}));
  EXPECT_EQ(OrderNames(), (Names{"A", "B", "C", "D", "E"}));
}

// Neither call needs an open walk to return: each records a message, in call order, and Next
// returns false, so a loop on it ends at once.
TEST_F(WalkTest, WalkPrimitivesWithoutStartAreAuditErrors) {
  QvxUtilFrameLightweightPopEnd();
  EXPECT_FALSE(QvxUtilFrameLightweightPopNext());
  auto errors = qvx::GetAudit().errors;
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], "FrameLightweightPopEnd without FrameLightweightPopStart");
  EXPECT_EQ(errors[1], "FrameLightweightPopNext without FrameLightweightPopStart");
}

// The audit counts walks started but not ended, so a forgotten End shows up as a count that does
// not return to 0.
TEST_F(WalkTest, OpenWalksAreCountedInTheAudit) {
  QvxUtilFrameLightweightPopStart();
  QvxUtilFrameLightweightPopStart();
  EXPECT_EQ(qvx::GetAudit().walks, 2);
  QvxUtilFrameLightweightPopEnd();
  QvxUtilFrameLightweightPopEnd();
  EXPECT_EQ(qvx::GetAudit().walks, 0);
}

// A row gives the call, its result, the expected order from back to front, and the frame that is
// active afterwards.
struct OrderCase {
  const char* what;
  bool pop;  // else push
  int position;
  bool result;
  Names order;
  const char* active;
};

class PopPushTest : public WalkTest, public ::testing::WithParamInterface<OrderCase> {};

// C is active beforehand because no successful row ends with C active. A final C therefore means
// the call left the active frame alone, as the refused positions must.
TEST_P(PopPushTest, MovesExactlyOneFrame) {
  const OrderCase& c = GetParam();
  ASSERT_TRUE(qvx::ActivateFrame(qvx::FindFrameByName("C")->id));
  bool result = c.pop ? QvxUtilFramePop(c.position) : QvxUtilFramePush(c.position);
  EXPECT_EQ(result, c.result);
  EXPECT_EQ(OrderNames(), c.order);
  EXPECT_EQ(ActiveName(), c.active);
}

// A frame already in its target place still counts as success and still changes the active frame:
// popFront and pushBack keep the order, yet E replaces C as active. Valid positions run from 1 to
// the frame count, so 0, 6 and -1 are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopPushTest,
    ::testing::Values(
        // Pop(n): n to the front, those above move down by one; n is active.
        OrderCase{"pop2", true, 2, true, {"A", "C", "D", "E", "B"}, "B"},
        OrderCase{"pop1", true, 1, true, {"B", "C", "D", "E", "A"}, "A"},
        OrderCase{"popFront", true, 5, true, {"A", "B", "C", "D", "E"}, "E"},
        // Push(n): n to the back, those below move up by one; the front is active.
        OrderCase{"push4", false, 4, true, {"D", "A", "B", "C", "E"}, "E"},
        OrderCase{"pushFront", false, 5, true, {"E", "A", "B", "C", "D"}, "D"},
        OrderCase{"pushBack", false, 1, true, {"A", "B", "C", "D", "E"}, "E"},
        // Unknown positions change nothing.
        OrderCase{"pop0", true, 0, false, {"A", "B", "C", "D", "E"}, "C"},
        OrderCase{"pop6", true, 6, false, {"A", "B", "C", "D", "E"}, "C"},
        OrderCase{"push0", false, 0, false, {"A", "B", "C", "D", "E"}, "C"},
        OrderCase{"pushMinus1", false, -1, false, {"A", "B", "C", "D", "E"}, "C"}),
    [](const auto& info) { return std::string(info.param.what); });

// The identifier versions follow the same rules as those by position. Popping B gives ACDEB; D is
// then third, and pushing it gives DACEB with the front frame B active. Unknown identifiers, 0
// among them, leave the order as it was.
TEST_F(WalkTest, PopAndPushByIdentifier) {
  QvxUniqueID b = qvx::FindFrameByName("B")->id;
  EXPECT_TRUE(QvxUtilFramePopByUniqueID(b));
  EXPECT_EQ(OrderNames(), (Names{"A", "C", "D", "E", "B"}));
  EXPECT_EQ(ActiveName(), "B");
  QvxUniqueID d = qvx::FindFrameByName("D")->id;
  EXPECT_TRUE(QvxUtilFramePushByUniqueID(d));
  EXPECT_EQ(OrderNames(), (Names{"D", "A", "C", "E", "B"}));
  EXPECT_EQ(ActiveName(), "B");
  EXPECT_FALSE(QvxUtilFramePopByUniqueID(12345));
  EXPECT_FALSE(QvxUtilFramePushByUniqueID(0));
  EXPECT_EQ(OrderNames(), (Names{"D", "A", "C", "E", "B"}));
}

// B is active but not in front, which shows that PushTop works on the front frame E and not on the
// active one.
TEST_F(WalkTest, PushTopSendsTheFrontBackAndActivatesTheNewFront) {
  ASSERT_TRUE(qvx::ActivateFrame(qvx::FindFrameByName("B")->id));
  EXPECT_TRUE(QvxUtilFramePushTop());
  EXPECT_EQ(OrderNames(), (Names{"E", "A", "B", "C", "D"}));
  EXPECT_EQ(ActiveName(), "D");
}

// E comes last in the list so that the refused identifier can be seen to leave it active.
TEST_F(WalkTest, ActivatingNeverReorders) {
  for (const char* name : {"A", "C", "B", "E"}) {
    EXPECT_TRUE(QvxUtilFrameActivateByUniqueID(qvx::FindFrameByName(name)->id));
    EXPECT_EQ(ActiveName(), name);
    EXPECT_EQ(QvxUtilFrameGetUniqueID(), qvx::FindFrameByName(name)->id);
  }
  EXPECT_FALSE(QvxUtilFrameActivateByUniqueID(999));
  EXPECT_EQ(ActiveName(), "E");
  EXPECT_EQ(OrderNames(), (Names{"A", "B", "C", "D", "E"}));
}

// The successor is the front frame E, not a neighbour of the deleted B in the stack.
TEST_F(WalkTest, DeletingTheActiveFrameActivatesTheFront) {
  ASSERT_TRUE(qvx::ActivateFrame(qvx::FindFrameByName("B")->id));
  EXPECT_TRUE(QvxUtilFrameDeleteActive());
  EXPECT_EQ(OrderNames(), (Names{"A", "C", "D", "E"}));
  EXPECT_EQ(ActiveName(), "E");
}

// Four deletions leave E alone; from then on both the add-on's call and the host's own refuse, so
// the layout keeps a frame.
TEST_F(WalkTest, TheOnlyFrameIsNeverDeleted) {
  for (const char* name : {"A", "B", "C", "D"}) ASSERT_TRUE(qvx::DeleteFrame(qvx::FindFrameByName(name)->id));
  EXPECT_FALSE(QvxUtilFrameDeleteActive());
  EXPECT_FALSE(qvx::DeleteFrame(qvx::ActiveFrame()));
  EXPECT_EQ(OrderNames(), (Names{"E"}));
}

TEST_F(WalkTest, DeletingAnotherFrameFromTheControlKeepsTheActiveFrame) {
  ASSERT_TRUE(qvx::ActivateFrame(qvx::FindFrameByName("B")->id));
  EXPECT_TRUE(qvx::DeleteFrame(qvx::FindFrameByName("D")->id));
  EXPECT_EQ(ActiveName(), "B");
  EXPECT_FALSE(qvx::DeleteFrame(42));
}

// Frames and datasets draw on one rising sequence: the dataset is newer than both frames, and C is
// numbered above it instead of taking B's old number. ResetHost does not restart the sequence
// either.
TEST_F(HostTest, IdentifiersStartAboveTwoToTheThirtyTwoAndAreNeverReused) {
  auto ids = MakeFrames({"A", "B"});
  QvxUniqueID dataset = qvx::AddDataset("Run");
  // The shift is done in the identifier type, since shifting a plain int by 32 bits is undefined.
  // Identifiers this large would lose their upper part if stored in 32 bits.
  EXPECT_GT(ids[0], QvxUniqueID{1} << 32);
  EXPECT_GT(dataset, QvxUniqueID{1} << 32);
  EXPECT_NE(ids[0], ids[1]);
  ASSERT_TRUE(qvx::DeleteFrame(ids[1]));
  QvxUniqueID again = MakeFrames({"C"})[0];
  EXPECT_GT(again, dataset);
  qvx::ResetHost();
  EXPECT_GT(MakeFrames({"D"})[0], again);
}

// Width and height must be positive and finite. Positions need only be finite, so -100 is accepted
// while NaN and infinity are not.
TEST_F(WalkTest, SetPosAndSizeRefusesBadSizesAndKeepsTheFrame) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Bad {
    double x, y, w, h;
  } cases[] = {{1, 1, 0, 1}, {1, 1, 1, 0},   {1, 1, -2, 1}, {1, 1, 1, -0.5}, {1, 1, nan, 1},
               {1, 1, 1, nan}, {1, 1, inf, 1}, {1, 1, 1, -inf}, {nan, 1, 1, 1}, {1, inf, 1, 1}};
  RecordStateChanges();
  // Copies the frame through the pointer, so that later calls cannot alter the values used for
  // comparison.
  qvx::Frame before = *qvx::FindFrame(qvx::ActiveFrame());
  for (const Bad& bad : cases) {
    EXPECT_FALSE(QvxUtilFrameSetPosAndSize(bad.x, bad.y, bad.w, bad.h))
        << bad.x << " " << bad.y << " " << bad.w << " " << bad.h;
  }
  qvx::Frame after = *qvx::FindFrame(qvx::ActiveFrame());
  EXPECT_EQ(after.x, before.x);
  EXPECT_EQ(after.y, before.y);
  EXPECT_EQ(after.width, before.width);
  EXPECT_EQ(after.height, before.height);
  EXPECT_TRUE(host_test::Delivered().empty());
  EXPECT_TRUE(QvxUtilFrameSetPosAndSize(-100, -100, 2, 1.5));
  double x, y, w, h;
  QvxUtilFrameGetPosAndSize(&x, &y, &w, &h);
  EXPECT_EQ(x, -100);
  EXPECT_EQ(w, 2);
}

// With no frames, getters give 0 or null and changes report failure, and none of these calls
// counts as an audit error.
TEST_F(HostTest, WithoutFramesEveryFrameOperationIsSafe) {
  EXPECT_EQ(QvxUtilFrameGetUniqueID(), 0u);
  EXPECT_EQ(QvxUtilFrameGetCount(), 0);
  EXPECT_FALSE(QvxUtilFrameActivateTop());
  EXPECT_FALSE(QvxUtilFramePushTop());
  EXPECT_FALSE(QvxUtilFramePop(1));
  EXPECT_FALSE(QvxUtilFramePush(1));
  EXPECT_FALSE(QvxUtilFrameDeleteActive());
  char* name = nullptr;
  EXPECT_FALSE(QvxUtilFrameGetName(&name));
  EXPECT_EQ(name, nullptr);
  EXPECT_EQ(QvxUtilFrameGetPlotType(), 0);
  EXPECT_FALSE(QvxUtilFrameSetPlotType(QvxPlotType_XY));
  // Starting from 7 shows that the call writes zeros to the outputs instead of leaving them as
  // they were.
  double x = 7, y = 7, w = 7, h = 7;
  QvxUtilFrameGetPosAndSize(&x, &y, &w, &h);
  EXPECT_EQ(x + y + w + h, 0);
  EXPECT_FALSE(QvxUtilFrameSetPosAndSize(1, 1, 1, 1));
  // A walk can be opened without frames; Next ends it at once, and End is still due to keep the
  // audit balanced.
  QvxUtilFrameLightweightPopStart();
  EXPECT_FALSE(QvxUtilFrameLightweightPopNext());
  QvxUtilFrameLightweightPopEnd();
  EXPECT_FALSE(QvxUtilDataSetIsAvailable());
  EXPECT_EQ(QvxUtilDataSetGetUniqueID(), 0u);
  EXPECT_EQ(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"), 0);
  // Failure is a non-zero return here, unlike the calls around it that return false.
  EXPECT_NE(QvxUtilLinkingSetValue("BETWEENFRAMES", "LINKGROUP", 2), 0);
  EXPECT_EQ(QvxUtilAuxDataFrameGetRef(), nullptr);
  // The null reference from the line above is passed on as an add-on might do without checking,
  // and the set is refused.
  EXPECT_FALSE(QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), "Category", "x", true));
  // The failed name query handed out no string, so there is nothing to release.
  EXPECT_EQ(qvx::GetAudit().strings, 0);
  EXPECT_TRUE(qvx::GetAudit().errors.empty());
}

}  // namespace
