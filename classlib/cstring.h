// cstring.h: CString, UTF-8 text, and the UTF-8 <-> UTF-16 helpers used at the
// Win32 boundary.
//
// All text in the add-on is UTF-8; classlib converts at each Win32 call. Bytes
// that are not valid UTF-8 become U+FFFD on the way out rather than failing.
#pragma once

#include "classlib_api.h"

#include <string>
#include <string_view>

// UTF-8 -> UTF-16 and back. Invalid sequences become U+FFFD.
CLASSLIB_API std::wstring Utf8ToWide(std::string_view text);
CLASSLIB_API std::string WideToUtf8(std::wstring_view text);

class CLASSLIB_API CString {
 public:
  CString() = default;
  CString(const char* text) : str_(text ? text : "") {}
  CString(std::string text) : str_(std::move(text)) {}
  CString(std::string_view text) : str_(text) {}
  explicit CString(const wchar_t* text) : str_(text ? WideToUtf8(text) : std::string()) {}

  // printf-style formatting into this string (vsnprintf, sized to fit: no
  // length limit). A format error leaves the string empty.
  void Format(const char* format, ...) __attribute__((format(gnu_printf, 2, 3)));

  const char* GetString() const noexcept { return str_.c_str(); }
  operator const char*() const noexcept { return str_.c_str(); }
  const std::string& Str() const noexcept { return str_; }
  std::wstring Wide() const { return Utf8ToWide(str_); }
  int GetLength() const noexcept { return static_cast<int>(str_.size()); }  // in bytes
  bool IsEmpty() const noexcept { return str_.empty(); }
  void Empty() noexcept { str_.clear(); }

  // Byte-wise comparison as unsigned characters: <0, 0, >0.
  int Compare(const char* other) const noexcept;

  CString& operator=(const char* text) { str_ = text ? text : ""; return *this; }
  CString& operator+=(const CString& o) { str_ += o.str_; return *this; }
  CString& operator+=(const char* text) { if (text) str_ += text; return *this; }
  CString& operator+=(char c) { str_ += c; return *this; }

  friend CString operator+(const CString& a, const CString& b) { return CString(a.str_ + b.str_); }
  friend CString operator+(const CString& a, const char* b) { CString r(a); r += b; return r; }
  friend CString operator+(const char* a, const CString& b) { CString r(a); r += b; return r; }
  friend bool operator==(const CString& a, const CString& b) noexcept { return a.str_ == b.str_; }
  friend bool operator==(const CString& a, const char* b) noexcept { return a.Compare(b) == 0; }
  friend bool operator!=(const CString& a, const CString& b) noexcept { return !(a == b); }
  friend bool operator!=(const CString& a, const char* b) noexcept { return !(a == b); }
  friend bool operator<(const CString& a, const CString& b) noexcept { return a.Compare(b) < 0; }

 private:
  std::string str_;
};
