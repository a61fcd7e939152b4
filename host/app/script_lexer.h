// script_lexer.h: the words of one script line.
//
// Words are separated by blanks; a text argument is in double quotes with \"
// and \\ as its only escapes; # starts a comment outside quotes. A word or
// text that is not valid UTF-8, or holds a NUL character, is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvxhost {

struct Token {
  std::string text;
  bool quoted = false;
};

// The tokens of the line, or the reason the line cannot be read.
std::optional<std::string> Tokenize(const std::string& line, std::vector<Token>* tokens);

}  // namespace qvxhost
