#include "properties.h"

#include <qvx_control.h>

#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

namespace varnel::fuzz {

namespace {

namespace fs = std::filesystem;

std::string Exact(double value) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);  // shortest form that reads back
  return std::string(buf, result.ptr);
}

// Everything a layout file can hold, and the active frame, as text.
std::string Describe() {
  std::ostringstream out;
  double width = 0, height = 0;
  qvx::PaperSize(&width, &height);
  out << "paper " << Exact(width) << " " << Exact(height) << " active " << qvx::ActiveFrame() << "\n";
  for (const qvx::Dataset& dataset : qvx::Datasets())
    out << "dataset " << dataset.id << " " << (dataset.title ? std::to_string(dataset.title->size()) + ":" + *dataset.title : "untitled") << "\n";
  for (const qvx::Frame& frame : qvx::Frames()) {
    out << "frame " << frame.id << " " << frame.name.size() << ":" << frame.name << " " << frame.plotType << " "
        << Exact(frame.x) << " " << Exact(frame.y) << " " << Exact(frame.width) << " " << Exact(frame.height)
        << " link " << frame.linkGroup << " data " << frame.dataset << "\n";
    for (const qvx::AuxItem& item : frame.aux)
      out << "  " << item.name.size() << ":" << item.name << " " << item.value.size() << ":" << item.value
          << " type " << item.type << (item.retain ? "" : " not retained") << "\n";
  }
  return out.str();
}

// State changes the host reported during one input.
std::vector<int>& Reported() {
  static std::vector<int> codes;
  return codes;
}

// The host's own small layout that a refused file must leave alone. The host
// is reset once per process only: a reset keeps the menu handles it made
// before (they stay unique), which would add up over millions of inputs.
void MakeBaseline() {
  static const bool once = [] {
    qvx::ResetHost();
    qvx::SetStateChangeObserver([](int code) { Reported().push_back(code); });
    return true;
  }();
  (void)once;
  qvx::NewLayout(17, 11);
  // Inputs with identifiers at the end of the range would spend the
  // sequence for every later input of the process.
  qvx::RestartIdentifiersForTesting();
  qvx::Frame a;
  a.name = "Base A";
  a.dataset = qvx::AddDataset(std::string("Run"));
  a.aux = {{"Category", "Flow", 0, true}, {"Scratch", "x", 0, false}};
  qvx::Frame b;
  b.name = "Base B";
  b.plotType = QvxPlotType_Polar;
  b.x = -100;
  qvx::AddFrame(a);
  qvx::AddFrame(b);
  Reported().clear();
}

// The process's own folder for the files, removed when the process ends.
const fs::path& Folder() {
  static const struct Scratch {
    Scratch() : path(fs::temp_directory_path() / ("varnel-fuzz-" + std::to_string(::getpid()))) {
      fs::create_directories(path);
    }
    ~Scratch() {
      std::error_code ignored;
      fs::remove_all(path, ignored);
    }
    fs::path path;
  } scratch;
  return scratch.path;
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// FIELD of "FILE: FIELD: REASON": (file), (document), "line L, column C", or
// a path: a name or (document), then .name, [N] or ["TEXT"] parts. Returns
// the length of the field at the start of text, 0 when there is none.
size_t FieldLength(const std::string& text) {
  auto digits = [&](size_t i) {
    size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    return j > i ? j : 0;
  };
  auto name = [&](size_t i) {
    size_t j = i;
    if (j < text.size() && (std::isalpha(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
    else return size_t{0};
    while (j < text.size() && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '_')) ++j;
    return j;
  };
  if (text.rfind("(file)", 0) == 0) return 6;
  if (text.rfind("line ", 0) == 0) {
    size_t i = digits(5);
    if (i == 0 || text.compare(i, 9, ", column ") != 0) return 0;
    return digits(i + 9);
  }
  size_t i = text.rfind("(document)", 0) == 0 ? 10 : name(0);
  if (i == 0) return 0;
  while (i < text.size()) {
    if (text[i] == '.') {
      size_t j = name(i + 1);
      if (j == 0) return 0;
      i = j;
    } else if (text.compare(i, 2, "[\"") == 0) {
      size_t j = i + 2;
      while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
      if (j + 1 >= text.size() || text[j + 1] != ']') return 0;
      i = j + 2;
    } else if (text[i] == '[') {
      size_t j = digits(i + 1);
      if (j == 0 || j >= text.size() || text[j] != ']') return 0;
      i = j + 1;
    } else {
      break;
    }
  }
  return i;
}

std::optional<std::string> CheckMessage(const std::string& message, const std::string& file) {
  if (message.find('\n') != std::string::npos) return "the message spans lines: " + message;
  if (message.rfind(file + ": ", 0) != 0) return "the message does not start with the file: " + message;
  const std::string rest = message.substr(file.size() + 2);
  const size_t field = FieldLength(rest);
  if (field == 0 || rest.compare(field, 2, ": ") != 0 || rest.size() <= field + 2)
    return "the message does not read FILE: FIELD: REASON: " + message;
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckLayoutFile(const std::string& bytes) {
  MakeBaseline();
  // Nothing of one input stays behind for the next: libFuzzer takes memory
  // kept across inputs for a leak, and then checks every such input for leaks.
  struct Cleanup {
    ~Cleanup() { qvx::NewLayout(); }
  } cleanup;
  const std::string before = Describe();
  const std::string input = (Folder() / "input.json").string();
  WriteBytes(input, bytes);

  const std::clock_t start = std::clock();
  auto refused = qvx::LoadLayout(input);
  const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  if (auto error = refused) {
    if (auto failure = CheckMessage(*error, input)) return failure;
    if (seconds > kRefusalSeconds + kRefusalSecondsPerMiB * static_cast<double>(bytes.size()) / (1 << 20))
      return "a refused file of " + std::to_string(bytes.size()) + " bytes took " + std::to_string(seconds) +
             " s of processor time to refuse: " + *error;
    if (Describe() != before) return "a refused file changed the layout: " + *error;
    if (!Reported().empty()) return "a refused file reported a state change: " + *error;
    if (!qvx::CurrentLayoutPath().empty()) return "a refused file became the current layout: " + *error;
    return std::nullopt;
  }
  const std::string loaded = Describe();
  const std::string first = (Folder() / "first.json").string(), second = (Folder() / "second.json").string();
  if (auto error = qvx::SaveLayout(first)) return "an accepted file does not save: " + *error;
  if (auto error = qvx::LoadLayout(first)) return "a saved file does not load: " + *error;
  if (Describe() != loaded) return "a saved file loads as another layout:\n" + loaded + "---\n" + Describe();
  if (auto error = qvx::SaveLayout(second)) return "a reloaded file does not save: " + *error;
  if (ReadBytes(first) != ReadBytes(second)) return std::string("two saves of one layout differ");
  return std::nullopt;
}

}  // namespace varnel::fuzz
