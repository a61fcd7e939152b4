// script_lines.h: the lines of a scenario script, taken whole from a file or,
// from standard input, one by one as they arrive, so that another program can
// drive a running host and read what each part printed before it sends the
// next (the soak does).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace qvxhost {

class ScriptLines {
 public:
  // The text split at line breaks; a UTF-8 byte-order mark and the CR of
  // CR LF are dropped.
  static ScriptLines FromText(const std::string& text);
  // Read from the stream as far as they are asked for.
  static ScriptLines FromStream(FILE* stream);

  // The line at index (from 0), reading on as far as needed; false past the
  // last line.
  bool Get(size_t index, std::string* line);

 private:
  void Add(std::string line);
  std::vector<std::string> lines_;
  FILE* stream_ = nullptr;  // null once read to its end
};

}  // namespace qvxhost
