#include "text.h"

#include <charconv>

namespace qvxhost {

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out + "\"";
}

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

std::string Fixed6(double value) {
  // Room for the longest: -DBL_MAX has 309 digits before the point.
  char buf[400];
  const auto [end, error] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 6);
  if (error != std::errc()) return "?";  // cannot happen with this room
  std::string text(buf, end);
  // "-0.000000" would make two listings of one layout differ.
  if (text == "-0.000000") return "0.000000";
  return text;
}

std::string PlainMenuText(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\t') break;
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') { out += '&'; ++i; }
      continue;
    }
    out += text[i];
  }
  return out;
}

}  // namespace qvxhost
