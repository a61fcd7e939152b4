// The script runner's table of commands and docs/scripting.md, the contract
// of the script language, name the same commands: every form in the table is
// documented, and every command in the page's tables is in the table.
#include "script_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace qvxhost {
namespace {

using Pair = std::pair<std::string, std::string>;  // verb, one word after it ("" for none)

std::vector<std::string> Alternatives(const std::string& words) {
  std::vector<std::string> out;
  std::stringstream in(words);
  for (std::string w; std::getline(in, w, '|');) out.push_back(w);
  return out;
}

// A second word of lower-case letters and hyphens is a command word;
// anything else ("FILE", W, PATH) is an argument.
bool IsCommandWord(const std::string& word) {
  if (word.empty()) return false;
  for (char c : word)
    if (!(c >= 'a' && c <= 'z') && c != '-' && c != '|') return false;
  return true;
}

std::string ReadPage() {
  std::ifstream file(VARNEL_SCRIPTING_DOC, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The commands of the page's tables: each `code` span of a row's first cell.
std::set<Pair> DocumentedCommands(const std::string& page) {
  std::set<Pair> pairs;
  std::stringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("| `", 0) != 0) continue;
    size_t end = 1;
    while (end < line.size() && !(line[end] == '|' && line[end - 1] != '\\')) ++end;
    const std::string cell = line.substr(1, end - 1);
    for (size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
      const size_t close = cell.find('`', open + 1);
      if (close == std::string::npos) break;
      std::string code = cell.substr(open + 1, close - open - 1);
      open = close + 1;
      for (size_t at; (at = code.find("\\|")) != std::string::npos;) code.replace(at, 2, "|");
      std::stringstream words(code);
      std::string verb, word;
      words >> verb >> word;
      if (!IsCommandWord(word)) word.clear();
      for (const std::string& w : word.empty() ? std::vector<std::string>{""} : Alternatives(word))
        pairs.insert({verb, w});
    }
  }
  return pairs;
}

std::set<Pair> TableCommands() {
  std::set<Pair> pairs;
  for (const ScriptRunner::Command& c : ScriptRunner::Commands()) {
    const std::vector<std::string> words = Alternatives(c.words);
    for (const std::string& w : words.empty() ? std::vector<std::string>{""} : words) pairs.insert({c.verb, w});
  }
  return pairs;
}

TEST(ScriptCommands, EveryFormInTheTableIsDocumented) {
  const std::string page = ReadPage();
  ASSERT_FALSE(page.empty()) << "cannot read " << VARNEL_SCRIPTING_DOC;
  const std::set<Pair> documented = DocumentedCommands(page);
  for (const auto& [verb, word] : TableCommands()) {
    // print and expect, which take no word of their own, are described in prose.
    const bool found = documented.count({verb, word}) || (word.empty() && page.find("`" + verb + " ") != std::string::npos);
    EXPECT_TRUE(found) << verb << " " << word << " is not documented";
  }
}

TEST(ScriptCommands, EveryDocumentedCommandIsInTheTable) {
  const std::set<Pair> documented = DocumentedCommands(ReadPage());
  ASSERT_FALSE(documented.empty());
  const std::set<Pair> table = TableCommands();
  for (const auto& [verb, word] : documented)
    EXPECT_TRUE(table.count({verb, word})) << verb << " " << word << " is documented but not in the table";
}

TEST(ScriptCommands, EveryFormHasAUsageAndAStep) {
  for (const ScriptRunner::Command& c : ScriptRunner::Commands()) {
    SCOPED_TRACE(c.verb);
    EXPECT_EQ(std::string(c.usage).rfind(c.verb, 0), 0u) << c.usage;  // a usage starts with its verb
    EXPECT_NE(c.run, nullptr);
  }
}

}  // namespace
}  // namespace qvxhost
