// The fuzzers' corpora replayed: every file through the same property checks
// the fuzzers make (fuzz/properties.h).
#include <properties.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each test lists one corpus directory, reads its files as raw bytes and hands them to a property
// check, whose result is empty when the properties hold and otherwise carries the text to report.
std::vector<fs::path> CorpusFiles(const char* name) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(fs::path(VARNEL_CORPUS_DIR) / name))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no specified order; sorting makes runs repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FuzzCorpus, EveryLayoutFileKeepsTheLoaderProperties) {
  const auto files = CorpusFiles("layout");
  // Without this, an empty directory would pass with nothing checked.
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    auto failure = varnel::fuzz::CheckLayoutFile(Bytes(file));
    // The streamed part is evaluated only when the expectation fails, so failure is dereferenced
    // only when it holds a message.
    EXPECT_FALSE(failure) << file.filename() << ": " << *failure;
  }
}

TEST(FuzzCorpus, EveryScriptKeepsTheLexerProperties) {
  const auto files = CorpusFiles("script");
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    auto failure = varnel::fuzz::CheckScriptLines(Bytes(file));
    EXPECT_FALSE(failure) << file.filename() << ": " << *failure;
  }
}

}  // namespace
