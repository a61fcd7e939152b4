// Pop to Front, Push to Back, Move Up and Move Back as plans over frame lists,
// against the real host library: the resulting drawing order and active
// frame, on fixed layouts and on varied ones under every grouping, and what
// reading the order costs.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Commands.h"
#include "support/HostFixture.h"

namespace {

using commands::Side;
using commands::Subject;
using Ids = std::vector<QvxUniqueID>;

constexpr GroupingMode kGroupings[] = {GroupingMode::None, GroupingMode::Dataset,
                                       GroupingMode::PlotType, GroupingMode::LinkGroup,
                                       GroupingMode::Category};

// Frames named by letters; the order is written from the front, as the tree
// sorted by frame order lists it.
class OrderCommandsTest : public HostFixture {
 protected:
  // Frames made so that `front` reads from the front frame to the back one.
  void Make(const std::string& front, const std::map<char, std::string>& categories = {}) {
    for (auto it = front.rbegin(); it != front.rend(); ++it) {
      std::vector<qvx::AuxItem> aux;
      if (const auto found = categories.find(*it); found != categories.end()) {
        aux.push_back({"Category", found->second});
      }
      frames[*it] = Add(std::string(1, *it), 1, 1, 2, 2, aux);
    }
  }
  QvxUniqueID Id(char name) const { return name == '?' ? kUnknownFrame : frames.at(name); }
  Ids List(const std::string& names) const {
    Ids ids;
    for (const char name : names) ids.push_back(Id(name));
    return ids;
  }
  std::string FromTheFront() const {
    std::string letters;
    const Ids order = qvx::DrawingOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      for (const auto& [name, id] : frames) {
        if (id == *it) letters += name;
      }
    }
    return letters;
  }
  void ActivateAndClear(char name) {
    ASSERT_TRUE(qvx::ActivateFrame(Id(name)));
    qvx::ClearTrace();
  }

  std::map<char, QvxUniqueID> frames;
};

// ---- Pop to Front and Push to Back ----------------------------------------------

struct StackCase {
  const char* name;
  bool pop;
  Subject subject;
  const char* before;  // from the front
  const char* list;    // tree order
  const char* after;
};

class StackTest : public OrderCommandsTest, public ::testing::WithParamInterface<StackCase> {};

// The listed frames in front of all others, the list's first frontmost; or
// behind all others, the list's last at the very back: either way in list
// order from front to back. A frame listed twice counts once, one no frame
// has is passed over. The user's frame stays active; a group's frames move
// with the busy indicator shown, a single frame's popped alone.
TEST_P(StackTest, Order) {
  const StackCase& c = GetParam();
  Make(c.before);
  ActivateAndClear(c.before[1]);
  const commands::CommandResult result =
      c.pop ? commands::PopToFront(List(c.list), c.subject) : commands::PushToBack(List(c.list));
  EXPECT_EQ(result.message, "");
  EXPECT_EQ(FromTheFront(), c.after);
  EXPECT_EQ(qvx::ActiveFrame(), Id(c.before[1]));
  const bool busy = !c.pop || c.subject == Subject::Group;
  EXPECT_EQ(Calls("PleaseWait"), busy ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, StackTest,
    ::testing::Values(StackCase{"popGroup", true, Subject::Group, "CADB", "AB", "ABCD"},
                      StackCase{"pushGroup", false, Subject::Group, "ACBD", "AB", "CDAB"},
                      StackCase{"popFrame", true, Subject::Frame, "ABCD", "C", "CABD"},
                      StackCase{"pushFrame", false, Subject::Frame, "ABCD", "B", "ACDB"},
                      StackCase{"popTwiceListed", true, Subject::Group, "CADB", "ABA?", "ABCD"},
                      StackCase{"pushTwiceListed", false, Subject::Group, "ACBD", "AB?A", "CDAB"},
                      StackCase{"popNothing", true, Subject::Group, "ABCD", "?", "ABCD"}),
    [](const ::testing::TestParamInfo<StackCase>& info) { return info.param.name; });

// ---- Move Up and Move Back ---------------------------------------------------------

struct MoveCase {
  const char* name;
  Side side;
  GroupingMode mode;
  const char* before;  // from the front
  const char* categories;  // each frame's category, in the order of `before`
  char moved;
  const char* after;
};

class MoveTest : public OrderCommandsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTest, Order) {
  const MoveCase& c = GetParam();
  std::map<char, std::string> categories;
  for (size_t i = 0; c.before[i] != 0; ++i) categories[c.before[i]] = std::string(1, c.categories[i]);
  Make(c.before, categories);
  ActivateAndClear(c.before[0]);
  EXPECT_EQ(commands::MoveWithinGroup(Id(c.moved), c.side, c.mode).message, "");
  EXPECT_EQ(FromTheFront(), c.after);
  EXPECT_EQ(qvx::ActiveFrame(), Id(c.before[0]));
}

// A and C of one category, B of another, from the front A, B, C.
INSTANTIATE_TEST_SUITE_P(
    Frames, MoveTest,
    ::testing::Values(
        MoveCase{"upPastAnotherGroup", Side::InFront, GroupingMode::Category, "ABC", "xyx", 'C', "CAB"},
        MoveCase{"backPastAnotherGroup", Side::Behind, GroupingMode::Category, "ABC", "xyx", 'A', "BCA"},
        MoveCase{"upTheFrontFrame", Side::InFront, GroupingMode::Category, "ABC", "xyx", 'A', "ABC"},
        MoveCase{"upWithNoneOfItsGroupInFront", Side::InFront, GroupingMode::Category, "ABC", "xyx",
                 'B', "ABC"},
        MoveCase{"backTheBackFrame", Side::Behind, GroupingMode::Category, "ABC", "xyx", 'C', "ABC"},
        MoveCase{"upUngroupedSwapsWithTheNextFrame", Side::InFront, GroupingMode::None, "ABCD", "xyxy",
                 'C', "ACBD"},
        MoveCase{"backUngroupedSwapsWithThePreviousFrame", Side::Behind, GroupingMode::None, "ABCD",
                 "xyxy", 'B', "ACBD"},
        MoveCase{"aFrameThatIsGone", Side::InFront, GroupingMode::None, "ABC", "xyx", '?', "ABC"}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// ---- Varied layouts -------------------------------------------------------------

// Frames of a few plot types, link groups, datasets (one without a title) and
// categories ("Category", "ChartID" alone, empty, none), so that every
// grouping's groups interleave in the drawing order.
Ids MakeVariedLayout(std::mt19937& random, int count) {
  const QvxUniqueID datasets[] = {0, qvx::AddDataset("one"), qvx::AddDataset("two"),
                                  qvx::AddDataset(std::nullopt)};
  const int plotTypes[] = {QvxPlotType_XY, QvxPlotType_2D, QvxPlotType_3D};
  const char* const categories[] = {"Odd", "Even", "", "Uncategorized"};
  Ids ids;
  for (int i = 0; i < count; ++i) {
    qvx::Frame frame;
    frame.name = "F";
    frame.name += std::to_string(i);
    frame.plotType = plotTypes[random() % 3];
    frame.linkGroup = 1 + static_cast<int>(random() % 3);
    frame.dataset = datasets[random() % 4];
    switch (random() % 4) {
      case 0: break;
      case 1: frame.aux.push_back({"ChartID", categories[random() % 2]}); break;
      default: frame.aux.push_back({"Category", categories[random() % 4]}); break;
    }
    ids.push_back(qvx::AddFrame(frame));
  }
  return ids;
}

// What puts two frames in one group, from the frame as the host holds it.
std::string GroupOf(const qvx::Frame& frame, GroupingMode mode) {
  switch (mode) {
    case GroupingMode::None: return "";
    case GroupingMode::Dataset: return std::to_string(frame.dataset);
    case GroupingMode::PlotType: return std::to_string(frame.plotType);
    case GroupingMode::LinkGroup: return std::to_string(frame.linkGroup);
    case GroupingMode::Category: {
      for (const char* item : {"Category", "ChartID"}) {
        for (const qvx::AuxItem& aux : frame.aux) {
          if (aux.name == item) return aux.value;
        }
      }
      return "Uncategorized";
    }
  }
  return "?";
}

// The order a move gives: the frame directly past the nearest frame of its
// group on that side; no such frame, no move.
Ids ExpectedMove(Ids order, QvxUniqueID id, Side side, GroupingMode mode) {
  const auto at = std::find(order.begin(), order.end(), id);
  if (at == order.end()) return order;
  std::map<QvxUniqueID, std::string> groups;
  for (const qvx::Frame& frame : qvx::Frames()) groups[frame.id] = GroupOf(frame, mode);
  const size_t p = static_cast<size_t>(at - order.begin());
  if (side == Side::InFront) {
    for (size_t q = p + 1; q < order.size(); ++q) {
      if (groups[order[q]] != groups[id]) continue;
      order.erase(order.begin() + static_cast<long>(p));
      order.insert(order.begin() + static_cast<long>(q), id);  // just in front of it
      return order;
    }
  } else {
    for (size_t q = p; q-- > 0;) {
      if (groups[order[q]] != groups[id]) continue;
      order.erase(order.begin() + static_cast<long>(p));
      order.insert(order.begin() + static_cast<long>(q), id);  // just behind it
      return order;
    }
  }
  return order;
}

// From the same layout, order and active frame each time: the order is the
// one expected, the user's frame stays active, the order was read in one
// lightweight walk (no walk that pops every frame), and the move costs at
// most one pop or push per frame.
TEST_F(OrderCommandsTest, MovesOnVariedLayoutsUnderEveryGrouping) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ResetTestHost();
    const Ids ids = MakeVariedLayout(random, 1 + static_cast<int>(random() % 24));
    const Ids order = qvx::DrawingOrder();
    const QvxUniqueID user = ids[random() % ids.size()];
    Ids moved = {order.front(), order.back(), kUnknownFrame};
    for (int k = 0; k < 3; ++k) moved.push_back(ids[random() % ids.size()]);
    for (const GroupingMode mode : kGroupings) {
      for (const Side side : {Side::InFront, Side::Behind}) {
        for (const QvxUniqueID id : moved) {
          SCOPED_TRACE("grouping " + std::to_string(static_cast<int>(mode)) +
                       (side == Side::InFront ? ", Move Up " : ", Move Back ") + std::to_string(id));
          for (const QvxUniqueID frame : order) QvxUtilFramePopByUniqueID(frame);
          ASSERT_EQ(qvx::DrawingOrder(), order);
          ASSERT_TRUE(qvx::ActivateFrame(user));
          qvx::ClearTrace();
          commands::MoveWithinGroup(id, side, mode);
          EXPECT_EQ(qvx::DrawingOrder(), ExpectedMove(order, id, side, mode));
          EXPECT_EQ(qvx::ActiveFrame(), user);
          EXPECT_EQ(Calls("FrameLightweightPopStart"), 1);
          EXPECT_EQ(Calls("FramePushTop"), 0);
          EXPECT_LE(Calls("FramePop") + Calls("FramePush"), static_cast<int>(order.size()));
          ExpectBalanced();
        }
      }
    }
  }
}

// The host calls of a move grow by the same amount for every 100 frames
// added. The moved frame stands at the back, the only other frame of its
// category at the front, so the move meets every frame.
TEST(MoveHostCalls, GrowInProportionToTheFrames) {
  for (const Side side : {Side::InFront, Side::Behind}) {
    long long calls[3] = {};
    for (int k = 0; k < 3; ++k) {
      ResetTestHost();
      Ids ids;
      const int n = 100 << k;
      for (int i = 0; i < n; ++i) {
        qvx::Frame frame;
        frame.name = "F";
        std::string category = "C";
        category += std::to_string(i);
        if (i == 0 || i == n - 1) category = "Ends";
        frame.aux = {{"Category", category}};
        ids.push_back(qvx::AddFrame(frame));
      }
      const QvxUniqueID moved = side == Side::InFront ? ids.front() : ids.back();
      qvx::ClearTrace();
      commands::MoveWithinGroup(moved, side, GroupingMode::Category);
      calls[k] = qvx::TotalCalls();
      EXPECT_EQ(qvx::DrawingOrder().front() == moved, side == Side::Behind);
    }
    EXPECT_EQ(calls[2] - calls[1], 2 * (calls[1] - calls[0]))
        << calls[0] << ", " << calls[1] << ", " << calls[2] << " at 100, 200, 400 frames";
  }
}

}  // namespace
