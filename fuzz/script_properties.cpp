/*
 * Splits the input at line feeds and puts each piece through the lexer. What the lexer accepts is
 * written out as a new script line, read a second time and compared with the first reading. The
 * first piece that fails ends the run, and its quoted text is put before the reason from
 * CheckLine.
 */
#include "properties.h"

#include <model_types.h>
#include <script_lexer.h>

#include <vector>

namespace varnel::fuzz {

namespace {

using qvxhost::Token;

// The quoted flag counts as well as the text: the word a and the text "a" are different tokens.
bool SameTokens(const std::vector<Token>& a, const std::vector<Token>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].text != b[i].text || a[i].quoted != b[i].quoted) return false;
  return true;
}

// The tokens as a script writer would write them again.
std::string Written(const std::vector<Token>& tokens) {
  std::string line;
  for (const Token& token : tokens) {
    if (!line.empty()) line += ' ';
    if (!token.quoted) {
      line += token.text;
      continue;
    }
    line += '"';
    for (char c : token.text) {
      // A quote or backslash inside a text needs a backslash before it, or it would end the text
      // early or alter the next character: a"b is written as "a\"b".
      if (c == '"' || c == '\\') line += '\\';
      line += c;
    }
    line += '"';
  }
  return line;
}

std::optional<std::string> CheckLine(const std::string& line) {
  std::vector<Token> tokens;
  if (auto reason = qvxhost::Tokenize(line, &tokens)) {
    if (reason->empty()) return "a line was refused without a reason";
    if (reason->find('\n') != std::string::npos) return "the reason spans lines: " + *reason;
    return std::nullopt;
  }
  for (const Token& token : tokens) {
    if (!qvx::model::CheckText(token.text).empty())
      return "a token is not UTF-8 or holds a NUL: " + qvx::model::QuotedText(token.text);
    // The checks below are for words only; a quoted text may be empty or hold blanks.
    if (token.quoted) continue;
    if (token.text.empty()) return std::string("an empty word");
    if (token.text.find_first_of(" \t\r\"#") != std::string::npos)
      return "a word holds a blank, a quote or '#': " + qvx::model::QuotedText(token.text);
  }
  const std::string again = Written(tokens);
  std::vector<Token> reread;
  if (auto reason = qvxhost::Tokenize(again, &reread))
    return "the line written again is refused (" + *reason + "): " + qvx::model::QuotedText(again);
  if (!SameTokens(tokens, reread))
    return "the line written again reads differently: " + qvx::model::QuotedText(again);
  return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckScriptLines(const std::string& bytes) {
  size_t start = 0;
  // With <= the piece after a last line feed is read too: "a\n" gives "a" and then an empty line,
  // and empty input gives one empty line.
  while (start <= bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    if (auto failure = CheckLine(bytes.substr(start, end - start)))
      return "line " + qvx::model::QuotedText(bytes.substr(start, end - start)) + ": " + *failure;
    start = end + 1;
  }
  return std::nullopt;
}

}  // namespace varnel::fuzz
