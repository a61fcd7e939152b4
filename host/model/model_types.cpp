/*
 * Checks values for a layout and converts plot types to and from their names. The yes-or-no tests
 * return a bool, while the Check functions return a reason that is empty when the value is
 * acceptable. CheckAuxItem builds on CheckText, which like QuotedText relies on the single UTF-8
 * scanner, FirstInvalidUtf8Byte. No state is kept between calls.
 */
#include "model_types.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace qvx::model {

namespace {
// Indexed by plot type minus 1, so the order must follow the QvxPlotType_ values, 3D = 1 to Polar
// = 5.
constexpr const char* kPlotTypeNames[] = {"3D", "2D", "XY", "Sketch", "Polar"};
}

bool IsValidPlotType(int plotType) {
  return plotType >= QvxPlotType_3D && plotType <= QvxPlotType_Polar;
}

bool IsValidSize(double width, double height) {
  // Infinity would pass the > 0 tests, hence isfinite.
  return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0;
}

bool IsValidPaperSize(double width, double height) {
  const auto valid = [](double side) { return side >= kMinPaperSide && side <= kMaxPaperSide; };
  return valid(width) && valid(height);  // false for NaN too
}

std::string PaperSideRule() { return "must be a number from 0.000001 to 1000000"; }

bool IsValidPosition(double x, double y) { return std::isfinite(x) && std::isfinite(y); }

bool IsValidLinkGroup(int linkGroup) { return linkGroup >= 1; }

// Returns the offset where the bad sequence starts, not that of the byte that broke it: for 61 E2
// 82 the result is 1, because E2 needs two more bytes and only one follows.
size_t FirstInvalidUtf8Byte(std::string_view text) {
  size_t i = 0, n = text.size();
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t extra;
    unsigned char low = 0x80, high = 0xbf;  // range of the first continuation byte
    if (c < 0x80) extra = 0;
    else if (c >= 0xc2 && c <= 0xdf) extra = 1;
    else if (c >= 0xe0 && c <= 0xef) {
      extra = 2;
      if (c == 0xe0) low = 0xa0;       // no overlong forms
      else if (c == 0xed) high = 0x9f;  // no surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
      extra = 3;
      if (c == 0xf0) low = 0x90;
      else if (c == 0xf4) high = 0x8f;  // nothing above U+10FFFF
    } else {
      return i;
    }
    // Keeps text[i + k] below within the text; i < n, so the subtraction cannot wrap.
    if (n - i - 1 < extra) return i;
    for (size_t k = 1; k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if (k == 1 ? (next < low || next > high) : (next & 0xc0) != 0x80) return i;
    }
    i += extra + 1;
  }
  return std::string_view::npos;
}

bool IsValidUtf8(const std::string& text) { return FirstInvalidUtf8Byte(text) == std::string_view::npos; }

std::string CheckText(const std::string& text, const char* what) {
  if (!IsValidUtf8(text)) return std::string(what) + " is not valid UTF-8";
  // NUL is valid UTF-8, so it needs its own test.
  if (text.find('\0') != std::string::npos) return std::string(what) + " contains a NUL character";
  return {};
}

std::string CheckAuxItem(const AuxItem& item) {
  if (item.name.empty()) return "empty item name";
  if (std::string reason = CheckText(item.name, "the item name"); !reason.empty()) return reason;
  if (std::string reason = CheckText(item.value, "the item text"); !reason.empty()) return reason;
  if (item.type < 0) return "negative item type";
  if (item.type != QvxAuxDataType_Text) {
    // A number item hands out its value as an integer, so it must be one.
    long long number = 0;
    const char* first = item.value.data();
    const char* last = first + item.value.size();
    auto [end, error] = std::from_chars(first, last, number);
    // from_chars stops at the first character that does not fit, so "12x" leaves end before last
    // and is refused; a number beyond long long sets error.
    if (item.value.empty() || error != std::errc() || end != last)
      return "value of a number item is not a decimal integer";
  }
  return {};
}

void SortAux(std::vector<AuxItem>& aux) {
  // The sort is not stable: items with equal names may end up in either order.
  std::ranges::sort(aux, {}, &AuxItem::name);
}

std::string QuotedText(const std::string& text) {
  static const char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else if (c >= 0x80) {
      // Copy one whole UTF-8 sequence, or escape the stray byte.
      size_t length = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
      // The length is only a guess from the first byte. A stray 0x80 gets 2 and fails the check,
      // so just that byte is escaped and scanning resumes at the next one.
      if (i + length <= text.size() && IsValidUtf8(text.substr(i, length))) {
        out.append(text, i, length);
        i += length;
        continue;
      }
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
    ++i;
  }
  return out + "\"";
}

const char* PlotTypeName(int plotType) {
  // The range check comes first because 0 or 6 would index outside the table.
  return IsValidPlotType(plotType) ? kPlotTypeNames[plotType - 1] : nullptr;
}

int PlotTypeFromName(const std::string& name) {
  // Exact, case-sensitive match; index 2, "XY", gives 3.
  for (size_t i = 0; i < std::size(kPlotTypeNames); ++i)
    if (name == kPlotTypeNames[i]) return static_cast<int>(i) + 1;
  return 0;
}

std::string PlotTypeNameList() {
  std::string names;
  for (int type = QvxPlotType_3D; type <= QvxPlotType_Polar; ++type)
    names += std::string(type == QvxPlotType_3D ? "" : type == QvxPlotType_Polar ? " or " : ", ") +
             PlotTypeName(type);
  return names;
}

}  // namespace qvx::model
