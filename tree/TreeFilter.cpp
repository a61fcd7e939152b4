// TreeFilter.cpp: matching names against the filter with the locale's
// case-insensitive comparison.
#include "TreeFilter.h"

#include <classlib/cstring.h>

#include <windows.h>

#include <algorithm>
#include <future>
#include <thread>

namespace {

// The user's locale, case ignored as the language rules of that locale
// ignore it (LINGUISTIC_IGNORECASE), for every script.
constexpr DWORD kFindFlags = FIND_FROMSTART | LINGUISTIC_IGNORECASE;

// Fewer names than this a thread are matched on the caller's thread alone.
constexpr size_t kNamesPerThread = 4096;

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
  // The locale's comparison is the cost of a filter (about 2 us a name under
  // Wine), and each name is matched on its own: a long list is shared among
  // the processor's threads, then the frames that do not match are erased in
  // order.
  std::vector<char> keep(frames.size());
  auto match = [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) keep[i] = Matches(frames[i].name) ? 1 : 0;
  };
  const size_t threads = std::clamp<size_t>(frames.size() / kNamesPerThread, 1,
                                            std::max(1u, std::thread::hardware_concurrency()));
  std::vector<std::future<void>> others;
  const size_t share = (frames.size() + threads - 1) / threads;
  for (size_t begin = share; begin < frames.size(); begin += share) {
    others.push_back(std::async(std::launch::async, match, begin, std::min(begin + share, frames.size())));
  }
  match(0, std::min(share, frames.size()));
  for (std::future<void>& other : others) other.get();  // a failure of one goes on to the caller
  size_t kept = 0;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (keep[i] == 0) continue;
    if (kept != i) frames[kept] = std::move(frames[i]);
    ++kept;
  }
  frames.resize(kept);
}

std::string FilterCountText(int listed, int total) {
  return std::to_string(listed) + " of " + std::to_string(total) + (total == 1 ? " frame" : " frames");
}
