// properties.h: what must hold for every input the fuzzers make, checked the
// same way by the libFuzzer targets and by the corpus replay test.
//
// Each check returns nothing when every property held, else a description of
// the one that failed (for the fuzzer to report before it stops).
#pragma once

#include <optional>
#include <string>

namespace varnel::fuzz {

// The bytes as a layout file, loaded by the host over a small layout of its own:
// - a refused file leaves the layout as it was (nothing reported either), and
//   the message reads "FILE: FIELD: REASON" on one line;
// - a refused file is refused within kRefusalSeconds plus kRefusalSecondsPerMiB
//   for each MiB of processor time: reading is linear in the file's size,
//   and a loader that is not (an array of N empty objects once took time in
//   N squared) shows as a slow refusal of a large input;
// - an accepted file saves, and the saved file loads back to the same layout;
// - saving that layout again gives the same bytes.
// Files go to a folder of the process's own under the system's temporary folder.
std::optional<std::string> CheckLayoutFile(const std::string& bytes);
// Generous for a sanitized build on a busy machine, which reads about 2 MiB/s.
constexpr double kRefusalSeconds = 0.5, kRefusalSecondsPerMiB = 4;

// The bytes as script lines (split at line breaks), each read by the lexer:
// - a refused line gives a reason on one line;
// - a line read gives words (not empty; no blank, quote or '#') and texts, all
//   valid UTF-8 without NUL characters, and writing them out again as a
//   script line reads back to the same words and texts.
std::optional<std::string> CheckScriptLines(const std::string& bytes);

}  // namespace varnel::fuzz
