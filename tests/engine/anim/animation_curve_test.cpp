/*
 * Checks how a curve turns its keys into a value at a given time: the factory shapes, cubic
 * Hermite segments, steps and the clamped ends. Most tests build a curve and hand time and value
 * pairs to one helper, which compares them within a small tolerance. The last tests cover the key
 * list itself, which stays sorted by time with one key per time, and curves with too few keys to
 * form a segment.
 */
#include "engine/anim/animation_curve.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using engine::AnimationCurve;

struct CurvePoint {
  float t;
  float expected;
};

void ExpectPoints(const AnimationCurve& curve, std::initializer_list<CurvePoint> points) {
  for (const auto& p : points) EXPECT_NEAR(curve.Evaluate(p.t), p.expected, 1e-5f) << "at t = " << p.t;
}

TEST(AnimationCurveTest, LinearPassesItsKeysAndInterpolatesStraight) {
  // The slope is (6 - 2) / (3 - 1) = 2, so t = 1.5 gives 2 + 0.5 * 2 = 3.
  ExpectPoints(AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f),
               {{1.0f, 2.0f}, {3.0f, 6.0f}, {2.0f, 4.0f}, {1.5f, 3.0f}, {2.75f, 5.5f}});
}

TEST(AnimationCurveTest, EaseInOutIsFlatAtBothEnds) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // With flat ends the curve is 3t² - 2t³, so t = 0.25 gives 0.1875 - 0.03125 = 0.15625.
  ExpectPoints(ease, {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}});
  const float h = 1e-3f;
  // A difference quotient stands in for the slope. Near a flat end it is about 3h = 0.003, inside
  // the 0.01 allowed.
  EXPECT_NEAR((ease.Evaluate(h) - ease.Evaluate(0.0f)) / h, 0.0f, 1e-2f);
  EXPECT_NEAR((ease.Evaluate(1.0f) - ease.Evaluate(1.0f - h)) / h, 0.0f, 1e-2f);
}

TEST(AnimationCurveTest, HoldsTheEndValuesOutsideTheKeys) {
  // A key lists time, value, incoming tangent and outgoing tangent. The steep tangents at the ends
  // must not carry the curve on beyond its keys.
  const AnimationCurve hop({{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.25f, -4.0f, 0.0f}});
  ExpectPoints(hop, {{-5.0f, 0.0f}, {-0.001f, 0.0f}, {1.001f, 0.25f}, {100.0f, 0.25f}});
  ExpectPoints(AnimationCurve::Constant(0.0f, 2.0f, 7.0f), {{-1.0f, 7.0f}, {1.0f, 7.0f}, {3.0f, 7.0f}});
}

TEST(AnimationCurveTest, HermiteUsesBothTangentsOfASegment) {
  // s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125; segment of length 2.
  const AnimationCurve c({{0.0f, 1.0f, 0.0f, 2.0f}, {2.0f, 3.0f, -1.0f, 0.0f}});
  EXPECT_NEAR(c.Evaluate(1.0f), 2.75f, 1e-5f);  // 0.5 + 0.125 * 2 * 2 + 1.5 - 0.125 * 2 * -1
  // A three-key hop peaks at its middle key.
  const AnimationCurve hop({{0.0f, 0.0f, 0.0f, 4.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -4.0f, 0.0f}});
  ExpectPoints(hop, {{0.5f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}});
  // Both halves give 0.75: 0.5 from the middle key plus 0.125 * 0.5 * 4 from the outer key's
  // tangent.
  EXPECT_NEAR(hop.Evaluate(0.25f), hop.Evaluate(0.75f), 1e-5f);
  EXPECT_GT(hop.Evaluate(0.25f), 0.5f);
}

TEST(AnimationCurveTest, InfiniteTangentMakesAStep) {
  const float inf = std::numeric_limits<float>::infinity();
  // An infinite outgoing tangent holds the left key's value right up to the next key's time.
  const AnimationCurve step({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, 0.0f, 0.0f}});
  ExpectPoints(step, {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.999f, 1.0f}, {1.0f, 5.0f}});
}

TEST(AnimationCurveTest, KeysAreSortedAndSameTimeReplaces) {
  // Of the two keys at time 1 the later one in the list wins, so 20 remains.
  AnimationCurve c({{1.0f, 10.0f}, {0.0f, 0.0f}, {1.0f, 20.0f}});
  ASSERT_EQ(c.length(), 2);
  EXPECT_EQ(c[0].time, 0.0f);
  EXPECT_EQ(c[1].value, 20.0f);
  EXPECT_EQ(c.AddKey(0.5f, 3.0f), 1);
  EXPECT_EQ(c.Evaluate(0.5f), 3.0f);
  c.RemoveKey(1);
  // An index past the end is ignored, so only the first removal shortens the curve.
  c.RemoveKey(7);
  EXPECT_EQ(c.length(), 2);
}

TEST(AnimationCurveTest, EmptyAndSingleKeyCurves) {
  EXPECT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
  const AnimationCurve one({{2.0f, 4.0f, 1.0f, 1.0f}});
  ExpectPoints(one, {{0.0f, 4.0f}, {2.0f, 4.0f}, {9.0f, 4.0f}});
  // NaN compares false with every time, so a key search must still end on the only key.
  EXPECT_EQ(one.Evaluate(std::nanf("")), 4.0f);
}

}  // namespace
