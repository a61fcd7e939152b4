/*
 * Splits one script line into words and quoted texts in a single scan from left to right. Each
 * token remembers whether it was quoted, which lets the commands tell a keyword from a text of the
 * same letters. On an error the tokens read so far stay in the vector, so callers must look at the
 * result first.
 */
#include "script_lexer.h"

#include <model_types.h>

namespace qvxhost {

std::optional<std::string> Tokenize(const std::string& line, std::vector<Token>* tokens) {
  tokens->clear();
  size_t i = 0;
  const size_t n = line.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (i < n) {
    if (blank(line[i])) {
      ++i;
      continue;
    }
    if (line[i] == '#') break;
    Token t;
    if (line[i] == '"') {
      t.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash as the last character leaves the text unclosed, which is reported below.
          if (i >= n) break;
          const char e = line[i++];
          if (e != '"' && e != '\\')
            return std::string("unknown escape \\") + e + " in a text (only \\\" and \\\\ are known)";
          t.text += e;
          continue;
        }
        t.text += c;
      }
      if (!closed) return std::string("a text is not closed with \"");
      if (i < n && !blank(line[i]) && line[i] != '#')
        return std::string("a text must be followed by a blank");
    } else {
      // A # ends a word even without a blank before it: idle#now gives the word idle.
      while (i < n && !blank(line[i]) && line[i] != '#') {
        if (line[i] == '"') return "a quote inside the word \"" + t.text + "\"";
        t.text += line[i++];
      }
    }
    // Whatever a script names reaches the host as it is written; text the
    // host could not keep (or save) is refused here, where it enters.
    if (std::string reason = qvx::model::CheckText(t.text, t.quoted ? "a text" : "a word"); !reason.empty())
      return reason;
    tokens->push_back(std::move(t));
  }
  return std::nullopt;
}

}  // namespace qvxhost
