#include "QXAuxData.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <string>
#include <system_error>

namespace {

// Compares as the C runtime's _stricmp does, byte by byte after lowering ASCII
// letters; that function is not available in the native build.
bool EqualsIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = std::tolower(static_cast<unsigned char>(*a));
    const int cb = std::tolower(static_cast<unsigned char>(*b));
    if (ca != cb) return false;
    if (ca == 0) return true;
  }
}

bool ReadsAsFalse(const char* text) {
  for (const char* no : {"FALSE", "NO", "OFF", "0"}) {
    if (EqualsIgnoringCase(text, no)) return true;
  }
  return false;
}

// The whole text as one finite decimal number ("1.500000", "-100", "2e3"),
// read the same whatever locale the process has set: no blanks, no sign "+",
// nothing after the number, no "inf" or "nan".
bool ParseNumber(const char* text, double& value) {
  const char* end = text + std::char_traits<char>::length(text);
  double parsed = 0;
  const auto [stop, error] = std::from_chars(text, end, parsed, std::chars_format::general);
  if (error != std::errc() || stop != end || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

}  // namespace

bool CQXAuxData::SetString(const char* name, const char* text) {
  if (m_ref == nullptr) return false;
  return QvxUtilAuxDataSetStrItem(m_ref, name, text, true);
}

std::string CQXAuxData::NumberText(double value) {
  // The shape of "%f" (six decimals), with a point whatever locale the
  // process has set. Room for the longest: -DBL_MAX has 309 digits before it.
  char text[400];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
  if (error != std::errc()) return std::string();
  return std::string(text, end);
}

std::optional<double> CQXAuxData::NumberAsStored(double value) {
  double stored = 0;
  if (!ParseNumber(NumberText(value).c_str(), stored)) return std::nullopt;
  return stored;
}

bool CQXAuxData::SetDouble(const char* name, double value) {
  const std::string text = NumberText(value);
  if (text.empty()) return false;
  return SetString(name, text.c_str());
}

bool CQXAuxData::SetBool(const char* name, bool value) {
  return SetString(name, value ? "TRUE" : "FALSE");
}

bool CQXAuxData::GetString(const char* name, HostString& text) const {
  if (m_ref == nullptr) return false;
  QvxArbParam value = 0;
  int type = -1;
  bool retain = false;
  if (!QvxUtilAuxDataGetItemByName(m_ref, name, &value, &type, &retain)) return false;
  // Items of other types carry a number, not a string: nothing to release.
  if (type != QvxAuxDataType_Text) return false;
  text.Reset(reinterpret_cast<char*>(value));
  return true;
}

bool CQXAuxData::GetDouble(const char* name, double& value) const {
  HostString text;
  if (!GetString(name, text)) return false;
  return ParseNumber(text.CStr(), value);
}

bool CQXAuxData::GetBool(const char* name, bool& value) const {
  HostString text;
  if (!GetString(name, text)) return false;
  value = !ReadsAsFalse(text.CStr());
  return true;
}
