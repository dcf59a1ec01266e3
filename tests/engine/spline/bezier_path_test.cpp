/*
 * Checks a path of chained cubic segments by distance travelled: which point and facing a distance
 * gives, and what happens beyond either end. Several tests share one right-angled path of known
 * length, so expected points can be worked out by hand; the others build paths from anchors or
 * bare point lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.hpp"
#include "engine/spline/bezier_path.hpp"

using namespace engine;

namespace {

// Two straight segments: 10 units along +z, then 10 along +x. Handles on the lines keep them straight.
BezierPath Corner() {
  // Seven points make two segments that share the fourth. Handles at 3 and 7 rather than at thirds
  // keep the curve parameter from matching distance: a quarter of the first segment's parameter
  // lies at z = 2.41, not 2.5.
  return BezierPath({{0, 0, 0}, {0, 0, 3}, {0, 0, 7}, {0, 0, 10}, {3, 0, 10}, {7, 0, 10}, {10, 0, 10}});
}

TEST(BezierPath, PointAtADistanceIsMeasuredAlongThePath) {
  const BezierPath path = Corner();
  EXPECT_EQ(path.segmentCount(), 2);
  EXPECT_NEAR(path.length(), 20.0f, 1e-3f);
  struct Case {
    float distance;
    Vec3 point;
  };
  for (const Case& c : {Case{0, {0, 0, 0}}, Case{4, {0, 0, 4}}, Case{10, {0, 0, 10}}, Case{13, {3, 0, 10}},
                        Case{19.5f, {9.5f, 0, 10}}}) {
    EXPECT_NEAR(Distance(path.GetPointAtDistance(c.distance), c.point), 0.0f, 2e-3f) << c.distance;
  }
}

TEST(BezierPath, HoldsAtTheEndPastItAndAtTheStartBeforeIt) {
  const BezierPath path = Corner();
  EXPECT_NEAR(Distance(path.GetPointAtDistance(25.0f), Vec3(10, 0, 10)), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(path.GetPointAtDistance(1e6f), Vec3(10, 0, 10)), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(path.GetPointAtDistance(-3.0f), Vec3(0, 0, 0)), 0.0f, 1e-4f);
  // The rotation past the end keeps the last direction of travel.
  EXPECT_NEAR(Distance(path.GetRotationAtDistance(50.0f) * vec3::forward, vec3::right), 0.0f, 1e-3f);
}

TEST(BezierPath, RotationFacesTheWayOfTravelWithUpKeptUp) {
  const BezierPath path = Corner();
  const Quat first = path.GetRotationAtDistance(5.0f);
  EXPECT_NEAR(Distance(first * vec3::forward, vec3::forward), 0.0f, 1e-3f);
  EXPECT_NEAR(Distance(first * vec3::up, vec3::up), 0.0f, 1e-3f);
  EXPECT_NEAR(Distance(path.GetRotationAtDistance(15.0f) * vec3::forward, vec3::right), 0.0f, 1e-3f);
}

TEST(BezierPath, ACopyIsIndependentOfItsOriginal) {
  BezierPath original = Corner();
  const BezierPath copy = original;
  // Replacing the original after copying exposes shared curve data: the copy would then report a
  // length of 3 instead of 20.
  original = BezierPath({{0, 5, 0}, {1, 5, 0}, {2, 5, 0}, {3, 5, 0}});
  EXPECT_NEAR(copy.length(), 20.0f, 1e-3f);
  EXPECT_NEAR(Distance(copy.GetPointAtDistance(13.0f), Vec3(3, 0, 10)), 0.0f, 2e-3f);
  EXPECT_NEAR(original.length(), 3.0f, 1e-3f);
}

TEST(BezierPath, ThroughPassesEveryAnchorSmoothly) {
  const std::vector<Vec3> anchors{{0, 0, 0}, {5, 0, 5}, {0, 0, 10}, {5, 0, 15}};
  const BezierPath path = BezierPath::Through(anchors);
  ASSERT_EQ(path.segmentCount(), 3);
  // Arc lengths between these anchors aren't known beforehand, so each anchor is turned into its
  // nearest distance and that distance back into a point.
  for (const Vec3& a : anchors)
    EXPECT_NEAR(Distance(path.GetPointAtDistance(path.GetClosestDistanceAlongPath(a)), a), 0.0f, 0.02f);
  // No kink at an inner anchor: the direction just before and just after it agree.
  const float at = path.GetClosestDistanceAlongPath(anchors[1]);
  EXPECT_LT(Angle(path.GetDirectionAtDistance(at - 0.01f), path.GetDirectionAtDistance(at + 0.01f)), 2.0f);
}

TEST(BezierPath, AWrongPointCountUsesTheFullSegmentsAndSaysSo) {
  LogCapture log;
  // Six points hold one full segment, the first four; the last two are left out, hence a length of
  // 3.
  const BezierPath path({{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}});
  EXPECT_EQ(path.segmentCount(), 1);
  EXPECT_NEAR(path.length(), 3.0f, 1e-3f);
  EXPECT_TRUE(log.HasFragment("not 3n + 1"));

  const BezierPath empty;
  EXPECT_EQ(empty.GetPointAtDistance(2.0f), vec3::zero);
  EXPECT_EQ(empty.length(), 0.0f);
}

}  // namespace
