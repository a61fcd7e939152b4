#include "json_reader.h"

#include "model_types.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace qvx::model {

namespace {

using nlohmann::json;

// Bytes of the parser's "last read" text kept in a message: enough to see
// where it stopped, never a whole long string.
constexpr size_t kLastReadShown = 40;

std::string LineAndColumn(const std::string& text, size_t offset) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

struct Refusal {
  size_t offset;  // of the byte at fault
  std::string reason;
};

// What the parser would handle slowly or report with the file's own invalid
// bytes, found in one pass.
std::optional<Refusal> Prescan(const std::string& text) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // A byte-order mark of UTF-16, or a NUL among the first two bytes, which is
  // what a brace or a blank is in UTF-16 (JSON text never holds a raw NUL).
  if (text.size() >= 2 && ((byte(0) == 0xff && byte(1) == 0xfe) || (byte(0) == 0xfe && byte(1) == 0xff) ||
                           byte(0) == 0 || byte(1) == 0))
    return Refusal{0, "the file is not UTF-8 (UTF-16?)"};
  if (const size_t bad = FirstInvalidUtf8Byte(text); bad != std::string_view::npos) {
    char shown[16];
    std::snprintf(shown, sizeof shown, "\\x%02x", byte(bad));
    return Refusal{bad, std::string("the file is not UTF-8 (byte ") + shown + ")"};
  }
  bool inString = false;
  size_t run = 0;  // characters of the number-like run ending here
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
      run = 0;
    } else if (std::isdigit(static_cast<unsigned char>(c)) || std::strchr("+-.eE", c)) {
      if (++run > kMaxJsonNumberLength)
        return Refusal{i + 1 - run, "number longer than " + std::to_string(kMaxJsonNumberLength) + " characters"};
    } else {
      run = 0;
    }
  }
  return std::nullopt;
}

// The parser's reason without its prefix, its "last read" text cut short.
std::string ParserReason(const nlohmann::detail::exception& error) {
  std::string reason = error.what();
  // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax
  // error ...": what follows the position.
  if (size_t colon = reason.find(": ", reason.find("parse error")); colon != std::string::npos)
    reason.erase(0, colon + 2);
  const std::string marker = "; last read: '";
  const size_t start = reason.find(marker);
  if (start == std::string::npos || reason.size() < start + marker.size() + 1) return reason;
  const size_t first = start + marker.size(), last = reason.size() - 1;  // the closing quote
  if (last - first <= kLastReadShown) return reason;
  size_t keep = last - kLastReadShown;
  while (keep < last && (static_cast<unsigned char>(reason[keep]) & 0xc0) == 0x80) ++keep;
  return reason.substr(0, first) + "..." + reason.substr(keep);
}

// Builds the document from the parser's events, keeping the path of the
// value being read for messages.
class DocumentBuilder final : public nlohmann::json_sax<json> {
 public:
  DocumentBuilder(const std::string& text, json* root) : text_(text), root_(root) {}

  const std::string& Error() const { return error_; }

  bool null() override { return Value(nullptr); }
  bool boolean(bool value) override { return Value(value); }
  bool number_integer(number_integer_t value) override { return Value(value); }
  bool number_unsigned(number_unsigned_t value) override { return Value(value); }
  bool number_float(number_float_t value, const string_t&) override { return Value(value); }
  bool string(string_t& value) override { return Value(std::move(value)); }
  bool binary(binary_t& value) override { return Value(json::binary(std::move(value))); }
  bool start_object(std::size_t) override { return Open(json::object(), false); }
  bool start_array(std::size_t) override { return Open(json::array(), true); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }

  bool key(string_t& key) override {
    Level& level = levels_.back();
    level.key = std::move(key);
    level.hasKey = true;
    if (level.container->contains(level.key)) return Refuse(Path() + ": duplicate key");
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) override {
    // A number such as 1e999: the parser refuses it rather than make it infinite.
    if (dynamic_cast<const json::out_of_range*>(&error))
      return Refuse(Path() + ": number is too large (not a finite number)");
    std::string reason = ParserReason(error);
    if (reason.find("unexpected end of input") != std::string::npos || position > text_.size())
      reason = "the file ends too early (truncated?): " + reason;
    else if (reason.find("expected end of input") != std::string::npos)
      reason = "text after the end of the layout";
    // The parser counts the byte it stopped at as read.
    return Refuse(LineAndColumn(text_, position == 0 ? 0 : position - 1) + ": " + reason);
  }

 private:
  struct Level {
    Level(json* into, bool isArray) : container(into), array(isArray) {}
    json* container;
    bool array;
    size_t index = 0;  // of the element being read, in an array
    std::string key;   // of the member being read, in an object
    bool hasKey = false;
  };

  bool Refuse(std::string error) {
    if (error_.empty()) error_ = std::move(error);
    return false;
  }

  // Puts a value where the parser stands; returns where it went.
  json* Insert(json value) {
    if (levels_.empty()) {
      *root_ = std::move(value);
      return root_;
    }
    Level& level = levels_.back();
    if (level.array) {
      level.container->push_back(std::move(value));
      return &level.container->back();
    }
    return &((*level.container)[level.key] = std::move(value));
  }

  void ElementDone() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }

  bool Value(json value) {
    Insert(std::move(value));
    ElementDone();
    return true;
  }

  bool Open(json container, bool array) {
    if (levels_.size() >= static_cast<size_t>(kMaxJsonDepth))
      return Refuse(Path() + ": nested more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    levels_.emplace_back(Insert(std::move(container)), array);
    return true;
  }

  bool Close() {
    levels_.pop_back();
    ElementDone();
    return true;
  }

  // The field being read: frames[2].aux[0].name.
  std::string Path() const {
    std::string path;
    for (const Level& level : levels_) {
      if (level.array) {
        if (path.empty()) path = "(document)";
        // Appended piece by piece: GCC 12 at -O3 misreads "[" + to_string(..)
        // as an overlapping copy (-Wrestrict).
        path += '[';
        path += std::to_string(level.index);
        path += ']';
      } else if (!level.hasKey) {
        break;  // at the object itself, before its first key
      } else {
        path = FieldPath(path, level.key);
      }
    }
    return path.empty() ? "(document)" : path;
  }

  const std::string& text_;
  json* root_;
  std::vector<Level> levels_;
  std::string error_;
};

}  // namespace

std::string FieldPath(const std::string& at, const std::string& key) {
  bool plain = !key.empty() && !std::isdigit(static_cast<unsigned char>(key[0]));
  for (char c : key) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!plain) return (at.empty() ? "(document)" : at) + "[" + QuotedText(key) + "]";
  return at.empty() ? key : at + "." + key;
}

std::optional<std::string> ReadJson(const std::string& text, json* document) {
  if (auto refusal = Prescan(text)) return LineAndColumn(text, refusal->offset) + ": " + refusal->reason;
  DocumentBuilder builder(text, document);
  if (json::sax_parse(text, &builder)) return std::nullopt;
  if (!builder.Error().empty()) return builder.Error();
  return std::string("(document): the file could not be read as JSON");
}

}  // namespace qvx::model
