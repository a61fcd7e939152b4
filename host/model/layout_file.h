// layout_file.h: reading and writing layout files (JSON, docs/layout-format.md).
//
// Reading validates the whole file before anything is returned: on any error
// the result is the message "FILE: FIELD: REASON" (FIELD a path such as
// frames[2].width, or "line L, column C" for a file that is no JSON at all).
// Reading takes time and memory in proportion to the file (json_reader.h).
// Writing puts the fields in the documented order, format and version first,
// indented while that fits the size limit of a layout file and on one line
// past it, so that whatever is saved loads again; the file is replaced as
// file_replace.h describes, so a failed save leaves the old file as it was.
#pragma once

#include "model_types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace qvx::model {

constexpr int kLayoutFormatVersion = 1;
constexpr const char* kLayoutFormatName = "qvx-layout";
// The largest layout file read, and so the largest written.
constexpr std::uintmax_t kMaxLayoutFileSize = 64u << 20;
// The limit in force: kMaxLayoutFileSize, or another for tests and fuzzers
// (0 gives back kMaxLayoutFileSize).
std::uintmax_t LayoutFileLimit();
void SetLayoutFileLimit(std::uintmax_t bytes);

// Structural checks only (types, required fields, version, plot-type names);
// Layout::CheckContents does the checks that need the whole layout.
std::optional<std::string> ReadLayoutFile(const std::string& path, LayoutContents* contents);
std::optional<std::string> WriteLayoutFile(const std::string& path, const LayoutContents& contents);

// The same, on text already in memory (the file name is used in messages).
std::optional<std::string> ParseLayout(const std::string& text, const std::string& fileName,
                                       LayoutContents* contents);
std::optional<std::string> FormatLayout(const LayoutContents& contents, std::string* text);

}  // namespace qvx::model
