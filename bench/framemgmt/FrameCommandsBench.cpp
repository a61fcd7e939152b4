// Cost of the frame commands on large layouts, in host calls and in time: the
// group commands (Show, Hide, Show Only, Fit, Cascade, Tile of a group), Show
// Only and Show of a frame, hiding all frames, and the pre-draw upkeep, each
// composed of the frame operations as its command handler composes them.
//
// The layout: N frames, every second one hidden with a saved rectangle, every
// tenth maximized; the group is every frame. Each iteration starts from that
// layout, loaded again outside the timing. The host calls of one run are
// reported as "host_calls".
#include <benchmark/benchmark.h>
#include <qvx_control.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BenchLayout.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"

namespace {

using List = std::vector<QvxUniqueID>;

std::string LayoutFile(int count) {
  return "/tmp/varnel_frame_commands_bench_" + std::to_string(count) + ".json";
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
  qvx::SaveLayout(LayoutFile(count));
  return ids;
}

int32_t Size(const List& list) { return static_cast<int32_t>(list.size()); }
List LastToFirst(const List& list) { return {list.rbegin(), list.rend()}; }

// ---- The commands, as their handlers compose them -----------------------------

void ShowGroup(const List& list) {
  LockGuard lock;
  DrawingBracket drawing;
  const List reversed = LastToFirst(list);
  CQXFrameMgmt().ShowFrames(reversed.data(), Size(reversed));
}

void HideGroup(const List& list) {
  LockGuard lock;
  DrawingBracket drawing;
  CQXFrameMgmt().HideFrames(list.data(), Size(list));
}

void ShowOnlyGroup(const List& list) {
  LockGuard lock;
  CQXFrameMgmt frames;
  DrawingBracket drawing;
  frames.HideAllFrames();
  const List reversed = LastToFirst(list);
  frames.ShowFrames(reversed.data(), Size(reversed));
}

void ShowOnlyFrame(const List& list) {
  LockGuard lock;
  DrawingBracket drawing;
  CQXFrameMgmt frames;
  frames.HideAllFrames();
  frames.ShowFrame(list[list.size() / 2 + 1]);
}

void ShowFrame(const List& list) {
  LockGuard lock;
  CQXFrameMgmt().ShowFrame(list[list.size() / 2 + 1]);
}

void HideAllFrames(const List&) { CQXFrameMgmt().HideAllFrames(); }

void FitGroup(const List& list) {
  LockGuard lock;
  CQXFrameMgmt().FitFramesToWorkArea(list.data(), Size(list));
}

void CascadeGroup(const List& list) {
  LockGuard lock;
  CQXFrameMgmt frames;
  const List shown = frames.ShownFrames(list.data(), Size(list));
  frames.CascadeFrames(shown.data(), Size(shown));
}

void TileGroup(const List& list) {
  LockGuard lock;
  CQXFrameMgmt frames;
  const List shown = frames.ShownFrames(list.data(), Size(list));
  frames.TileFramesVertically(shown.data(), Size(shown));
}

// The pre-draw callback's work after the work area was resized, so that every
// maximized frame is fitted again.
void PreDrawUpkeep(const List&) {
  CQXFrameMgmt frames;
  GuardedWalk([&frames] {
    CountedWalk([&frames](QvxUniqueID id, int) {
      if (frames.IsFrameMaximized(id)) frames.MaximizeFrame(id);
    });
  });
}

// ---- Measuring --------------------------------------------------------------------

void Reload(int count, bool resizeWorkArea) {
  qvx::LoadLayout(LayoutFile(count));
  qvx::SetWorkAreaSize(800, 600);
  if (resizeWorkArea) qvx::SetWorkAreaSize(640, 480);
  qvx::ClearTrace();
}

void Measure(benchmark::State& state, void (*command)(const List&), bool resizeWorkArea = false) {
  const int count = static_cast<int>(state.range(0));
  const List ids = MakeLayout(count);
  Reload(count, resizeWorkArea);
  command(ids);
  state.counters["host_calls"] = static_cast<double>(qvx::TotalCalls());
  for (auto _ : state) {
    state.PauseTiming();
    Reload(count, resizeWorkArea);
    state.ResumeTiming();
    command(ids);
  }
  std::remove(LayoutFile(count).c_str());
}

void BM_ShowGroup(benchmark::State& s) { Measure(s, ShowGroup); }
void BM_HideGroup(benchmark::State& s) { Measure(s, HideGroup); }
void BM_ShowOnlyGroup(benchmark::State& s) { Measure(s, ShowOnlyGroup); }
void BM_ShowOnlyFrame(benchmark::State& s) { Measure(s, ShowOnlyFrame); }
void BM_ShowFrame(benchmark::State& s) { Measure(s, ShowFrame); }
void BM_HideAllFrames(benchmark::State& s) { Measure(s, HideAllFrames); }
void BM_FitGroup(benchmark::State& s) { Measure(s, FitGroup); }
void BM_CascadeGroup(benchmark::State& s) { Measure(s, CascadeGroup); }
void BM_TileGroup(benchmark::State& s) { Measure(s, TileGroup); }
void BM_PreDrawUpkeep(benchmark::State& s) { Measure(s, PreDrawUpkeep, true); }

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
FRAME_COUNTS(BM_HideAllFrames);
FRAME_COUNTS(BM_FitGroup);
FRAME_COUNTS(BM_CascadeGroup);
FRAME_COUNTS(BM_TileGroup);
FRAME_COUNTS(BM_PreDrawUpkeep);

}  // namespace

BENCHMARK_MAIN();
