// Cost of the frame operations on large layouts, in host calls and in time.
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

void BM_CascadeFrames(benchmark::State& state) {
  const std::vector<QvxUniqueID> ids = MakeLayout(static_cast<int>(state.range(0)));
  Measure(state, [&] {
    CQXFrameMgmt().CascadeFrames(ids.data(), static_cast<int32_t>(ids.size()));
  });
}
BENCHMARK(BM_CascadeFrames)->Arg(100);

void BM_TileFramesVertically(benchmark::State& state) {
  const std::vector<QvxUniqueID> ids = MakeLayout(static_cast<int>(state.range(0)));
  Measure(state, [&] {
    CQXFrameMgmt().TileFramesVertically(ids.data(), static_cast<int32_t>(ids.size()));
  });
}
BENCHMARK(BM_TileFramesVertically)->Arg(100);

// The middle frame of the drawing order: half a lightweight walk is past it,
// but the walk always runs to its end.
void BM_GetStackingPosition(benchmark::State& state) {
  const std::vector<QvxUniqueID> ids = MakeLayout(static_cast<int>(state.range(0)));
  const QvxUniqueID middle = ids[ids.size() / 2];
  Measure(state, [&] { benchmark::DoNotOptimize(CQXFrameMgmt::GetStackingPosition(middle)); });
}
BENCHMARK(BM_GetStackingPosition)->Arg(1000);

void BM_IsFrameShown(benchmark::State& state) {
  const std::vector<QvxUniqueID> ids = MakeLayout(static_cast<int>(state.range(0)));
  const QvxUniqueID middle = ids[ids.size() / 2];
  Measure(state, [&] { benchmark::DoNotOptimize(CQXFrameMgmt().IsFrameShown(middle)); });
}
BENCHMARK(BM_IsFrameShown)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
