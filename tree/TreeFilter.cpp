// TreeFilter.cpp: matching names against the filter with the locale's
// case-insensitive comparison.
#include "TreeFilter.h"

#include <classlib/cstring.h>

#include <windows.h>

#include <algorithm>

namespace {

// The user's locale, case ignored as the language rules of that locale
// ignore it (LINGUISTIC_IGNORECASE), for every script.
constexpr DWORD kFindFlags = FIND_FROMSTART | LINGUISTIC_IGNORECASE;

}  // namespace

NameFilter::NameFilter(std::string_view text) : m_text(Utf8ToWide(text)) {}

bool NameFilter::Matches(std::string_view name) const {
  if (m_text.empty()) return true;
  const std::wstring wide = Utf8ToWide(name);
  const int found = ::FindNLSStringEx(LOCALE_NAME_USER_DEFAULT, kFindFlags, wide.c_str(),
                                      static_cast<int>(wide.size()), m_text.c_str(),
                                      static_cast<int>(m_text.size()), nullptr, nullptr, nullptr, 0);
  return found >= 0;
}

void NameFilter::Apply(std::vector<FrameEntry>& frames) const {
  if (m_text.empty()) return;
  std::erase_if(frames, [this](const FrameEntry& entry) { return !Matches(entry.name); });
}

std::string FilterCountText(int listed, int total) {
  return std::to_string(listed) + " of " + std::to_string(total) + (total == 1 ? " frame" : " frames");
}
