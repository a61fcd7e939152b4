// FontLooks.h: whether two font handles are of fonts that look alike.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <cwchar>

// Every field of the two fonts' LOGFONT the same, the face names the same up
// to their ends; false when either is no font.
inline bool SameFont(HFONT first, HFONT second) {
  LOGFONTW a{};
  LOGFONTW b{};
  if (::GetObjectW(first, sizeof a, &a) != sizeof a || ::GetObjectW(second, sizeof b, &b) != sizeof b) {
    return false;
  }
  return std::memcmp(&a, &b, offsetof(LOGFONTW, lfFaceName)) == 0 &&
         std::wcsncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}
