// Cost of the frame commands on large layouts, in host calls and in time: the
// group commands (Show, Hide, Show Only, Fit, Cascade, Tile of a group), Show
// Only and Show of a frame, hiding all frames, the pre-draw upkeep, and Move Up
// and Move Back under category grouping, each composed of the frame operations
// as its command handler composes them.
//
// The layout: N frames, every second one hidden with a saved rectangle, every
// tenth maximized; the group is every frame. Each iteration starts from that
// layout, loaded again outside the timing. The host calls of one run are
// reported as "host_calls".
#include <benchmark/benchmark.h>
#include <qvx_control.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ActiveFrameState.h"
#include "BenchLayout.h"
#include "BusyScope.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"
#include "support/EarlierMoveSearch.h"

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

// ---- Move Up and Move Back -------------------------------------------------------
//
// The layout: N frames, each of a category of its own but for the back and the
// front frame, which share one. Moving the back frame up (or the front frame
// back) meets every frame before it finds the other one.

std::string MoveLayoutFile(int count) {
  return "/tmp/varnel_move_within_group_bench_" + std::to_string(count) + ".json";
}

void MakeMoveLayout(int count) {
  ResetBenchHost();
  for (int i = 0; i < count; ++i) {
    qvx::Frame frame = BenchFrame(i);
    // Appended, as BenchFrame's name is, against g++'s false -Wrestrict.
    std::string category = "C";
    category += std::to_string(i);
    if (i == 0 || i == count - 1) category = "Ends";
    frame.aux = {{"Category", category}};
    qvx::AddFrame(frame);
  }
  qvx::SaveLayout(MoveLayoutFile(count));
}

// The active frame's category, as the frame tree reads its group label.
std::string ActiveCategory() {
  HostString text;
  if (!CQXVarnelAuxData().GetCategory(text) || !text) return "Uncategorized";
  return text.CStr();
}

std::optional<std::string> CategoryById(QvxUniqueID id) {
  std::optional<std::string> label;
  ActOnFrame(id, [&] { label = ActiveCategory(); });
  return label;
}

// The earlier search: the same steps, with each stepped frame's label looked
// up by a lightweight walk over all frames.
std::optional<std::string> CategoryByWalk(QvxUniqueID id) {
  std::optional<std::string> label;
  GuardedWalk([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited == id) label = ActiveCategory();
    });
  });
  return label;
}

QvxUniqueID EarlierSearch(QvxUniqueID id, CQXFrameMgmt::Side side) {
  return earlier::FindMoveReference(id, side, &CategoryByWalk);
}

QvxUniqueID Search(QvxUniqueID id, CQXFrameMgmt::Side side) {
  const std::optional<std::string> label = CategoryById(id);
  return CQXFrameMgmt::FindNearestFrame(id, side, [&] { return ActiveCategory() == label; });
}

void MoveWithinGroup(bool earlier, CQXFrameMgmt::Side side) {
  LockGuard lock;
  BusyScope busy;
  ActiveFrameState active;
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();
  const bool up = side == CQXFrameMgmt::Side::InFront;
  const QvxUniqueID id = up ? order.front() : order.back();
  const QvxUniqueID reference = earlier ? EarlierSearch(id, side) : Search(id, side);
  if (reference == 0) return;
  CQXFrameMgmt frames;
  if (up) {
    frames.MoveFrameInFrontOf(id, reference);
  } else {
    frames.MoveFrameBehind(id, reference);
  }
}

void MeasureMove(benchmark::State& state, bool earlier, CQXFrameMgmt::Side side) {
  const int count = static_cast<int>(state.range(0));
  MakeMoveLayout(count);
  const auto reload = [count] {
    qvx::LoadLayout(MoveLayoutFile(count));
    qvx::ClearTrace();
  };
  reload();
  MoveWithinGroup(earlier, side);
  state.counters["host_calls"] = static_cast<double>(qvx::TotalCalls());
  for (auto _ : state) {
    state.PauseTiming();
    reload();
    state.ResumeTiming();
    MoveWithinGroup(earlier, side);
  }
  std::remove(MoveLayoutFile(count).c_str());
}

void BM_MoveUp(benchmark::State& s) { MeasureMove(s, false, CQXFrameMgmt::Side::InFront); }
void BM_MoveBack(benchmark::State& s) { MeasureMove(s, false, CQXFrameMgmt::Side::Behind); }
void BM_MoveUpEarlierSearch(benchmark::State& s) {
  MeasureMove(s, true, CQXFrameMgmt::Side::InFront);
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
FRAME_COUNTS(BM_MoveUp);
FRAME_COUNTS(BM_MoveBack);
// Quadratic: one run at 10,000 frames takes seconds.
BENCHMARK(BM_MoveUpEarlierSearch)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoveUpEarlierSearch)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
