// Cost of the frame operations on large layouts, in host calls and in time:
// the arrangements (pure), and reading the drawing order, every frame's state
// and one frame's shown test.
//
// Each benchmark builds its layout once; the host calls of one operation are
// counted from the host's trace on a first run and reported as "host_calls".
#include <benchmark/benchmark.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "BenchLayout.h"
#include "QXFrameMgmt.h"

namespace {

constexpr PaperSize kPaper{11, 8.5};

std::vector<QvxUniqueID> MakeLayout(int count) {
  ResetBenchHost();
  std::vector<QvxUniqueID> ids;
  ids.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) ids.push_back(qvx::AddFrame(BenchFrame(i)));
  return ids;
}

template <class Operation>
void Measure(benchmark::State& state, Operation operation) {
  qvx::ClearTrace();
  operation();
  state.counters["host_calls"] = static_cast<double>(qvx::TotalCalls());
  for (auto _ : state) {
    operation();
    state.PauseTiming();
    qvx::ClearTrace();  // keeps the trace from growing without end
    state.ResumeTiming();
  }
}

void BM_CascadeRects(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(CQXFrameMgmt::CascadeRects(count, kPaper));
}
BENCHMARK(BM_CascadeRects)->Arg(100)->Arg(10000);

// Past a few hundred frames on 11 x 8.5 the cells overlap, and the cell size
// is found in steps of the gap.
void BM_TileRects(benchmark::State& state) {
  const auto count = static_cast<int32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(CQXFrameMgmt::TileRects(count, false, kPaper));
}
BENCHMARK(BM_TileRects)->Arg(100)->Arg(10000);

void BM_ReadDrawingOrder(benchmark::State& state) {
  MakeLayout(static_cast<int>(state.range(0)));
  Measure(state, [] {
    FrameScope scope;
    benchmark::DoNotOptimize(CQXFrameMgmt::ReadDrawingOrder(scope.Lock()));
  });
}
BENCHMARK(BM_ReadDrawingOrder)->Arg(1000)->Arg(10000);

void BM_ReadAllFrames(benchmark::State& state) {
  MakeLayout(static_cast<int>(state.range(0)));
  Measure(state, [] {
    FrameScope scope;
    benchmark::DoNotOptimize(CQXFrameMgmt::ReadAllFrames(scope.Lock()));
  });
}
BENCHMARK(BM_ReadAllFrames)->Arg(1000)->Arg(10000);

// One frame reached by its identifier: the same at any size.
void BM_GetVisibility(benchmark::State& state) {
  const std::vector<QvxUniqueID> ids = MakeLayout(static_cast<int>(state.range(0)));
  const QvxUniqueID middle = ids[ids.size() / 2];
  Measure(state, [middle] {
    FrameScope scope;
    benchmark::DoNotOptimize(CQXFrameMgmt::GetVisibility(scope.Lock(), middle));
  });
}
BENCHMARK(BM_GetVisibility)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
