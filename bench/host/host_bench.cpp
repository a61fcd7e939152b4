// host_bench: how many host calls per second the add-on's walks get, over a
// layout of 1,000 frames. Each walk is the one the add-on makes: the counted
// walk (activate the top, N times read the id and push the top) and the
// lightweight walk (activate the top, start, read the id while Next gives a
// frame, end), inside a lock with drawing suspended, the trace on as always.
#include <benchmark/benchmark.h>
#include <qvx_control.h>

namespace {

constexpr int kFrames = 1000;

QvxAddOnID Prepare() {
  qvx::ResetHost();
  for (int i = 0; i < kFrames; ++i) {
    qvx::NewFrame frame;
    frame.name = "Frame " + std::to_string(i);
    frame.x = 0.5 + (i % 10) * 0.1;
    frame.y = 0.5 + (i % 7) * 0.1;
    frame.width = 2;
    frame.height = 1.5;
    frame.aux = {{"Category", "Group " + std::to_string(i % 5), 0, true}};
    qvx::AddFrame(frame);
  }
  return QvxUtilAddOnRegister(100, "Bench", "1", "bench");
}

void Report(benchmark::State& state, long long calls) {
  state.counters["calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kIsRate);
  state.counters["calls/walk"] = static_cast<double>(calls) / static_cast<double>(state.iterations());
}

// The bracket of every walk of the add-on: lock, drawing off, the active frame
// remembered, the walk from the top, drawing on, the frame back, unlock.
template <class Walk>
void InWalkBracket(QvxAddOnID addOn, Walk walk) {
  QvxUtilLockStart(addOn);
  QvxUtilDrawGraphics(false);
  const QvxUniqueID remembered = QvxUtilFrameGetUniqueID();
  QvxUtilFrameActivateTop();
  walk();
  QvxUtilDrawGraphics(true);
  QvxUtilFrameActivateByUniqueID(remembered);
  QvxUtilLockFinish(addOn);
}

void BM_CountedWalk(benchmark::State& state) {
  QvxAddOnID addOn = Prepare();
  qvx::ClearTrace();
  for (auto _ : state) {
    InWalkBracket(addOn, [] {
      const int n = QvxUtilFrameGetCount();
      QvxUniqueID sum = 0;
      for (int i = 0; i < n; ++i) {
        sum += QvxUtilFrameGetUniqueID();
        QvxUtilFramePushTop();
      }
      benchmark::DoNotOptimize(sum);
    });
  }
  Report(state, qvx::TotalCalls());
}
BENCHMARK(BM_CountedWalk)->Unit(benchmark::kMicrosecond);

void BM_LightweightWalk(benchmark::State& state) {
  QvxAddOnID addOn = Prepare();
  qvx::ClearTrace();
  for (auto _ : state) {
    InWalkBracket(addOn, [] {
      QvxUtilFrameLightweightPopStart();
      QvxUniqueID sum = QvxUtilFrameGetUniqueID();
      while (QvxUtilFrameLightweightPopNext()) sum += QvxUtilFrameGetUniqueID();
      QvxUtilFrameLightweightPopEnd();
      benchmark::DoNotOptimize(sum);
    });
  }
  Report(state, qvx::TotalCalls());
}
BENCHMARK(BM_LightweightWalk)->Unit(benchmark::kMicrosecond);

// The tree's build reads more per visit: the name (a host string) and the
// category item, as the add-on's population pass does.
void BM_LightweightWalkReadingFrames(benchmark::State& state) {
  QvxAddOnID addOn = Prepare();
  qvx::ClearTrace();
  for (auto _ : state) {
    QvxUtilLockStart(addOn);
    QvxUtilFrameActivateTop();
    QvxUtilFrameLightweightPopStart();
    do {
      char* name = nullptr;
      QvxUtilFrameGetName(&name);
      QvxUtilStringDealloc(&name);
      QvxArbParam value = 0;
      int type = 0;
      bool retain = false;
      if (QvxUtilAuxDataGetItemByName(QvxUtilAuxDataFrameGetRef(), "Category", &value, &type, &retain)) {
        char* text = reinterpret_cast<char*>(value);
        QvxUtilStringDealloc(&text);
      }
    } while (QvxUtilFrameLightweightPopNext());
    QvxUtilFrameLightweightPopEnd();
    QvxUtilLockFinish(addOn);
  }
  Report(state, qvx::TotalCalls());
}
BENCHMARK(BM_LightweightWalkReadingFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
