// Layout files at growing sizes: loading and saving layouts of 1,000 to
// 100,000 frames, and refusing files that are refused early (a long array of
// empty objects, a number of many digits). Each reports bytes/s: a rate that
// stays the same as the file grows is time in proportion to its size.
#include <benchmark/benchmark.h>
#include <qvx_control.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Document(const std::string& frames) {
  return R"({"format": "qvx-layout", "version": 1, "paper": {"width": 11, "height": 8.5}, "frames": [)" + frames +
         "]}";
}

std::string FramesText(int count) {
  std::string frames;
  for (int i = 0; i < count; ++i) {
    if (i) frames += ",\n";
    frames += R"({"name": "Frame )" + std::to_string(i) + R"(", "plotType": "XY", "x": )" + std::to_string(i % 10) +
              R"(.25, "y": 1.5, "width": 2, "height": 1.5, "linkGroup": 1, "aux": [{"name": "Category", "value": "Group )" +
              std::to_string(i % 5) + R"("}, {"name": "FramePos.X", "value": "1.250000"}]})";
  }
  return frames;
}

// The text in a file of its own for the benchmark's run.
class TextFile {
 public:
  explicit TextFile(const std::string& text)
      : path_((fs::temp_directory_path() / ("layout-bench-" + std::to_string(text.size()) + ".json")).string()) {
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TextFile() { std::remove(path_.c_str()); }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

void Run(benchmark::State& state, const std::string& text, bool accepted) {
  TextFile file(text);
  for (auto _ : state) {
    const bool loaded = !qvx::LoadLayout(file.Path());
    if (loaded != accepted) state.SkipWithError(loaded ? "the file was accepted" : "the file was refused");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}

void BM_LoadFrames(benchmark::State& state) {
  qvx::ResetHost();
  Run(state, Document(FramesText(static_cast<int>(state.range(0)))), true);
}
BENCHMARK(BM_LoadFrames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RefuseEmptyObjects(benchmark::State& state) {
  std::string frames;
  for (int i = 0; i < state.range(0); ++i) frames += i ? ",{}" : "{}";
  Run(state, Document(frames), false);
}
BENCHMARK(BM_RefuseEmptyObjects)->Arg(100000)->Arg(200000)->Arg(400000)->Unit(benchmark::kMillisecond);

void BM_RefuseLongNumber(benchmark::State& state) {
  Run(state, Document(R"({"name": "A", "plotType": "XY", "x": 1)" + std::string(state.range(0), '7') +
                      R"(, "y": 1, "width": 2, "height": 1})"),
      false);
}
BENCHMARK(BM_RefuseLongNumber)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SaveFrames(benchmark::State& state) {
  qvx::ResetHost();
  {
    TextFile file(Document(FramesText(static_cast<int>(state.range(0)))));
    if (qvx::LoadLayout(file.Path())) state.SkipWithError("the layout was refused");
  }
  const std::string path = (fs::temp_directory_path() / "layout-bench-saved.json").string();
  for (auto _ : state)
    if (qvx::SaveLayout(path)) state.SkipWithError("the save failed");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(path)));
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveFrames)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
