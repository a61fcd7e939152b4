// Move Up and Move Back find the nearest frame of the moved frame's group by
// stepping once round the drawing order and reading each frame's label while
// it is the active one. The earlier algorithm looked every stepped frame's
// label up by a walk over all frames. Both must give the same writes in the
// same order (the steps and the moves), the same state changes, the same
// drawing order and active frame: each case runs both from the same layout and
// compares. The labels are read as the frame tree reads them for each kind of
// grouping: none, plot type, link group, dataset and category.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <functional>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "ActiveFrameState.h"
#include "BusyScope.h"
#include "HostFixture.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"
#include "support/EarlierMoveSearch.h"
#include "support/HostRecording.h"

namespace {

using Side = CQXFrameMgmt::Side;
using Label = std::optional<std::string>;

enum class Grouping { None, PlotType, LinkGroup, Dataset, Category };
constexpr Grouping kGroupings[] = {Grouping::None, Grouping::PlotType, Grouping::LinkGroup,
                                   Grouping::Dataset, Grouping::Category};

// The active frame's group label; none under None.
Label ActiveLabel(Grouping grouping) {
  switch (grouping) {
    case Grouping::PlotType:
      return std::to_string(QvxUtilFrameGetPlotType());
    case Grouping::LinkGroup:
      return std::to_string(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"));
    case Grouping::Dataset:
      return std::to_string(QvxUtilDataSetGetUniqueID());
    case Grouping::Category: {
      HostString text;
      if (!CQXVarnelAuxData().GetCategory(text) || !text) return "Uncategorized";
      return std::string(text.CStr());
    }
    case Grouping::None:
      break;
  }
  return std::nullopt;
}

// The label of frame id, looked up as the tree looks it up: none when no frame
// has id.
Label LabelById(Grouping grouping, QvxUniqueID id) {
  Label label;
  ActOnFrame(id, [&] { label = ActiveLabel(grouping); });
  return label;
}

namespace before {

// The earlier look-up: a lightweight walk over all frames.
Label LabelByWalk(Grouping grouping, QvxUniqueID id) {
  Label label;
  GuardedWalk([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited == id) label = ActiveLabel(grouping);
    });
  });
  return label;
}

// The earlier search, with a walk per stepped frame.
QvxUniqueID FindMoveReference(Grouping grouping, QvxUniqueID id, Side side) {
  return earlier::FindMoveReference(id, side, [&](QvxUniqueID frame) { return LabelByWalk(grouping, frame); });
}

}  // namespace before

QvxUniqueID FindMoveReference(Grouping grouping, QvxUniqueID id, Side side) {
  const Label label = LabelById(grouping, id);
  return CQXFrameMgmt::FindNearestFrame(
      id, side, [&] { return !label || ActiveLabel(grouping) == label; });
}

using Finder = std::function<QvxUniqueID(Grouping, QvxUniqueID, Side)>;

// The command around the search, as the frame menu runs it.
QvxUniqueID MoveWithinGroup(const Finder& find, Grouping grouping, QvxUniqueID id, Side side) {
  LockGuard lock;
  BusyScope busy;
  ActiveFrameState active;
  const QvxUniqueID reference = find(grouping, id, side);
  if (reference == 0) return 0;
  CQXFrameMgmt frames;
  if (side == Side::InFront) {
    frames.MoveFrameInFrontOf(id, reference);
  } else {
    frames.MoveFrameBehind(id, reference);
  }
  return reference;
}

// ---- Layouts and what the host saw ---------------------------------------------------

// Frames of a few plot types, link groups, datasets and categories, so that
// groups interleave in the drawing order; some frames have a "ChartID" only,
// some an empty category, some none.
std::vector<QvxUniqueID> MakeLayout(std::mt19937& random, int count) {
  const QvxUniqueID datasets[] = {0, qvx::AddDataset("one"), qvx::AddDataset("two")};
  const int plotTypes[] = {QvxPlotType_XY, QvxPlotType_2D, QvxPlotType_3D};
  const char* const categories[] = {"Odd", "Even", ""};
  std::vector<QvxUniqueID> ids;
  for (int i = 0; i < count; ++i) {
    qvx::Frame frame;
    frame.name = "F";
    frame.name += std::to_string(i);
    frame.x = frame.y = 1;
    frame.width = frame.height = 2;
    frame.plotType = plotTypes[random() % 3];
    frame.linkGroup = 1 + static_cast<int>(random() % 3);
    frame.dataset = datasets[random() % 3];
    switch (random() % 4) {
      case 0: break;
      case 1: frame.aux.push_back({"ChartID", categories[random() % 2]}); break;
      default: frame.aux.push_back({"Category", categories[random() % 3]}); break;
    }
    ids.push_back(qvx::AddFrame(frame));
  }
  return ids;
}

// The calls that change the drawing order, and the busy indicator: the steps
// of the search and the moves, with their arguments, in order.
const std::set<std::string> kWrites = {"FramePop",           "FramePush",
                                       "FramePushTop",       "FramePopByUniqueID",
                                       "FramePushByUniqueID", "FrameSetPosAndSize",
                                       "AuxDataSetStrItem",  "PleaseWait"};

struct Outcome : HostRecording {
  std::vector<QvxUniqueID> order;
  QvxUniqueID active = 0;
  QvxUniqueID reference = 0;
};

// Puts the drawing order and the active frame back, then runs and records.
Outcome RunMove(const std::vector<QvxUniqueID>& order, QvxUniqueID user,
            const std::function<QvxUniqueID()>& move) {
  for (const QvxUniqueID id : order) QvxUtilFramePopByUniqueID(id);
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_TRUE(qvx::ActivateFrame(user));
  Outcome outcome;
  RecordHost(kWrites, outcome, [&] { outcome.reference = move(); });
  outcome.order = qvx::DrawingOrder();
  outcome.active = qvx::ActiveFrame();
  return outcome;
}

TEST_F(HostFixture, MoveWithinGroupDoesWhatTheEarlierSearchDid) {
  for (unsigned seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
    const std::vector<QvxUniqueID> ids = MakeLayout(random, 1 + static_cast<int>(random() % 24));
    const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
    const QvxUniqueID user = ids[random() % ids.size()];
    // The back and front frames, a few others, and one the tree still shows
    // after the host deleted it.
    std::vector<QvxUniqueID> moved = {order.front(), order.back(), 0x7777777777ull};
    for (int k = 0; k < 3; ++k) moved.push_back(ids[random() % ids.size()]);
    for (const Grouping grouping : kGroupings) {
      for (const Side side : {Side::InFront, Side::Behind}) {
        for (const QvxUniqueID id : moved) {
          SCOPED_TRACE("grouping " + std::to_string(static_cast<int>(grouping)) + ", " +
                       (side == Side::InFront ? "Move Up " : "Move Back ") + std::to_string(id));
          const Outcome a = RunMove(order, user, [&] {
            return MoveWithinGroup(before::FindMoveReference, grouping, id, side);
          });
          const Outcome b = RunMove(order, user, [&] {
            return MoveWithinGroup(FindMoveReference, grouping, id, side);
          });
          EXPECT_EQ(a.writes, b.writes);
          EXPECT_EQ(a.stateChanges, b.stateChanges);
          EXPECT_EQ(a.order, b.order);
          EXPECT_EQ(a.active, b.active);
          EXPECT_EQ(a.reference, b.reference);
          EXPECT_LE(b.calls, a.calls) << "fewer host calls, never more";
          ExpectBalanced();
        }
      }
    }
  }
}

// The search steps N times and reads one label per step: its host calls grow
// by the same amount for every 100 frames added, where the earlier one's grew
// with the square of the frames. The moved frame stands at the back, the only
// other frame of its category at the front, so the search meets every frame.
TEST(MoveWithinGroupHostCalls, GrowInProportionToTheFrames) {
  for (const Side side : {Side::InFront, Side::Behind}) {
    long long calls[3] = {};
    for (int k = 0; k < 3; ++k) {
      qvx::ResetHost();
      AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
      std::vector<QvxUniqueID> ids;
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
      EXPECT_NE(MoveWithinGroup(FindMoveReference, Grouping::Category, moved, side), 0u);
      calls[k] = qvx::TotalCalls();
    }
    EXPECT_EQ(calls[2] - calls[1], 2 * (calls[1] - calls[0]))
        << calls[0] << ", " << calls[1] << ", " << calls[2] << " at 100, 200, 400 frames";
  }
}

}  // namespace
