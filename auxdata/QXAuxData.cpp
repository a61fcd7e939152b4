#include "QXAuxData.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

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

}  // namespace

bool CQXAuxData::SetString(const char* name, const char* text) {
  if (m_ref == nullptr) return false;
  return QvxUtilAuxDataSetStrItem(m_ref, name, text, true);
}

std::string CQXAuxData::NumberText(double value) {
  // "%f" of a large number runs to hundreds of digits: size the text first.
  const int length = std::snprintf(nullptr, 0, "%f", value);
  if (length < 0) return std::string();
  std::string text(static_cast<size_t>(length), '\0');
  std::snprintf(text.data(), text.size() + 1, "%f", value);
  return text;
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
  value = std::atof(text.CStr());
  return true;
}

bool CQXAuxData::GetBool(const char* name, bool& value) const {
  HostString text;
  if (!GetString(name, text)) return false;
  value = !ReadsAsFalse(text.CStr());
  return true;
}
