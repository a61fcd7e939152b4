// CString formatting and conversion, CPtrArray, and the geometry types.
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the string, pointer array and geometry classes through their return values alone, with no
// window created. The string tests compare bytes held as UTF-8 with their wide form, so a
// conversion that loses characters shows up in either direction. The array and geometry tests
// change one object step by step, so each expectation there depends on the calls above it.
TEST(CStringTest, FormatHasNoLengthLimit) {
  const std::string longName(10000, 'n');
  CString s;
  s.Format("%s|%d|%lld", longName.c_str(), -17, 0x1234567890ABCDEFll);
  EXPECT_EQ(s.Str(), longName + "|-17|1311768467294899695");
  // The 24 is "|-17|" with 5 characters plus the 19 digits of the 64-bit number.
  EXPECT_EQ(s.GetLength(), static_cast<int>(longName.size()) + 24);
}

TEST(CStringTest, FormatKeepsNonAsciiBytes) {
  CString s;
  // The literal is split before "C" because C is a hex digit and would otherwise be read as part
  // of the \xB0 escape.
  s.Format("%s: %.1f \xC2\xB0" "C, %s", "Temp\xC3\xA9rature", 21.5, "\xE6\xB8\xA9\xE5\xBA\xA6");
  EXPECT_STREQ(s.GetString(), "Temp\xC3\xA9rature: 21.5 \xC2\xB0" "C, \xE6\xB8\xA9\xE5\xBA\xA6");
  EXPECT_EQ(WideToUtf8(s.Wide()), s.Str());
  EXPECT_EQ(s.Wide(), L"Temp\u00e9rature: 21.5 \u00b0C, \u6e29\u5ea6");
}

TEST(CStringTest, ComparisonIsByUnsignedBytes) {
  // Case is not folded: 'Z' is 0x5A and 'a' is 0x61.
  EXPECT_TRUE(CString("Zebra") < CString("apple"));
  EXPECT_TRUE(CString("apple") < CString("\xC3\xA4pfel"));  // 0xC3 sorts after ASCII
  EXPECT_TRUE(CString("abc") == "abc");
  EXPECT_TRUE(CString("abc") != "abd");
  EXPECT_EQ(CString(static_cast<const char*>(nullptr)).GetLength(), 0);
  EXPECT_EQ(CString("a") + "b" + CString("c"), "abc");
}

TEST(CStringTest, InvalidUtf8BecomesReplacementCharacters) {
  const std::wstring wide = Utf8ToWide("ok\xFF");
  EXPECT_EQ(wide.substr(0, 2), L"ok");
  EXPECT_EQ(wide.back(), L'\xFFFD');
  EXPECT_TRUE(Utf8ToWide("").empty());
}

TEST(PtrArrayTest, AddRemoveAndBounds) {
  int a = 1, b = 2, c = 3;
  CPtrArray arr;
  EXPECT_EQ(arr.Add(&a), 0);
  EXPECT_EQ(arr.Add(&b), 1);
  EXPECT_EQ(arr.Add(&c), 2);
  EXPECT_EQ(arr.GetSize(), 3);
  // Removing index 1 moves c down from 2 to 1, which leaves index 2 out of range below.
  arr.RemoveAt(1);
  EXPECT_EQ(arr[1], &c);
  EXPECT_EQ(arr.GetAt(0), &a);
  EXPECT_THROW(arr.GetAt(2), std::out_of_range);
  EXPECT_THROW(arr.RemoveAt(-1), std::out_of_range);
  arr.RemoveAll();
  EXPECT_EQ(arr.GetSize(), 0);
}

TEST(GeometryTest, RectPointAndSize) {
  CRect r(10, 20, 110, 70);
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 50);
  EXPECT_EQ(r.TopLeft(), CPoint(10, 20));
  r.OffsetRect(CPoint(-10, 5));
  EXPECT_EQ(r, CRect(0, 25, 100, 75));
  EXPECT_EQ(CPoint(3, 4) - CPoint(1, 1), CPoint(2, 3));
  EXPECT_EQ(CPoint(3, 4) + CSize(1, 1), CPoint(4, 5));
  // Packed positions keep their sign, as GetMessagePos and mouse messages need.
  EXPECT_EQ(CPoint(static_cast<LPARAM>(MAKELPARAM(static_cast<WORD>(-3), static_cast<WORD>(-1)))), CPoint(-3, -1));
}

}  // namespace
