#include "layout_file.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

namespace qvx::model {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

constexpr std::uintmax_t kMaxFileSize = 64u << 20;
// A layout file nests five levels deep (document, frames, frame, aux, item).
// Deeper files are refused while they are parsed, before the parser has
// built more than this many levels, so that memory stays in proportion to
// the file.
constexpr int kMaxDepth = 16;

fs::path PathFromUtf8(const std::string& text) {
  return fs::path(std::u8string(text.begin(), text.end()));
}

// Thrown inside the reader only; carries "FIELD: REASON".
struct FieldError {
  std::string message;
};

[[noreturn]] void Fail(const std::string& field, const std::string& reason) {
  throw FieldError{field + ": " + reason};
}

// The path of a member: at.key for a plain name, at["key"] for any other,
// so that a path read from a file stays one unambiguous field.
std::string Join(const std::string& at, const std::string& key) {
  bool plain = !key.empty() && !std::isdigit(static_cast<unsigned char>(key[0]));
  for (char c : key) plain = plain && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!plain) return (at.empty() ? "(document)" : at) + "[" + QuotedText(key) + "]";
  return at.empty() ? key : at + "." + key;
}

void CheckKeys(const json& object, const std::string& at, std::initializer_list<const char*> known) {
  for (const auto& [key, value] : object.items()) {
    bool found = false;
    for (const char* name : known) found = found || key == name;
    if (!found) Fail(Join(at, key), "unknown field");
  }
}

const json& Required(const json& object, const std::string& at, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) Fail(Join(at, key), "missing");
  return *it;
}

double Number(const json& value, const std::string& field) {
  if (!value.is_number()) Fail(field, "expected a number");
  return value.get<double>();
}

int Integer(const json& value, const std::string& field) {
  if (!value.is_number_integer()) Fail(field, "expected an integer");
  long long number = value.get<long long>();
  if (value.is_number_unsigned() && value.get<unsigned long long>() > 0x7fffffffULL)
    Fail(field, "integer out of range");
  if (number < -0x7fffffffLL - 1 || number > 0x7fffffffLL) Fail(field, "integer out of range");
  return static_cast<int>(number);
}

QvxUniqueID Identifier(const json& value, const std::string& field) {
  if (!value.is_number_unsigned()) Fail(field, "expected a positive integer identifier");
  return value.get<QvxUniqueID>();
}

std::string Text(const json& value, const std::string& field) {
  if (!value.is_string()) Fail(field, "expected a string");
  std::string text = value.get<std::string>();
  // The parser has checked the UTF-8 already; \u0000 still reaches here.
  if (std::string reason = CheckText(text); !reason.empty()) Fail(field, reason);
  return text;
}

const json& Object(const json& value, const std::string& field) {
  if (!value.is_object()) Fail(field, "expected an object");
  return value;
}

const json& Array(const json& value, const std::string& field) {
  if (!value.is_array()) Fail(field, "expected an array");
  return value;
}

Frame ReadFrame(const json& value, const std::string& at) {
  Object(value, at);
  CheckKeys(value, at,
            {"id", "name", "plotType", "x", "y", "width", "height", "linkGroup", "dataset", "aux"});
  Frame frame;
  if (value.contains("id")) frame.id = Identifier(value["id"], Join(at, "id"));
  frame.name = Text(Required(value, at, "name"), Join(at, "name"));
  std::string type = Text(Required(value, at, "plotType"), Join(at, "plotType"));
  frame.plotType = PlotTypeFromName(type);
  if (frame.plotType == 0)
    Fail(Join(at, "plotType"), "unknown plot type " + QuotedText(type) + " (" + PlotTypeNameList() + ")");
  frame.x = Number(Required(value, at, "x"), Join(at, "x"));
  frame.y = Number(Required(value, at, "y"), Join(at, "y"));
  frame.width = Number(Required(value, at, "width"), Join(at, "width"));
  frame.height = Number(Required(value, at, "height"), Join(at, "height"));
  if (value.contains("linkGroup")) frame.linkGroup = Integer(value["linkGroup"], Join(at, "linkGroup"));
  if (value.contains("dataset") && !value["dataset"].is_null())
    frame.dataset = Identifier(value["dataset"], Join(at, "dataset"));
  if (value.contains("aux")) {
    const json& items = Array(value["aux"], Join(at, "aux"));
    std::set<std::string> names;
    for (size_t k = 0; k < items.size(); ++k) {
      std::string itemAt = Join(at, "aux") + "[" + std::to_string(k) + "]";
      const json& item = Object(items[k], itemAt);
      CheckKeys(item, itemAt, {"name", "type", "value"});
      AuxItem entry;
      entry.name = Text(Required(item, itemAt, "name"), Join(itemAt, "name"));
      entry.value = Text(Required(item, itemAt, "value"), Join(itemAt, "value"));
      if (item.contains("type")) entry.type = Integer(item["type"], Join(itemAt, "type"));
      entry.retain = true;  // only retained items are ever saved
      if (!names.insert(entry.name).second)
        Fail(Join(itemAt, "name"), "duplicate item name " + QuotedText(entry.name));
      std::string reason = CheckAuxItem(entry);
      if (!reason.empty()) Fail(itemAt, reason);
      frame.aux.push_back(std::move(entry));
    }
    SortAux(frame.aux);
  }
  return frame;
}

void ReadDocument(const json& root, LayoutContents* out) {
  Object(root, "(document)");
  CheckKeys(root, "", {"format", "version", "paper", "datasets", "frames", "active"});
  std::string format = Text(Required(root, "", "format"), "format");
  if (format != kLayoutFormatName) Fail("format", "not a layout file (expected \"qvx-layout\")");
  int version = Integer(Required(root, "", "version"), "version");
  if (version != kLayoutFormatVersion)
    Fail("version", "unknown version " + std::to_string(version) + " (this host reads version " +
                        std::to_string(kLayoutFormatVersion) + ")");
  LayoutContents contents;
  const json& paper = Object(Required(root, "", "paper"), "paper");
  CheckKeys(paper, "paper", {"width", "height"});
  contents.paperWidth = Number(Required(paper, "paper", "width"), "paper.width");
  contents.paperHeight = Number(Required(paper, "paper", "height"), "paper.height");
  if (root.contains("datasets")) {
    const json& datasets = Array(root["datasets"], "datasets");
    for (size_t i = 0; i < datasets.size(); ++i) {
      std::string at = "datasets[" + std::to_string(i) + "]";
      const json& item = Object(datasets[i], at);
      CheckKeys(item, at, {"id", "title"});
      Dataset dataset;
      dataset.id = Identifier(Required(item, at, "id"), at + ".id");
      if (item.contains("title") && !item["title"].is_null())
        dataset.title = Text(item["title"], at + ".title");
      contents.datasets.push_back(std::move(dataset));
    }
  }
  const json& frames = Array(Required(root, "", "frames"), "frames");
  for (size_t i = 0; i < frames.size(); ++i)
    contents.frames.push_back(ReadFrame(frames[i], "frames[" + std::to_string(i) + "]"));
  if (root.contains("active") && !root["active"].is_null())
    contents.active = Identifier(root["active"], "active");
  *out = std::move(contents);
}

// Thrown by the parser callback to stop at a file that nests too deeply.
struct TooDeep {};

// nlohmann keeps the last of duplicate keys silently; the parser callback sees
// every key, so duplicates are caught here with their path. It also stops
// the parse at the first value nested deeper than kMaxDepth.
class ParseWatch {
 public:
  bool operator()(int depth, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        if (depth >= kMaxDepth) throw TooDeep{};
        levels_.emplace_back(event == json::parse_event_t::array_start);
        break;
      case json::parse_event_t::key: {
        Level& level = levels_.back();
        level.key = parsed.get<std::string>();
        if (!level.keys.insert(level.key).second && duplicate_.empty()) duplicate_ = Path();
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        ElementDone();
        break;
      case json::parse_event_t::value: ElementDone(); break;
    }
    return true;
  }
  const std::string& Duplicate() const { return duplicate_; }
  // Where the parser stands: the field being read when it gave up.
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
      } else if (level.keys.empty()) {
        break;  // at the object itself, before its first key
      } else {
        path = Join(path, level.key);
      }
    }
    return path.empty() ? "(document)" : path;
  }

 private:
  struct Level {
    explicit Level(bool isArray) : array(isArray) {}
    bool array;
    size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };
  void ElementDone() {
    if (!levels_.empty() && levels_.back().array) ++levels_.back().index;
  }
  std::vector<Level> levels_;
  std::string duplicate_;
};

std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Text in memory that a file could not hold (the host refuses it where it
// enters, so this guards against a way in that was missed).
void RequireText(const std::string& text, const std::string& field) {
  if (std::string reason = CheckText(text); !reason.empty()) Fail(field, reason);
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Creates the file only when no file has the name, so that an existing
// file, whoever made it, is never opened.
int CreateExclusive(const fs::path& file) {
#ifdef _WIN32
  return _wopen(file.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
  return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
#endif
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const size_t chunk = std::min<size_t>(text.size() - done, 1u << 20);
#ifdef _WIN32
    const int written = _write(fd, text.data() + done, static_cast<unsigned>(chunk));
#else
    const ssize_t written = ::write(fd, text.data() + done, chunk);
    if (written < 0 && errno == EINTR) continue;
#endif
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

int CloseFile(int fd) {
#ifdef _WIN32
  return _close(fd);
#else
  return ::close(fd);
#endif
}

// Writes text to a new file beside target, named TARGET.~XXXXXXXXXXXXXXXX.tmp
// with 16 random hexadecimal digits. The name is taken with exclusive
// creation (another one is drawn when a file has it), so the save never
// overwrites a file of the user's; on failure nothing is left behind.
std::optional<std::string> WriteTemporaryBeside(const fs::path& target, const std::string& text,
                                                fs::path* temporary) {
  static std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".~%016llx.tmp", static_cast<unsigned long long>(random()));
    fs::path candidate = target;
    candidate += suffix;
    const int fd = CreateExclusive(candidate);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return "cannot create a temporary file beside it: " + std::string(std::strerror(errno));
    const bool written = WriteAll(fd, text);
    const bool closed = CloseFile(fd) == 0;
    if (!written || !closed) {
      std::error_code ignored;
      fs::remove(candidate, ignored);
      return std::string("write error");
    }
    *temporary = candidate;
    return std::nullopt;
  }
  return std::string("cannot find a free temporary name beside it");
}

}  // namespace

std::optional<std::string> ParseLayout(const std::string& text, const std::string& fileName,
                                       LayoutContents* contents) {
  ParseWatch watch;
  json root;
  try {
    root = json::parse(text, std::ref(watch));
  } catch (const TooDeep&) {
    return fileName + ": " + watch.Path() + ": nested more than " + std::to_string(kMaxDepth) + " levels deep";
  } catch (const json::parse_error& error) {
    std::string reason = error.what();
    // nlohmann's text reads "[json.exception.parse_error.101] parse error at line 1,
    // column 5: syntax error ... "; keep what follows the position.
    size_t colon = reason.find(": ", reason.find("parse error"));
    if (colon != std::string::npos) reason = reason.substr(colon + 2);
    if (error.byte >= text.size()) reason = "the file ends too early (truncated?): " + reason;
    return fileName + ": " + LineAndColumn(text, error.byte) + ": " + reason;
  } catch (const json::out_of_range&) {
    // A number such as 1e999: nlohmann refuses it rather than make it infinite.
    return fileName + ": " + watch.Path() + ": number is too large (not a finite number)";
  } catch (const json::exception& error) {
    return fileName + ": " + watch.Path() + ": " + error.what();
  }
  if (!watch.Duplicate().empty()) return fileName + ": " + watch.Duplicate() + ": duplicate key";
  try {
    ReadDocument(root, contents);
  } catch (const FieldError& error) {
    return fileName + ": " + error.message;
  } catch (const json::exception& error) {
    return fileName + ": (document): " + error.what();
  }
  return std::nullopt;
}

std::optional<std::string> ReadLayoutFile(const std::string& path, LayoutContents* contents) {
  std::error_code error;
  fs::path file = PathFromUtf8(path);
  auto size = fs::file_size(file, error);
  if (error) return path + ": (file): cannot read: " + error.message();
  if (size > kMaxFileSize) return path + ": (file): too large for a layout file";
  std::ifstream in(file, std::ios::binary);
  if (!in) return path + ": (file): cannot open";
  // Read straight into one string of the file's size: the file is held once.
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  if (in.bad()) return path + ": (file): read error";
  text.resize(static_cast<size_t>(in.gcount()));  // shorter if it shrank meanwhile
  return ParseLayout(text, path, contents);
}

std::optional<std::string> FormatLayout(const LayoutContents& contents, std::string* text) {
  try {
    json root;
    root["format"] = kLayoutFormatName;
    root["version"] = kLayoutFormatVersion;
    root["paper"] = {{"width", contents.paperWidth}, {"height", contents.paperHeight}};
    json datasets = json::array();
    for (size_t i = 0; i < contents.datasets.size(); ++i) {
      const Dataset& dataset = contents.datasets[i];
      json item = {{"id", dataset.id}};
      if (dataset.title) {
        RequireText(*dataset.title, "datasets[" + std::to_string(i) + "].title");
        item["title"] = *dataset.title;
      }
      datasets.push_back(std::move(item));
    }
    root["datasets"] = std::move(datasets);
    json frames = json::array();
    for (size_t i = 0; i < contents.frames.size(); ++i) {
      const Frame& frame = contents.frames[i];
      std::string at = "frames[" + std::to_string(i) + "]";
      RequireText(frame.name, at + ".name");
      json item = {{"id", frame.id},
                   {"name", frame.name},
                   {"plotType", PlotTypeName(IsValidPlotType(frame.plotType) ? frame.plotType : QvxPlotType_XY)},
                   {"x", frame.x},
                   {"y", frame.y},
                   {"width", frame.width},
                   {"height", frame.height},
                   {"linkGroup", frame.linkGroup}};
      if (frame.dataset != 0) item["dataset"] = frame.dataset;
      json aux = json::array();
      for (const AuxItem& entry : frame.aux) {
        if (!entry.retain) continue;
        RequireText(entry.name, at + ".aux[" + QuotedText(entry.name) + "].name");
        RequireText(entry.value, at + ".aux[" + QuotedText(entry.name) + "].value");
        json auxItem = {{"name", entry.name}, {"value", entry.value}};
        if (entry.type != QvxAuxDataType_Text) auxItem["type"] = entry.type;
        aux.push_back(std::move(auxItem));
      }
      item["aux"] = std::move(aux);
      frames.push_back(std::move(item));
    }
    root["frames"] = std::move(frames);
    if (contents.active != 0) root["active"] = contents.active;
    *text = root.dump(2) + "\n";
  } catch (const FieldError& error) {
    return error.message;
  } catch (const json::exception& error) {
    return std::string("(document): ") + error.what();
  }
  return std::nullopt;
}

std::optional<std::string> WriteLayoutFile(const std::string& path, const LayoutContents& contents) {
  std::string text;
  if (auto error = FormatLayout(contents, &text)) return path + ": " + *error;
  const fs::path target = PathFromUtf8(path);
  std::error_code error;
  if (fs::is_directory(target, error)) return path + ": (file): a folder has this name";
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const auto status = fs::status(folder, error);
  // The folder as the user named it (a Windows path keeps its backslashes).
  const std::string named = "\"" + Utf8(folder) + "\"";
  if (!fs::exists(status)) return path + ": (file): the folder " + named + " does not exist";
  if (!fs::is_directory(status)) return path + ": (file): " + named + " is not a folder";
  fs::path temporary;
  if (auto reason = WriteTemporaryBeside(target, text, &temporary)) return path + ": (file): " + *reason;
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return path + ": (file): cannot replace the file: " + error.message();
  }
  return std::nullopt;
}

}  // namespace qvx::model
