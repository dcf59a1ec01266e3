/*
 * Checks that a spline passes through its control points and is measured by arc length. Tests
 * build a Spline from a list of points, ask it for samples by percent or by distance, and compare
 * these with shapes whose length and direction are known, such as straight lines and half circles.
 * Projection is checked the other way round, from a point in space back to a percent. The last
 * test covers the optional search hint, which a distance query both reads and rewrites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/spline/spline.hpp"

using namespace engine;

namespace {

// Spreads the points evenly by angle in the XZ plane around the origin, from (radius, 0, 0) over
// the +z side to (-radius, 0, 0). Nine points sit 22.5 degrees apart. Needs at least two points,
// because one would divide zero by zero.
std::vector<Vec3> HalfCircle(float radius, int points) {
  std::vector<Vec3> out;
  for (int i = 0; i < points; ++i) {
    const float a = kPi * static_cast<float>(i) / static_cast<float>(points - 1);
    out.push_back({radius * std::cos(a), 0.0f, radius * std::sin(a)});
  }
  return out;
}

struct PointSet {
  // Becomes the end of the test's name, so gtest needs it unique and made of letters, digits or
  // underscores.
  const char* name;
  std::vector<Vec3> points;
};

class SplineThroughPoints : public ::testing::TestWithParam<PointSet> {};

TEST_P(SplineThroughPoints, PassesThroughEveryControlPointInOrder) {
  const Spline s(GetParam().points);
  // Below zero, so that point 0 at percent 0 passes the strict comparison.
  double previous = -1.0;
  for (int i = 0; i < s.pointCount(); ++i) {
    const double p = s.PointPercent(i);
    EXPECT_GT(p, previous) << "point " << i;
    previous = p;
    const Vec3 at = s.Evaluate(p).position;
    EXPECT_NEAR(Distance(at, GetParam().points[static_cast<std::size_t>(i)]), 0.0f, 1e-3f) << "point " << i;
  }
  EXPECT_DOUBLE_EQ(s.PointPercent(0), 0.0);
  EXPECT_DOUBLE_EQ(s.PointPercent(s.pointCount() - 1), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SplineThroughPoints,
    ::testing::Values(PointSet{"zigzag", {{0, 0, 0}, {4, 0, 3}, {8, 0, -3}, {12, 0, 3}, {16, 0, 0}}},
                      PointSet{"uneven", {{0, 0, 0}, {0.2f, 0, 0}, {10, 0, 0.5f}, {10.5f, 2, 9}}},
                      PointSet{"climb", {{0, 0, 0}, {0, 5, 5}, {0, 10, 5}, {3, 12, 8}}},
                      PointSet{"circle", HalfCircle(10.0f, 9)}),
    [](const auto& info) { return std::string(info.param.name); });

// By distance, percent 0.55 is x = 5.5, inside the seven-unit gap between 2 and 9. Sharing the
// percent out evenly over the four gaps would land 2.2 gaps along, near x = 3.4.
TEST(Spline, PercentIsAFractionOfTheArcEvenWithUnevenPoints) {
  // Collinear points spaced unevenly: a percent must still be the same fraction of the distance.
  const Spline s({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {9, 0, 0}, {10, 0, 0}});
  EXPECT_NEAR(s.length(), 10.0, 1e-4);
  for (double p : {0.0, 0.15, 0.3, 0.55, 0.8, 1.0}) {
    const SplineSample at = s.Evaluate(p);
    EXPECT_NEAR(at.position.x, 10.0 * p, 1e-4) << p;
    EXPECT_NEAR(at.position.z, 0.0f, 1e-5f);
    EXPECT_NEAR(at.distance, 10.0 * p, 1e-5);
  }
  EXPECT_NEAR(s.EvaluateAtDistance(4.5).position.x, 4.5f, 1e-4f);
}

// Thirteen points are 15 degrees apart and most of the 21 samples fall between them, so this
// checks the bulge of the curve and not only its control points. The length may be off by one
// percent of 31.4.
TEST(Spline, HalfCircleHasTheLengthAndRadiusOfOne) {
  const float r = 10.0f;
  const Spline s(HalfCircle(r, 13));
  EXPECT_NEAR(s.length(), kPi * r, 0.01 * kPi * r);
  for (int i = 0; i <= 20; ++i) {
    const Vec3 p = s.Evaluate(i / 20.0).position;
    EXPECT_NEAR(Magnitude(p), r, 0.05f) << i;
  }
}

TEST(Spline, TangentAndRotationFollowTheCurve) {
  const Spline s({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  const SplineSample mid = s.Evaluate(0.5);
  EXPECT_NEAR(Distance(mid.forward, vec3::right), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(mid.rotation * vec3::forward, vec3::right), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(mid.rotation * vec3::up, vec3::up), 0.0f, 1e-4f);

  // A ramp pitches the rotation up with it.
  const Spline ramp({{0, 0, 0}, {0, 5, 5}, {0, 10, 10}});
  const Vec3 f = ramp.Evaluate(0.5).rotation * vec3::forward;
  EXPECT_NEAR(Distance(f, Normalized(Vec3(0, 1, 1))), 0.0f, 1e-3f);
}

TEST(Spline, ProjectFindsTheNearestPercentAndClampsAtTheEnds) {
  const Spline s(HalfCircle(10.0f, 9));
  for (double p : {0.1, 0.37, 0.5, 0.9}) {
    const SplineSample at = s.Evaluate(p);
    // A point a little outside the curve, straight out from the centre.
    const Vec3 off = at.position * 1.1f + Vec3(0, 0.5f, 0);
    // Moving straight out and up leaves the nearest point where it was, so Project must undo
    // Evaluate. The tolerance of 0.002 is about 0.06 units of the arc.
    EXPECT_NEAR(s.Project(off), p, 2e-3) << p;
  }
  // The arc bulges towards +z, so from z = -30 the nearest point is the end on the same side: x =
  // 10 gives percent 0 and x = -10 gives 1.
  EXPECT_NEAR(s.Project({20, 0, -30}), 0.0, 1e-9);
  EXPECT_NEAR(s.Project({-20, 0, -30}), 1.0, 1e-9);
}

TEST(Spline, ProjectFindsTheNearestPointOfAWindingTrackThatCrossesItself) {
  // A long track that winds back over itself, and points scattered over it and beside it: the
  // projected point is as near as the nearest of dense samples along the whole track.
  std::vector<Vec3> points;
  for (int i = 0; i < 60; ++i) {
    const float a = static_cast<float>(i) * 0.35f;
    points.push_back({40.0f * std::sin(a), 2.0f * std::sin(a * 3.0f), 6.0f * static_cast<float>(i) * 0.2f +
                                                                         30.0f * std::sin(a * 0.5f)});
  }
  const Spline s(points);
  std::vector<Vec3> samples;
  for (double d = 0.0; d <= s.length(); d += 0.05) samples.push_back(s.EvaluateAtDistance(d).position);
  std::uint32_t seed = 7;
  auto next = [&seed] {
    // Unsigned arithmetic wraps, and the fixed seed gives the same points on every run. The top 24
    // bits divided by 2^24 fit a float exactly and lie from 0 up to but not including 1.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int k = 0; k < 200; ++k) {
    const Vec3 p{-50.0f + 100.0f * next(), -5.0f + 10.0f * next(), -40.0f + 120.0f * next()};
    float nearest = 1e30f;
    for (const Vec3& q : samples) nearest = std::min(nearest, Distance(p, q));
    const float found = Distance(p, s.Evaluate(s.Project(p)).position);
    // One-sided, because the projection may be nearer than the samples, which are 0.05 apart along
    // the track.
    EXPECT_LE(found, nearest + 0.01f) << "point " << k;
  }
}

TEST(Spline, EvaluationClampsOutsideZeroToOne) {
  const Spline s({{0, 0, 0}, {10, 0, 0}});
  EXPECT_NEAR(Distance(s.Evaluate(-0.5).position, Vec3(0, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(s.Evaluate(7.0).position, Vec3(10, 0, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(Distance(s.EvaluateAtDistance(100.0).position, Vec3(10, 0, 0)), 0.0f, 1e-5f);
  EXPECT_DOUBLE_EQ(s.DistanceToPercent(-3.0), 0.0);
}

TEST(Spline, DegenerateInputsGiveSafeFiniteSamples) {
  const Spline empty;
  EXPECT_EQ(empty.length(), 0.0);
  EXPECT_EQ(empty.Evaluate(0.5).position, vec3::zero);

  const Spline one({{3, 4, 5}});
  EXPECT_EQ(one.Evaluate(0.7).position, Vec3(3, 4, 5));
  EXPECT_EQ(one.Project({0, 0, 0}), 0.0);

  // A repeated point and a vertical stretch: no NaN anywhere.
  const Spline odd({{0, 0, 0}, {0, 0, 0}, {0, 5, 0}, {0, 5, 0}});
  // The repeated points have no direction between them, and the vertical stretch is parallel to
  // up; normalising or building a rotation from either can divide by zero. Only the middle stretch
  // adds length, 5 in all.
  for (int i = 0; i <= 10; ++i) {
    const SplineSample at = odd.Evaluate(i / 10.0);
    EXPECT_FALSE(std::isnan(at.position.y) || std::isnan(at.forward.x) || std::isnan(at.rotation.w)) << i;
  }
  EXPECT_NEAR(odd.length(), 5.0, 1e-3);
}

// A hint only says where to start looking: from any hint, stale or past the end, a sample is the
// one found without it, and the hint then points where that sample fell.
TEST(SplineHint, AnyHintGivesTheSampleASearchFromNothingGives) {
  const Spline s(HalfCircle(40.0f, 9));
  const double length = s.length();
  const std::uint32_t hints[] = {0u, 1u, 7u, 150u, 600u, 100000u};
  for (const double d : {0.0, 0.05, 3.3, length * 0.25, length * 0.5, length * 0.999, length, length + 5.0}) {
    const SplineSample expected = s.EvaluateAtDistance(d);
    for (const std::uint32_t start : hints) {
      std::uint32_t hint = start;
      const SplineSample got = s.EvaluateAtDistance(d, &hint);
      // Equality is exact: the hint may shorten the search but must not change the result even by
      // rounding.
      EXPECT_EQ(got.position, expected.position) << "distance " << d << ", hint " << start;
      EXPECT_EQ(got.forward, expected.forward) << "distance " << d << ", hint " << start;
      // Asked again from where it fell, the same answer.
      std::uint32_t again = hint;
      EXPECT_EQ(s.EvaluateAtDistance(d, &again).position, expected.position) << "distance " << d;
      EXPECT_EQ(again, hint) << "distance " << d;
    }
  }
  // Walking along in steps of any size from one hint matches too.
  for (const double step : {0.01, 0.7, 9.0, 60.0}) {
    // One hint serves the walk out and the walk back, so the first query of the way back starts
    // with a hint left near the end. With a step of 60, each query also jumps about half the
    // track.
    std::uint32_t hint = 0;
    for (double d = 0.0; d <= length; d += step)
      ASSERT_EQ(s.EvaluateAtDistance(d, &hint).position, s.EvaluateAtDistance(d).position) << d << " by " << step;
    for (double d = length; d >= 0.0; d -= step)
      ASSERT_EQ(s.EvaluateAtDistance(d, &hint).position, s.EvaluateAtDistance(d).position) << d << " back by " << step;
  }
}

}  // namespace
