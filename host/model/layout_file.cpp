/*
 * Converts a layout to and from JSON text and moves that text to and from disk. On reading, the
 * size is checked first, ReadJson builds the tree, and ReadDocument walks it strictly, with
 * helpers that throw a FieldError at the first bad field; ParseLayout turns that into a message.
 * The walk settles structure and types, while rules across fields, such as duplicate identifiers,
 * are left to Layout::CheckContents. On writing, FormatLayout builds the complete text before
 * WriteLayoutFile touches the target. Both directions obey the same size limit.
 */
#include "layout_file.h"

#include "file_replace.h"
#include "json_reader.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

namespace qvx::model {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;
namespace fs = std::filesystem;

// Shared by reading and writing, so lowering it also restricts what can be saved.
std::uintmax_t fileLimit = kMaxLayoutFileSize;

// Sizes are shown in units of 1 << 20 bytes: 5767168 bytes reads as 5.5 MiB.
std::string TooLarge(std::uintmax_t size) {
  char text[128];
  std::snprintf(text, sizeof text, "too large for a layout file (%.1f MiB; at most %g MiB)",
                static_cast<double>(size) / (1 << 20), static_cast<double>(fileLimit) / (1 << 20));
  return text;
}

fs::path PathFromUtf8(const std::string& text) {
  // The char8_t string tells the path class that the bytes are UTF-8. A plain string would be
  // taken in the platform's narrow encoding, which on Windows is often a code page that garbles
  // other characters.
  return fs::path(std::u8string(text.begin(), text.end()));
}

// Thrown inside the reader only; carries "FIELD: REASON".
struct FieldError {
  std::string message;
};

// Never returns, which is why the helpers below can go on to use a value right after their test
// without an else.
[[noreturn]] void Fail(const std::string& field, const std::string& reason) {
  throw FieldError{field + ": " + reason};
}

// An unknown key is an error and not skipped, so a misspelt optional field such as "linkgroup" is
// reported instead of silently leaving the default. Callers make sure first that the value is an
// object.
void CheckKeys(const json& object, const std::string& at, std::initializer_list<const char*> known) {
  for (const auto& [key, value] : object.items()) {
    bool found = false;
    for (const char* name : known) found = found || key == name;
    if (!found) Fail(FieldPath(at, key), "unknown field");
  }
}

// Returns a reference into the parsed tree, valid as long as that tree. A key whose value is null
// counts as present and then fails the caller's type check.
const json& Required(const json& object, const std::string& at, const char* key) {
  auto it = object.find(key);
  if (it == object.end()) Fail(FieldPath(at, key), "missing");
  return *it;
}

double Number(const json& value, const std::string& field) {
  // Whole numbers pass too, so 11 and 11.0 both serve as a width.
  if (!value.is_number()) Fail(field, "expected a number");
  return value.get<double>();
}

int Integer(const json& value, const std::string& field) {
  // The test goes by how the number was written: 3 passes, 3.0 is a floating-point value and is
  // refused.
  if (!value.is_number_integer()) Fail(field, "expected an integer");
  long long number = value.get<long long>();
  // Values above the signed 64-bit range wrap in the conversion above: 18446744073709551615
  // becomes -1, which the range test below would accept. The unsigned value is therefore tested
  // first.
  if (value.is_number_unsigned() && value.get<unsigned long long>() > 0x7fffffffULL)
    Fail(field, "integer out of range");
  if (number < -0x7fffffffLL - 1 || number > 0x7fffffffLL) Fail(field, "integer out of range");
  return static_cast<int>(number);
}

QvxUniqueID Identifier(const json& value, const std::string& field) {
  // The parser stores whole numbers without a minus sign as unsigned, so -5 and 1.0 both fail
  // here. 0 passes; for a frame it later means that a new identifier is to be assigned.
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

// Hands back the value it was given, so that a check and its use fit in one expression.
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
  // Optional fields are tested with contains first, because indexing a const object with a missing
  // key is undefined in nlohmann-json. When one is absent, the Frame's own default stands.
  if (value.contains("id")) frame.id = Identifier(value["id"], FieldPath(at, "id"));
  frame.name = Text(Required(value, at, "name"), FieldPath(at, "name"));
  std::string type = Text(Required(value, at, "plotType"), FieldPath(at, "plotType"));
  frame.plotType = PlotTypeFromName(type);
  // 0 is the look-up's answer for an unknown name, and the message lists the names that are
  // accepted.
  if (frame.plotType == 0)
    Fail(FieldPath(at, "plotType"), "unknown plot type " + QuotedText(type) + " (" + PlotTypeNameList() + ")");
  frame.x = Number(Required(value, at, "x"), FieldPath(at, "x"));
  frame.y = Number(Required(value, at, "y"), FieldPath(at, "y"));
  frame.width = Number(Required(value, at, "width"), FieldPath(at, "width"));
  frame.height = Number(Required(value, at, "height"), FieldPath(at, "height"));
  if (value.contains("linkGroup")) frame.linkGroup = Integer(value["linkGroup"], FieldPath(at, "linkGroup"));
  // null means the same as leaving the field out. Whether the dataset exists cannot be told here,
  // since this function sees one frame alone.
  if (value.contains("dataset") && !value["dataset"].is_null())
    frame.dataset = Identifier(value["dataset"], FieldPath(at, "dataset"));
  if (value.contains("aux")) {
    const json& items = Array(value["aux"], FieldPath(at, "aux"));
    // Duplicates are caught while items still have their place in the file, so the message can
    // point at the second occurrence by index.
    std::set<std::string> names;
    for (size_t k = 0; k < items.size(); ++k) {
      std::string itemAt = FieldPath(at, "aux") + "[" + std::to_string(k) + "]";
      const json& item = Object(items[k], itemAt);
      CheckKeys(item, itemAt, {"name", "type", "value"});
      AuxItem entry;
      entry.name = Text(Required(item, itemAt, "name"), FieldPath(itemAt, "name"));
      entry.value = Text(Required(item, itemAt, "value"), FieldPath(itemAt, "value"));
      if (item.contains("type")) entry.type = Integer(item["type"], FieldPath(itemAt, "type"));
      entry.retain = true;  // only retained items are ever saved
      if (!names.insert(entry.name).second)
        Fail(FieldPath(itemAt, "name"), "duplicate item name " + QuotedText(entry.name));
      std::string reason = CheckAuxItem(entry);
      if (!reason.empty()) Fail(itemAt, reason);
      frame.aux.push_back(std::move(entry));
    }
    // A file may list items in any order, but the layout finds them by binary search and refuses a
    // frame whose items are unsorted.
    SortAux(frame.aux);
  }
  return frame;
}

void ReadDocument(const json& root, LayoutContents* out) {
  Object(root, "(document)");
  CheckKeys(root, "", {"format", "version", "paper", "datasets", "frames", "active"});
  std::string format = Text(Required(root, "", "format"), "format");
  // Checked before the version, since a version number means something only once the format is
  // known.
  if (format != kLayoutFormatName) Fail("format", "not a layout file (expected \"qvx-layout\")");
  int version = Integer(Required(root, "", "version"), "version");
  if (version != kLayoutFormatVersion)
    Fail("version", "unknown version " + std::to_string(version) + " (this host reads version " +
                        std::to_string(kLayoutFormatVersion) + ")");
  // Filled locally and moved out at the very end, so a failure half-way leaves the caller's
  // contents as they were.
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
  // The array must be present but may be empty. Its order is the stacking order, with the first
  // frame at the back.
  const json& frames = Array(Required(root, "", "frames"), "frames");
  for (size_t i = 0; i < frames.size(); ++i)
    contents.frames.push_back(ReadFrame(frames[i], "frames[" + std::to_string(i) + "]"));
  if (root.contains("active") && !root["active"].is_null())
    contents.active = Identifier(root["active"], "active");
  *out = std::move(contents);
}

// Text in memory that a file could not hold (the host refuses it where it
// enters, so this guards against a way in that was missed).
void RequireText(const std::string& text, const std::string& field) {
  if (std::string reason = CheckText(text); !reason.empty()) Fail(field, reason);
}

}  // namespace

std::uintmax_t LayoutFileLimit() { return fileLimit; }
// 0 restores the default limit.
void SetLayoutFileLimit(std::uintmax_t bytes) { fileLimit = bytes ? bytes : kMaxLayoutFileSize; }

// fileName is used just to prefix messages, as in "a.json: frames[2].x: expected a number".
// Success means that the text has the right shape; the caller still runs CheckContents before the
// contents go into a layout.
std::optional<std::string> ParseLayout(const std::string& text, const std::string& fileName,
                                       LayoutContents* contents) {
  json root;
  if (auto error = ReadJson(text, &root)) return fileName + ": " + *error;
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
  // The overload with an error code reports a missing file through error instead of throwing.
  auto size = fs::file_size(file, error);
  if (error) return path + ": (file): cannot read: " + error.message();
  // Refused before the string is allocated, so an oversized file costs no memory.
  if (size > fileLimit) return path + ": (file): " + TooLarge(size);
  std::ifstream in(file, std::ios::binary);
  if (!in) return path + ": (file): cannot open";
  // Read straight into one string of the file's size: the file is held once.
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(size));
  // Tests bad and not fail: a file that shrank ends the read early and sets the fail bit, which is
  // no read error. If the file grew, the bytes beyond the first size are not read.
  if (in.bad()) return path + ": (file): read error";
  text.resize(static_cast<size_t>(in.gcount()));  // shorter if it shrank meanwhile
  return ParseLayout(text, path, contents);
}

// On an error the text may already have been written to, so the caller must not use it then.
std::optional<std::string> FormatLayout(const LayoutContents& contents, std::string* text) {
  try {
    // Written in the order a reader expects: what the file is first.
    ordered_json root;
    root["format"] = kLayoutFormatName;
    root["version"] = kLayoutFormatVersion;
    root["paper"] = {{"width", contents.paperWidth}, {"height", contents.paperHeight}};
    ordered_json datasets = ordered_json::array();
    for (size_t i = 0; i < contents.datasets.size(); ++i) {
      const Dataset& dataset = contents.datasets[i];
      // The library turns a list of pairs that each begin with a string into an object, so the
      // double braces matter even for a single field.
      ordered_json item = {{"id", dataset.id}};
      if (dataset.title) {
        // Checked here so that the error names the field; the library's own complaint about bad
        // UTF-8 would come from dump, with no field to point at.
        RequireText(*dataset.title, "datasets[" + std::to_string(i) + "].title");
        item["title"] = *dataset.title;
      }
      datasets.push_back(std::move(item));
    }
    root["datasets"] = std::move(datasets);
    ordered_json frames = ordered_json::array();
    for (size_t i = 0; i < contents.frames.size(); ++i) {
      const Frame& frame = contents.frames[i];
      std::string at = "frames[" + std::to_string(i) + "]";
      RequireText(frame.name, at + ".name");
      // The numbers must be finite: the library writes NaN and infinity as null, which Number
      // refuses on reading. A plot type outside the valid ones is written as XY.
      ordered_json item = {{"id", frame.id},
                   {"name", frame.name},
                   {"plotType", PlotTypeName(IsValidPlotType(frame.plotType) ? frame.plotType : QvxPlotType_XY)},
                   {"x", frame.x},
                   {"y", frame.y},
                   {"width", frame.width},
                   {"height", frame.height},
                   {"linkGroup", frame.linkGroup}};
      // Left out when 0, and the reader takes a missing field as no dataset.
      if (frame.dataset != 0) item["dataset"] = frame.dataset;
      ordered_json aux = ordered_json::array();
      for (const AuxItem& entry : frame.aux) {
        // Items not marked as retained last for the session and never reach the text, which is why
        // the reader can mark each one it loads as retained.
        if (!entry.retain) continue;
        RequireText(entry.name, at + ".aux[" + QuotedText(entry.name) + "].name");
        RequireText(entry.value, at + ".aux[" + QuotedText(entry.name) + "].value");
        ordered_json auxItem = {{"name", entry.name}, {"value", entry.value}};
        // Left out for plain text; the reader then keeps AuxItem's own default type.
        if (entry.type != QvxAuxDataType_Text) auxItem["type"] = entry.type;
        aux.push_back(std::move(auxItem));
      }
      item["aux"] = std::move(aux);
      frames.push_back(std::move(item));
    }
    root["frames"] = std::move(frames);
    if (contents.active != 0) root["active"] = contents.active;
    // Indented while that fits a layout file, else on one line, so that
    // whatever is saved loads again.
    *text = root.dump(2) + "\n";
    // With a limit of 1000 bytes, 1400 bytes indented and 900 on one line, the single line is
    // kept. The second test fails just when even that is too long.
    if (text->size() > fileLimit) *text = root.dump() + "\n";
    if (text->size() > fileLimit) return "(file): " + TooLarge(text->size());
  } catch (const FieldError& error) {
    return error.message;
  } catch (const json::exception& error) {
    return std::string("(document): ") + error.what();
  }
  return std::nullopt;
}

std::optional<std::string> WriteLayoutFile(const std::string& path, const LayoutContents& contents) {
  std::string text;
  // A layout that cannot be formatted returns here, before the existing file is touched.
  if (auto error = FormatLayout(contents, &text)) return path + ": " + *error;
  if (auto reason = ReplaceFileContents(path, text)) return path + ": (file): " + *reason;
  return std::nullopt;
}

}  // namespace qvx::model
