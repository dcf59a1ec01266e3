// The numeric utilities: remapping, colours, angle folding, curve sampling and number text.
#include "game/util/utility_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/util/float_text.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::Color;
using engine::Vec3;

// Compares the numeric utilities with results worked out by hand, including the inputs at which
// they divide by zero. Colours, remapping, angle folding and single curve points are plain calls
// on values; the curve lists need an engine because their end point can be a transform. The last
// tests cover the text side: suffixes for large numbers and the shortest text that reads back as
// the same float.
void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(UtilityMath, CombineColorsIsTheMeanOfEveryChannel) {
  // Each channel adds up to 2 over the four colours, giving a mean of 0.5, alpha included.
  const std::vector<Color> colors{{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0.5f}, {1, 1, 1, 0.5f}};
  const Color mean = Utility::CombineColors(colors);
  EXPECT_FLOAT_EQ(mean.r, 0.5f);
  EXPECT_FLOAT_EQ(mean.g, 0.5f);
  EXPECT_FLOAT_EQ(mean.b, 0.5f);
  EXPECT_FLOAT_EQ(mean.a, 0.5f);
  // An empty list divides 0 by 0 in each channel, so callers get NaN rather than black.
  const Color none = Utility::CombineColors({});
  EXPECT_TRUE(std::isnan(none.r) && std::isnan(none.g) && std::isnan(none.b) && std::isnan(none.a));
}

TEST(UtilityMath, RemapIsUnclampedAndAnEmptyRangeDividesByZero) {
  EXPECT_FLOAT_EQ(Utility::Remap(5, {0, 10}, {100, 200}), 150);
  // 20 lies twice as far along as the input range goes, and the result follows it to 300.
  EXPECT_FLOAT_EQ(Utility::Remap(20, {0, 10}, {100, 200}), 300);
  // The output range may run backwards: 1 + 0.2 * (-1 - 1) = 0.6.
  EXPECT_FLOAT_EQ(Utility::Remap(2, {0, 10}, {1, -1}), 0.6f);
  EXPECT_FALSE(std::isfinite(Utility::Remap(3, {1, 1}, {0, 1})));
}

TEST(UtilityMath, HdrColourScalesByPowersOfTwoWithOpaqueAlpha) {
  // Two steps multiply by 2 * 2 = 4, so 0.25 becomes 1 and 0.5 becomes 2, above the usual limit of
  // 1. The alpha of 0.3 that is passed in is ignored.
  const Color c = Utility::ConvertHDRColor(2, {0.25f, 0.5f, 0.1f, 0.3f});
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_FLOAT_EQ(c.g, 2.0f);
  EXPECT_FLOAT_EQ(c.b, 0.4f);
  EXPECT_EQ(c.a, 1.0f);
  EXPECT_FLOAT_EQ(Utility::ConvertHDRColor(-1, {1, 1, 1, 0}).g, 0.5f);
}

TEST(UtilityMath, ConvertAngleFoldsOnlyAbove180) {
  struct Case {
    float in, out;
  };
  // One full turn is taken off once, and only above 180: 270 becomes -90, but 720 stops at 360.
  // Exactly 180 stays, and -270 is not folded upwards.
  for (const Case& c :
       {Case{180, 180}, Case{270, -90}, Case{181, -179}, Case{-270, -270}, Case{720, 360}, Case{0, 0}})
    EXPECT_FLOAT_EQ(Utility::ConvertAngle(c.in), c.out) << c.in;
}

TEST(UtilityMath, PointCurvesFollowTheirFormulas) {
  const Vec3 s{0, 0, 0}, m{1, 2, 0}, m2{3, 2, 0}, e{4, 0, 0};
  ExpectNear(Utility::CalculateLinearCurve(1.5f, s, e), {6, 0, 0});  // not clamped
  // The weights at 0.5 are 1/4, 1/2 and 1/4, so x = 0.5 * 1 + 0.25 * 4 = 1.5 and y = 0.5 * 2 = 1.
  ExpectNear(Utility::CalculateBazierCurve(0.5f, s, m, e), {1.5f, 1, 0});
  ExpectNear(Utility::CalculateBazierCurve(0, s, m, e), s);
  ExpectNear(Utility::CalculateBazierCurve(1, s, m, e), e);
  // The weights are 1/8, 3/8, 3/8 and 1/8, so x = (3 * 1 + 3 * 3 + 4) / 8 = 2 and y = (3 * 2 + 3 *
  // 2) / 8 = 1.5.
  ExpectNear(Utility::CalculateCubicCurve(0.5f, s, m, m2, e), {2, 1.5f, 0});
  ExpectNear(Utility::CalculateCubicCurve(1, s, m, m2, e), e);
}

class UtilityCurveListTest : public holdline::testing::EngineTest {};

TEST_F(UtilityCurveListTest, ListsHoldBothEndsAndControlPointsSitAtWorldXZero) {
  auto* end = Make("End");
  end->transform().SetPosition({10, 2, 8});
  const Vec3 start{4, 0, 0};

  const auto line = Utility::CalculateLinearCurve(start, end->transform(), 4);
  // The count is the number of segments, so four give five points with both ends included.
  ASSERT_EQ(line.size(), 5u);
  ExpectNear(line.front(), start);
  ExpectNear(line[2], {7, 1, 4});
  ExpectNear(line.back(), {10, 2, 8});
  // The overload that takes a point must match the one that takes a transform exactly, not just
  // nearly.
  EXPECT_EQ(Utility::CalculateLinearCurve(start, Vec3{10, 2, 8}, 4), line);

  // Two segments give three points; the last argument, 3, lifts the control point above the end's
  // y.
  const auto arc = Utility::CalculateBeziarCurve(start, end->transform(), 2, 3);
  ASSERT_EQ(arc.size(), 3u);
  // Control point (0, 2 + 3, (0 + 8) / 2): the middle is 0.25 s + 0.5 c + 0.25 e.
  ExpectNear(arc[1], {0.25f * 4 + 0.25f * 10, 0.5f * 5 + 0.25f * 2, 0.5f * 4 + 0.25f * 8});

  const auto cubic = Utility::CalculateCubicBeziarCurve(start, end->transform(), 2, 3);
  ASSERT_EQ(cubic.size(), 3u);
  // Controls (0, 5, 0) and (0, 5, 8); at t = 0.5 the weights are 1/8, 3/8, 3/8, 1/8.
  ExpectNear(cubic[1], {0.125f * 4 + 0.125f * 10, 0.75f * 5 + 0.125f * 2, 0.375f * 8 + 0.125f * 8});
  ExpectNear(cubic.back(), {10, 2, 8});
}

TEST_F(UtilityCurveListTest, CountsOfZeroAndBelow) {
  auto* end = Make("End");
  // From -1 down there is no point to produce, so the list is empty.
  EXPECT_TRUE(Utility::CalculateLinearCurve(Vec3{0, 0, 0}, end->transform(), -1).empty());
  EXPECT_TRUE(Utility::CalculateBeziarCurve(Vec3{0, 0, 0}, end->transform(), -3, 1).empty());
  // A count of 0 still gives one point, whose position along the line is undefined, so callers
  // need a count of at least 1.
  const auto one = Utility::CalculateLinearCurve(Vec3{1, 1, 1}, Vec3{2, 2, 2}, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(std::isnan(one[0].x)) << "t = 0 / 0";
}

TEST(UtilityMath, AbbreviateNumberUsesTheLargestSuffixReached) {
  struct Case {
    float number;
    const char* text;
  };
  // The threshold is tested before any rounding, so 999999 stays 999.999K and does not become 1M,
  // while exactly 1000 already counts as 1K. Negative numbers choose the suffix by magnitude.
  for (const Case& c : {Case{1500, "1.5K"}, Case{2000000, "2M"}, Case{999, "999"}, Case{-2500, "-2.5K"},
                        Case{1000000000, "1B"}, Case{999.9f, "999.9"}, Case{1000, "1K"}, Case{1234, "1.234K"},
                        Case{999999, "999.999K"}, Case{-1000000, "-1M"}, Case{0, "0"}, Case{0.5f, "0.5"},
                        Case{2500000000.0f, "2.5B"}})
    EXPECT_EQ(Utility::AbbreviateNumber(c.number), c.text) << c.number;
}

TEST(UtilityMath, AbbreviationsAreSortedByKey) {
  const auto& table = Utility::abbrevations();
  // Checked first, because reading the first and last entry of an empty table would be undefined.
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table.begin()->second, "K");
  EXPECT_EQ(table.rbegin()->second, "B");
}

TEST(FloatText, ShortestTextReadsBackExactly) {
  struct Case {
    float value;
    const char* text;
  };
  // Plain or exponent form is chosen by length: 1e9 needs ten digits but only five characters as
  // 1e+09. At equal length, as with 0.001 and 1e-03, the plain form wins. Negative zero keeps its
  // sign.
  for (const Case& c :
       {Case{1.5f, "1.5"}, Case{100, "100"}, Case{0.1f, "0.1"}, Case{1e9f, "1e+09"}, Case{123456, "123456"},
        Case{1e-4f, "1e-04"}, Case{0.001f, "0.001"}, Case{-0.0f, "-0"}, Case{16777216.0f, "16777216"},
        Case{3.4028235e38f, "3.4028235e+38"}})
    EXPECT_EQ(holdline::ShortestText(c.value), c.text) << c.value;
  // Exact equality is intended: the text must restore the same float, even for values such as 1/3
  // that have no finite decimal form.
  for (float v : {0.3f, 1.0f / 3.0f, 2.7182817f, 12345.678f, 7e-20f})
    EXPECT_EQ(std::strtof(holdline::ShortestText(v).c_str(), nullptr), v);
  EXPECT_EQ(holdline::ShortestText(NAN), "nan");
  EXPECT_EQ(holdline::ShortestText(-INFINITY), "-inf");
}

}  // namespace
