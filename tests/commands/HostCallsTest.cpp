// The host calls of each command grow in proportion to the frames it acts on:
// a constant number per frame, none that walks the whole layout again for each
// listed frame. Counted without a clock, at 100, 200 and 400 frames.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <functional>
#include <string>
#include <vector>

#include "Commands.h"
#include "Drop.h"
#include "support/HostFixture.h"

namespace {

using commands::Arrangement;
using commands::Subject;
using Ids = std::vector<QvxUniqueID>;

// N frames of which every second one is hidden with a saved rectangle and
// every fourth maximized, in categories of ten.
Ids Layout(int n) {
  ResetTestHost();
  Ids ids;
  for (int i = 0; i < n; ++i) {
    qvx::Frame frame;
    frame.name = "F";
    frame.x = frame.y = 1;
    frame.width = frame.height = 2;
    std::string category = "C";
    category += std::to_string(i / 10);
    frame.aux = {{"Category", category},
                 {"FramePos.Height", "2"},
                 {"FramePos.Width", "2"},
                 {"FramePos.X", "3"},
                 {"FramePos.Y", "3"}};
    if (i % 2 == 1) frame.x = frame.y = -100;
    if (i % 4 == 0) frame.aux.push_back({"FramePos.IsMaximized", "TRUE"});
    ids.push_back(qvx::AddFrame(frame));
  }
  return ids;
}

struct Counted {
  const char* name;
  std::function<void(const Ids&)> command;
  bool constant = false;  // acts on one frame: the same at any size
};

// Every listed frame (the whole layout), or one.
const Counted kCounted[] = {
    {"ShowGroup", [](const Ids& ids) { commands::ShowFrames(ids); }},
    {"HideGroup", [](const Ids& ids) { commands::HideFrames(ids, Subject::Group); }},
    {"ShowOnlyGroup", [](const Ids& ids) { commands::ShowOnly(ids); }},
    {"ShowOnlyFrame", [](const Ids& ids) { commands::ShowOnly(Ids{ids[1]}); }},
    {"Fit", [](const Ids& ids) { commands::FitFrames(ids); }},
    {"Cascade", [](const Ids& ids) { commands::ArrangeShownFrames(ids, Arrangement::Cascade); }},
    {"Tile", [](const Ids& ids) { commands::ArrangeShownFrames(ids, Arrangement::TileHorizontally); }},
    {"PopGroup", [](const Ids& ids) { commands::PopToFront(ids, Subject::Group); }},
    {"PushGroup", [](const Ids& ids) { commands::PushToBack(ids); }},
    {"Drop",
     [](const Ids& ids) {
       DropPlace place;
       place.grouping = GroupingMode::Category;
       commands::DropFrame(place, {ids[0], ids.back(), "C"});
     }},
    {"ShowFrame", [](const Ids& ids) { commands::ShowFrames(Ids{ids[1]}); }, true},
    {"HideFrame", [](const Ids& ids) { commands::HideFrames(Ids{ids[2]}, Subject::Frame); }, true},
    {"Maximize", [](const Ids& ids) { commands::MaximizeFrame(ids[2]); }, true},
    {"Restore", [](const Ids& ids) { commands::RestoreFrame(ids[0]); }, true},
    // Reads the drawing order first, to be undone: in proportion to the layout.
    {"PopFrame", [](const Ids& ids) { commands::PopToFront(Ids{ids[0]}, Subject::Frame); }},
};

class HostCallsTest : public ::testing::TestWithParam<Counted> {};

TEST_P(HostCallsTest, GrowInProportionToTheFrames) {
  long long calls[3] = {};
  for (int k = 0; k < 3; ++k) {
    const Ids ids = Layout(100 << k);
    qvx::ClearTrace();
    GetParam().command(ids);
    calls[k] = qvx::TotalCalls();
  }
  const std::string counts = std::to_string(calls[0]) + ", " + std::to_string(calls[1]) + ", " +
                             std::to_string(calls[2]) + " at 100, 200, 400 frames";
  if (GetParam().constant) {
    EXPECT_EQ(calls[0], calls[2]) << counts;
  } else {
    EXPECT_EQ(calls[2] - calls[1], 2 * (calls[1] - calls[0])) << counts;
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, HostCallsTest, ::testing::ValuesIn(kCounted),
                         [](const ::testing::TestParamInfo<Counted>& info) { return info.param.name; });

}  // namespace
