#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/number_text.h"

namespace number_text_test {

struct NumberCase {
  double value;
  Text text;
};

TEST(NumberText, WritesTheRuntimesExamples) {
  const NumberCase cases[] = {
      {2.5e19, "2.5e+019"},
      {-1.5e-5, "-1.5e-005"},
      {1e13, "1e+013"},
      {123.25, "123.25"},
      {1.0 / 3.0, "0.3333333333333"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(to_text(c.value), c.text) << c.text;
}

TEST(NumberText, RoundsCarriesAndPicksTheFormAtTheBoundaries) {
  const NumberCase cases[] = {
      {0.0, "0"},
      {9999999999999.4, "9999999999999"},     // the largest plain form
      {9999999999999.5, "1e+013"},            // a carry out of the first digit raises the exponent
      {9.9999999999995e-5, "0.0001"},         // ... and may bring the value into the plain form
      {-9.99999999999951e-5, "-0.0001"},
      {0.0001, "0.0001"},                     // the smallest plain exponent
      {0.00001, "1e-005"},
      {1234567890123.0, "1234567890123"},
      {12345678901234.0, "1.234567890123e+013"},
      {0.1, "0.1"},
      {1e301, "1e+301"},
      {5e-324, "4.940656458412e-324"},       // the smallest double still has three digits
      {9223372036854775808.0, "9.223372036855e+018"},
      {-9223372036854775808.0, "-9.223372036855e+018"},
      // A tie rounds up, where "%.13g" would round to even.
      {27993562364505.0, "2.799356236451e+013"},
      // Rounded to 17 digits first: ...5234999... becomes ...5235000, which then rounds up,
      // though the value itself lies below the half.
      {0.0014467724715235, "0.001446772471524"},
      {434006852.94825, "434006852.9483"},
  };
  for (const NumberCase& c : cases) EXPECT_EQ(to_text(c.value), c.text) << c.text;
}

TEST(NumberText, KeepsTheSignOfNegativeZero) { EXPECT_EQ(to_text(-0.0), "-0"); }

}  // namespace
