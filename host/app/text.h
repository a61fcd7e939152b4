// text.h: the few text helpers the sandbox host needs.
//
// UTF-8 inside, UTF-16 only at the Win32 calls (converted there with the
// class library's Utf8ToWide and WideToUtf8, classlib/cstring.h); texts
// printed by scripts are quoted with \" \\ and \n escaped so that one
// printed item stays on one line.
#pragma once

#include <string>

namespace qvxhost {

// "TEXT" with \" \\ and \n escaped.
std::string Quote(const std::string& text);
// The text with only line breaks escaped (\n) and backslashes doubled: for
// listings that print a text without quotes, one item per line.
std::string OneLine(const std::string& text);

// Six decimals, as the listings print every number.
std::string Fixed6(double value);

// Menu texts compared as a user reads them: without '&' markers and without
// the accelerator part after a tab.
std::string PlainMenuText(const std::string& text);

}  // namespace qvxhost
