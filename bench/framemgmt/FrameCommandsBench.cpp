// Cost of the commands on large layouts, in host calls and in time, without
// the tree: the group commands (Show, Hide, Show Only, Fit, Cascade, Tile of
// a group), Show Only and Show of a frame, the pre-draw upkeep (the first
// redraw after the frames changed, which reads the flags, and a redraw after
// that), Move Up and Move Back under category grouping, and a drop.
//
// The layout: N frames, every second one hidden with a saved rectangle, every
// tenth maximized; the group is every frame. Each iteration starts from that
// layout, loaded again outside the timing. The host calls of one run are
// reported as "host_calls".
#include <benchmark/benchmark.h>
#include <qvx_control.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "Commands.h"
#include "Drop.h"
#include "MaximizedUpkeep.h"

namespace {

using List = std::vector<QvxUniqueID>;
using commands::Arrangement;
using commands::Side;
using commands::Subject;

std::string LayoutFile(const char* kind, int count) {
  return "/tmp/varnel_frame_commands_bench_" + std::string(kind) + "_" + std::to_string(count) +
         ".json";
}

List MakeLayout(int count) {
  ResetBenchHost();
  List ids;
  ids.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    qvx::Frame frame = BenchFrame(i);
    frame.aux = {{"FramePos.Height", "2.000000"}, {"FramePos.Width", "2.000000"},
                 {"FramePos.X", "1.500000"}, {"FramePos.Y", "1.500000"}};
    if (i % 2 == 1) frame.x = frame.y = -100;
    if (i % 10 == 0) frame.aux.push_back({"FramePos.IsMaximized", "TRUE"});
    ids.push_back(qvx::AddFrame(frame));
  }
  qvx::SaveLayout(LayoutFile("group", count));
  return ids;
}

// N frames, each of a category of its own but for the back and the front
// frame, which share one: moving the back frame up (or the front frame back)
// meets every frame before it finds the other one.
List MakeCategoryLayout(int count) {
  ResetBenchHost();
  List ids;
  for (int i = 0; i < count; ++i) {
    qvx::Frame frame = BenchFrame(i);
    // Appended, as BenchFrame's name is, against g++'s false -Wrestrict.
    std::string category = "C";
    category += std::to_string(i);
    if (i == 0 || i == count - 1) category = "Ends";
    frame.aux = {{"Category", category}};
    ids.push_back(qvx::AddFrame(frame));
  }
  qvx::SaveLayout(LayoutFile("category", count));
  return ids;
}

// The commands over the list of every frame, or over its middle frame.
QvxUniqueID Middle(const List& list) { return list[list.size() / 2 + 1]; }

void ShowGroup(const List& list) { commands::ShowFrames(list); }
void HideGroup(const List& list) { commands::HideFrames(list, Subject::Group); }
void ShowOnlyGroup(const List& list) { commands::ShowOnly(list); }
void ShowOnlyFrame(const List& list) { commands::ShowOnly(List{Middle(list)}); }
void ShowFrame(const List& list) { commands::ShowFrames(List{Middle(list)}); }
void FitGroup(const List& list) { commands::FitFrames(list); }
void CascadeGroup(const List& list) { commands::ArrangeShownFrames(list, Arrangement::Cascade); }
void TileGroup(const List& list) { commands::ArrangeShownFrames(list, Arrangement::TileVertically); }

// The first redraw after the layout changed: the flags are read in one walk,
// every maximized frame fitted to the resized work area.
void FirstRedraw(const List&) {
  qvx::SetWorkAreaSize(640, 480);
  commands::MaximizedUpkeep upkeep;
  upkeep.Run();
}

// A redraw after that, nothing to fit: calls in proportion to the flagged
// frames.
commands::MaximizedUpkeep g_steadyUpkeep;
void PrepareSteadyRedraw() {
  g_steadyUpkeep.Invalidate();
  g_steadyUpkeep.Run();
}
void SteadyRedraw(const List&) { g_steadyUpkeep.Run(); }

void MoveUp(const List& list) {
  commands::MoveWithinGroup(list.front(), Side::InFront, GroupingMode::Category);
}
void MoveBack(const List& list) {
  commands::MoveWithinGroup(list.back(), Side::Behind, GroupingMode::Category);
}

// The back frame dropped on the front frame's leaf of another category: it
// takes that category and goes directly behind it.
void DropOnAnotherGroupsLeaf(const List& list) {
  DropPlace place;
  place.grouping = GroupingMode::Category;
  commands::DropFrames frames;
  frames.dragged = list[1];
  frames.representative = list[list.size() - 2];
  frames.category = "C";
  frames.category += std::to_string(list.size() - 2);
  commands::DropFrame(place, frames);
}

// ---- Measuring --------------------------------------------------------------------

void Measure(benchmark::State& state, List (*make)(int), const char* kind, void (*command)(const List&),
             void (*prepare)() = nullptr) {
  const int count = static_cast<int>(state.range(0));
  const List ids = make(count);
  const auto reload = [&] {
    qvx::LoadLayout(LayoutFile(kind, count));
    qvx::SetWorkAreaSize(800, 600);
    if (prepare) prepare();
    qvx::ClearTrace();
  };
  reload();
  command(ids);
  state.counters["host_calls"] = static_cast<double>(qvx::TotalCalls());
  for (auto _ : state) {
    state.PauseTiming();
    reload();
    state.ResumeTiming();
    command(ids);
  }
  std::remove(LayoutFile(kind, count).c_str());
}

void Group(benchmark::State& s, void (*command)(const List&), void (*prepare)() = nullptr) {
  Measure(s, MakeLayout, "group", command, prepare);
}
void Categories(benchmark::State& s, void (*command)(const List&)) {
  Measure(s, MakeCategoryLayout, "category", command);
}

void BM_ShowGroup(benchmark::State& s) { Group(s, ShowGroup); }
void BM_HideGroup(benchmark::State& s) { Group(s, HideGroup); }
void BM_ShowOnlyGroup(benchmark::State& s) { Group(s, ShowOnlyGroup); }
void BM_ShowOnlyFrame(benchmark::State& s) { Group(s, ShowOnlyFrame); }
void BM_ShowFrame(benchmark::State& s) { Group(s, ShowFrame); }
void BM_FitGroup(benchmark::State& s) { Group(s, FitGroup); }
void BM_CascadeGroup(benchmark::State& s) { Group(s, CascadeGroup); }
void BM_TileGroup(benchmark::State& s) { Group(s, TileGroup); }
void BM_FirstRedraw(benchmark::State& s) { Group(s, FirstRedraw); }
void BM_SteadyRedraw(benchmark::State& s) { Group(s, SteadyRedraw, PrepareSteadyRedraw); }
void BM_MoveUp(benchmark::State& s) { Categories(s, MoveUp); }
void BM_MoveBack(benchmark::State& s) { Categories(s, MoveBack); }
void BM_Drop(benchmark::State& s) { Categories(s, DropOnAnotherGroupsLeaf); }

// Each iteration reloads the layout, so the counts of iterations are fixed:
// enough for a stable figure, few enough at 10,000 frames.
#define FRAME_COUNTS(bench)                                                        \
  BENCHMARK(bench)->Arg(100)->Iterations(30)->Unit(benchmark::kMillisecond);     \
  BENCHMARK(bench)->Arg(1000)->Iterations(10)->Unit(benchmark::kMillisecond);    \
  BENCHMARK(bench)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond)
FRAME_COUNTS(BM_ShowGroup);
FRAME_COUNTS(BM_HideGroup);
FRAME_COUNTS(BM_ShowOnlyGroup);
FRAME_COUNTS(BM_ShowOnlyFrame);
FRAME_COUNTS(BM_ShowFrame);
FRAME_COUNTS(BM_FitGroup);
FRAME_COUNTS(BM_CascadeGroup);
FRAME_COUNTS(BM_TileGroup);
FRAME_COUNTS(BM_FirstRedraw);
FRAME_COUNTS(BM_SteadyRedraw);
FRAME_COUNTS(BM_MoveUp);
FRAME_COUNTS(BM_MoveBack);
FRAME_COUNTS(BM_Drop);

}  // namespace

BENCHMARK_MAIN();
