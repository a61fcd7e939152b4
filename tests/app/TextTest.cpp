// Numbers as the listings print them: six decimals, every digit right.
#include "text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <string>

namespace qvxhost {
namespace {

TEST(Fixed6, PrintsEveryNumberWithSixDecimals) {
  const std::pair<double, const char*> cases[] = {
      {0, "0.000000"},
      {-0.0, "0.000000"},
      {-1e-9, "0.000000"},  // rounds to zero: printed without a sign
      {0.1, "0.100000"},
      {-100, "-100.000000"},
      {2.0000005, "2.000001"},
      {1e15, "1000000000000000.000000"},
      {-1e20, "-100000000000000000000.000000"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Fixed6(value), text) << value;
}

TEST(Fixed6, PrintsTheLargestMagnitudesWhole) {
  // Once cut at 63 characters, which printed -1e308 as a number of 56 digits.
  for (double value : {-1e308, 1e308, DBL_MAX, -DBL_MAX, 1.5e200}) {
    const std::string text = Fixed6(value);
    ASSERT_GT(text.size(), 7u);
    EXPECT_EQ(text.substr(text.size() - 7), ".000000") << text;
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
  }
  EXPECT_EQ(Fixed6(-1e308).size(), 1 + 309 + 7u);
  EXPECT_EQ(Fixed6(-1e308).substr(0, 20), "-1000000000000000010");
}

}  // namespace
}  // namespace qvxhost
