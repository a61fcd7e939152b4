/*
 * Hands out a script's lines by index, either from a text split beforehand or from a stream read
 * only as far as the index asked for. Lines stay stored, so an earlier one can be fetched again.
 */
#include "script_lines.h"

namespace qvxhost {

void ScriptLines::Add(std::string line) {
  if (lines_.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  lines_.push_back(std::move(line));
}

ScriptLines ScriptLines::FromText(const std::string& text) {
  ScriptLines script;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    script.Add(text.substr(start, end - start));
    start = end + 1;
  }
  return script;
}

ScriptLines ScriptLines::FromStream(FILE* stream) {
  ScriptLines script;
  script.stream_ = stream;
  return script;
}

bool ScriptLines::Get(size_t index, std::string* line) {
  while (index >= lines_.size() && stream_) {
    std::string text;
    char buffer[4096];
    bool ended = true;
    // A line longer than the buffer arrives in several pieces, which are joined until one ends in
    // a line break. A last line without a break is still added.
    while (std::fgets(buffer, sizeof buffer, stream_)) {
      text += buffer;
      if (!text.empty() && text.back() == '\n') {
        text.pop_back();
        ended = false;
        break;
      }
    }
    if (ended) stream_ = nullptr;  // the end, or a read error: no more lines
    if (!ended || !text.empty()) Add(std::move(text));
  }
  if (index >= lines_.size()) return false;
  *line = lines_[index];
  return true;
}

}  // namespace qvxhost
