/*
 * Checks the number texts used by labels: the shortest form, a fixed number of decimals, and
 * padding with leading zeros.
 */
#include "game/ui/number_format.hpp"

#include <gtest/gtest.h>

#include <climits>

namespace text = holdline::text;

namespace {

// One value with the text expected from General, from Fixed with one decimal, and from Padded.
struct FloatCase {
  float value;
  const char* general;
  const char* oneDecimal;
  const char* padded;  // two integer digits, two decimals
};

class FloatFormats : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatFormats, MatchTheLabelShapes) {
  EXPECT_EQ(text::General(GetParam().value), GetParam().general);
  EXPECT_EQ(text::Fixed(GetParam().value, 1), GetParam().oneDecimal);
  EXPECT_EQ(text::Padded(GetParam().value, 2, 2), GetParam().padded);
}

// Padding sets a minimum width, so 123.456 keeps all three integer digits. A value that rounds to
// zero loses its sign: -0.001 gives 0.0 and 00.00.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatFormats,
    ::testing::Values(FloatCase{5.0f, "5", "5.0", "05.00"}, FloatCase{2.5f, "2.5", "2.5", "02.50"},
                      FloatCase{3.0f, "3", "3.0", "03.00"}, FloatCase{0.1f, "0.1", "0.1", "00.10"},
                      FloatCase{0.0f, "0", "0.0", "00.00"}, FloatCase{123.456f, "123.456", "123.5", "123.46"},
                      FloatCase{-3.0f, "-3", "-3.0", "-03.00"},
                      FloatCase{-0.001f, "-0.001", "0.0", "00.00"}));

TEST(IntFormat, PadsToTheDigitsWithTheSignInFront) {
  EXPECT_EQ(text::Padded(1LL, 2), "01");
  EXPECT_EQ(text::Padded(10LL, 2), "10");
  EXPECT_EQ(text::Padded(100LL, 2), "100");
  EXPECT_EQ(text::Padded(-4LL, 2), "-04");
  EXPECT_EQ(text::Padded(static_cast<long long>(INT_MAX) + 1, 2), "2147483648");
  // The smallest value has no positive counterpart in its type, so simply negating it before
  // formatting would overflow.
  EXPECT_EQ(text::Padded(LLONG_MIN, 2), "-9223372036854775808");
}

}  // namespace
