// The words of a script line: blanks, quoted texts with their two escapes,
// comments, and the lines that cannot be read.
#include "script_lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qvxhost {
namespace {

// One readable line with the tokens it must give. The bool is compared with Token::quoted, which
// is what tells a text such as "XY" from a bare word of the same letters.
struct Case {
  const char* line;
  std::vector<std::pair<std::string, bool>> tokens;  // text, quoted
};

TEST(ScriptLexer, SplitsLinesIntoWordsAndTexts) {
  // The last rows fix the less obvious rules: # ends a bare word without a blank before it, so
  // 10#comment gives 10, and a trailing carriage return counts as a blank, so lines with Windows
  // endings read alike.
  const Case cases[] = {
      {"", {}},
      {"   # only a comment", {}},
      {"idle", {{"idle", false}}},
      {"frame move \"Pressure\" 1.5 -2", {{"frame", false}, {"move", false}, {"Pressure", true}, {"1.5", false}, {"-2", false}}},
      {"echo \"a \\\"quoted\\\" \\\\ text\"", {{"echo", false}, {"a \"quoted\" \\ text", true}}},
      {"echo \"# not a comment\" # a comment", {{"echo", false}, {"# not a comment", true}}},
      {"tree click \"All Frames\"\t\"XY\" check", {{"tree", false}, {"click", false}, {"All Frames", true}, {"XY", true}, {"check", false}}},
      {"echo \"\"", {{"echo", false}, {"", true}}},
      {"wait 10#comment", {{"wait", false}, {"10", false}}},
      {"echo \"x\"\r", {{"echo", false}, {"x", true}}},
  };
  for (const Case& c : cases) {
    std::vector<Token> tokens;
    const auto error = Tokenize(c.line, &tokens);
    ASSERT_FALSE(error) << c.line << ": " << *error;
    // Must stop the test on a mismatch, because the loop indexes c.tokens by the size of the other
    // list.
    ASSERT_EQ(tokens.size(), c.tokens.size()) << c.line;
    for (size_t i = 0; i < tokens.size(); ++i) {
      EXPECT_EQ(tokens[i].text, c.tokens[i].first) << c.line;
      EXPECT_EQ(tokens[i].quoted, c.tokens[i].second) << c.line;
    }
  }
}

TEST(ScriptLexer, RefusesLinesItCannotRead) {
  // Reasons are compared whole, so rewording a message in the lexer breaks this table. A line
  // ending right after a backslash counts as not closed, not as an unknown escape.
  const std::pair<const char*, const char*> cases[] = {
      {"echo \"not closed", "a text is not closed with \""},
      {"echo \"ends in a backslash\\", "a text is not closed with \""},
      {"echo \"bad \\n escape\"", "unknown escape \\n in a text (only \\\" and \\\\ are known)"},
      {"echo \"a\"b", "a text must be followed by a blank"},
      {"echo ab\"c\"", "a quote inside the word \"ab\""},
  };
  for (const auto& [line, reason] : cases) {
    std::vector<Token> tokens;
    const auto error = Tokenize(line, &tokens);
    ASSERT_TRUE(error) << line;
    EXPECT_EQ(*error, reason) << line;
  }
}

TEST(ScriptLexer, RefusesTextTheHostCouldNotKeep) {
  // A frame named so could never be saved, or would reach the tree cut short.
  const std::pair<std::string, const char*> cases[] = {
      {"frame set \"A\" name \"\xC3\x28\"", "a text is not valid UTF-8"},
      {"frame set \"A\" name \"Str\xC3\"", "a text is not valid UTF-8"},
      {"frame set \"A\" name \"\xED\xA0\x80\"", "a text is not valid UTF-8"},
      {std::string("frame set \"A\" name \"A\0B\"", 24), "a text contains a NUL character"},
      {"echo \xFF", "a word is not valid UTF-8"},
      {std::string("wait 1\0", 7), "a word contains a NUL character"},
  };
  // The rows with a NUL carry an explicit length, 24 and 7 bytes; built from the bare literal, the
  // std::string would end before the NUL and the case would be lost.
  for (const auto& [line, reason] : cases) {
    std::vector<Token> tokens;
    const auto error = Tokenize(line, &tokens);
    ASSERT_TRUE(error) << line;
    EXPECT_EQ(*error, reason) << line;
  }
}

}  // namespace
}  // namespace qvxhost
