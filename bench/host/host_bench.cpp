// host_bench: how many host calls per second the add-on's walks get, over a
// layout of 1,000 frames. Each walk is the one the add-on makes: the counted
// walk (activate the top, N times read the id and push the top) and the
// lightweight walk (activate the top, start, read the id while Next gives a
// frame, end), inside a lock with drawing suspended, the trace on as always.
// Then the drawing-order moves at 100, 1,000 and 10,000 frames: pops and
// pushes of a frame at a random stacking position, by position and by
// identifier, as the add-on's Move Up, Move Back and drops make them; and a
// lock around a read at each size.
#include <benchmark/benchmark.h>
#include <qvx_control.h>

#include <random>
#include <vector>

namespace {

constexpr int kFrames = 1000;

QvxAddOnID Prepare(int frames = kFrames) {
  qvx::ResetHost();
  for (int i = 0; i < frames; ++i) {
    qvx::Frame frame;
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

// One pop or push per iteration, of a frame at a position drawn from a fixed
// sequence, inside the add-on's lock; the lock's release compares the order
// with the one it began with, as every lock of the host does.
enum class Move { Pop, Push, PopById, PushById };

template <Move move>
void BM_OrderMove(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  QvxAddOnID addOn = Prepare(frames);
  const std::vector<QvxUniqueID> ids = qvx::DrawingOrder();
  std::mt19937 random(15);
  std::uniform_int_distribution<int> pick(0, frames - 1);
  qvx::ClearTrace();
  QvxUtilLockStart(addOn);
  for (auto _ : state) {
    const int at = pick(random);
    bool moved = false;
    if constexpr (move == Move::Pop) moved = QvxUtilFramePop(at + 1);
    if constexpr (move == Move::Push) moved = QvxUtilFramePush(at + 1);
    if constexpr (move == Move::PopById) moved = QvxUtilFramePopByUniqueID(ids[at]);
    if constexpr (move == Move::PushById) moved = QvxUtilFramePushByUniqueID(ids[at]);
    benchmark::DoNotOptimize(moved);
  }
  QvxUtilLockFinish(addOn);
}
BENCHMARK(BM_OrderMove<Move::Pop>)->Name("BM_Pop")->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OrderMove<Move::Push>)->Name("BM_Push")->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OrderMove<Move::PopById>)->Name("BM_PopByUniqueID")->Arg(100)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OrderMove<Move::PushById>)->Name("BM_PushByUniqueID")->Arg(100)->Arg(1000)->Arg(10000);

// The walks' own steps at each size: the pop walk's pop of the back frame and
// the counted walk's push of the front one.
void BM_WalkSteps(benchmark::State& state) {
  QvxAddOnID addOn = Prepare(static_cast<int>(state.range(0)));
  QvxUtilLockStart(addOn);
  for (auto _ : state) {
    benchmark::DoNotOptimize(QvxUtilFramePop(1));
    benchmark::DoNotOptimize(QvxUtilFramePushTop());
  }
  QvxUtilLockFinish(addOn);
}
BENCHMARK(BM_WalkSteps)->Arg(100)->Arg(1000)->Arg(10000);

// A lock around a read, as each of the add-on's small queries takes one: the
// lock's cost must not grow with the layout when nothing moves.
void BM_LockAroundARead(benchmark::State& state) {
  QvxAddOnID addOn = Prepare(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QvxUtilLockStart(addOn);
    benchmark::DoNotOptimize(QvxUtilFrameGetUniqueID());
    QvxUtilLockFinish(addOn);
  }
}
BENCHMARK(BM_LockAroundARead)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
