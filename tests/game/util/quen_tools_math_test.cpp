// The toolkit's geometry, numbers, angles and curves.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "game/util/quen_tools_geometry.hpp"
#include "game/util/quen_tools_numbers.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

namespace QT = TarnwickUtils::QuenTools;
using engine::Vec3;
using TarnwickUtils::Axis;

// Compares each component with an absolute tolerance, because float sines and cosines miss exact
// zeros slightly.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(QuenToolsAngles, SingleAngleFolds) {
  struct Case {
    float in, clamp, clamp360;
  };
  // ClampAngle takes whole turns off angles above 180, so 190 becomes -170 and 540 becomes 180,
  // but -190 stays as it is. ClampAngle360 folds both ways into one positive turn: -190 becomes
  // 170 and 720 becomes 0.
  for (const Case& c : {Case{540, 180, 180}, Case{-90, -90, 270}, Case{190, -170, 190}, Case{-190, -190, 170},
                        Case{720, 0, 0}, Case{359, -1, 359}}) {
    EXPECT_FLOAT_EQ(QT::ClampAngle(c.in), c.clamp) << c.in;
    EXPECT_FLOAT_EQ(QT::ClampAngle360(c.in), c.clamp360) << c.in;
  }
}

TEST(QuenToolsAngles, RangesThatMayCross360) {
  struct Case {
    float angle, min, max, out;
  };
  // The range 300..420 runs through 360 up to 60. 30 counts as 390 and is kept; 100 counts as 460,
  // is cut to 420 and returned as 60. Inputs outside one turn are not folded first: -10 gives 0
  // although 350 is kept, and 500 gives 420.
  for (const Case& c :
       {Case{30, 300, 420, 30}, Case{100, 300, 420, 60}, Case{-10, 300, 420, 0}, Case{350, 300, 420, 350},
        Case{500, 300, 420, 420}, Case{10, 20, 90, 20}, Case{100, 20, 90, 90}})
    EXPECT_FLOAT_EQ(QT::ClampAngle360(c.angle, c.min, c.max), c.out)
        << c.angle << " in " << c.min << ".." << c.max;
  // Here a full turn is removed before the limits apply: 400 becomes 40 and is cut to 30, -500
  // becomes -140 and is cut to -90, and -400 becomes -40, which fits.
  EXPECT_FLOAT_EQ(QT::ClampAngle(400, 0, 30), 30);
  EXPECT_FLOAT_EQ(QT::ClampAngle(-500, -90, 90), -90);
  EXPECT_FLOAT_EQ(QT::ClampAngle(-400, -90, 90), -40);
}

TEST(QuenToolsNumbers, SmallFormulas) {
  // The factor is not limited to 0..1: 2 + (4 - 2) * 1.5 = 5.
  EXPECT_FLOAT_EQ(QT::FastLerp(2, 4, 1.5f), 5);
  EXPECT_FLOAT_EQ(QT::Remap(5, 0, 10, 100, 200), 150);
  EXPECT_FLOAT_EQ(QT::RateOf(4), 0.25f);
}

TEST(QuenToolsNumbers, ToIntRoundsHalvesToEvenAndRefusesOutOfRange) {
  // Rounding halves away from zero would give 3 and -3 for 2.5 and -2.5.
  EXPECT_EQ(QT::ToInt(2.5), 2);
  EXPECT_EQ(QT::ToInt(3.5), 4);
  EXPECT_EQ(QT::ToInt(-2.5), -2);
  EXPECT_EQ(QT::ToInt(7.49), 7);
  // The largest int is still accepted.
  EXPECT_EQ(QT::ToInt(2147483647.0), 2147483647);
  EXPECT_THROW(QT::ToInt(3e9), std::out_of_range);
  // NaN fails every ordered comparison, so a range check that only looks for too small or too
  // large would let it through.
  EXPECT_THROW(QT::ToInt(std::nan("")), std::out_of_range);
}

enum class Flags : unsigned { A = 1, B = 2, C = 4 };
enum class Colours { Red = 1 };

TEST(QuenToolsNumbers, ContainsTestsSharedBitsOfOneEnumeration) {
  // 5 is A and C together: 5 & 4 is non-zero, while 5 & 2 is 0.
  EXPECT_TRUE(QT::Contains(static_cast<Flags>(5), Flags::C));
  EXPECT_FALSE(QT::Contains(static_cast<Flags>(5), Flags::B));
  try {
    // Mixing two enumerations has to compile, since the refusal comes as an exception at run time.
    QT::Contains(Flags::A, Colours::Red);
    FAIL() << "mismatched enumerations must be refused";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Type Mismatch");
  }
}

TEST(QuenToolsCurves, InterpolationForms) {
  EXPECT_FLOAT_EQ(QT::LinearLerp(0, 0, 10, 100, 5), 50);
  // The slope of 10 carries on past the second point: 20 * 10 = 200.
  EXPECT_FLOAT_EQ(QT::LinearLerp({0, 0}, {10, 100}, 20), 200) << "not clamped";
  EXPECT_FLOAT_EQ(QT::CubicLerp(0, 2, 1, 4, 0), 2);
  EXPECT_FLOAT_EQ(QT::CubicLerp(0, 2, 1, 4, 1), 4);
  EXPECT_FLOAT_EQ(QT::CubicLerp({0, 2}, {1, 4}, 0.5f), 3);
  // The curve is 3t² - 2t³ between the end values: 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(QT::CubicLerp(0, 0, 1, 1, 0.25f), 0.15625f);
  EXPECT_FLOAT_EQ(QT::TangentLerp(0, 0, 1, 1, 0, 0, 0.3f), QT::CubicLerp(0, 0, 1, 1, 0.3f));
  // At t = 0.5 the flat curve is 0.5. A start tangent of 1 adds 3t(1 - t)² = 0.375 here, but only
  // t(1 - t)² = 0.125 in HermiteLerp below, so the two forms scale tangents differently.
  EXPECT_FLOAT_EQ(QT::TangentLerp(0, 0, 1, 1, 1, 0, 0.5f), 0.875f);
  // Equal tangents at both ends cancel out in the middle.
  EXPECT_FLOAT_EQ(QT::TangentLerp({0, 0}, {1, 1}, 1, 1, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(QT::HermiteLerp(0, 0, 1, 1, 1, 0, 0.5f), 0.625f);
  EXPECT_FLOAT_EQ(QT::HermiteLerp(0, 0, 1, 1, 0, 1, 0.5f), 0.375f);
}

TEST(QuenToolsCurves, BiasLimitsAndTheWrittenConstant) {
  // BiasRaw raises the value to the power ln(bias) * -1.4427. For bias 0.5 that power is about 1,
  // so the value comes back unchanged; for 0.25 it is about 2, so 0.5 becomes about 0.25.
  EXPECT_FLOAT_EQ(QT::BiasRaw(0.25f, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(QT::BiasRaw(0.0f, 0.9f), 0.0f);
  EXPECT_FLOAT_EQ(QT::BiasRaw(1.0f, 0.1f), 1.0f);
  // The logarithm of 0 is infinite, so the limits are pinned by their results: bias 0 gives 0 and
  // bias 1 gives 1.
  EXPECT_FLOAT_EQ(QT::BiasRaw(0.5f, 0.0f), 0.0f);
  EXPECT_FLOAT_EQ(QT::BiasRaw(0.5f, 1.0f), 1.0f);
  EXPECT_FLOAT_EQ(QT::BiasRaw(0.5f, 0.25f), std::pow(0.5f, std::log(0.25f) * -1.4427f));
  EXPECT_FLOAT_EQ(QT::BiasedLerp(-0.25f, 0.5f), -0.25f);
  // Above 0.5 the curve is mirrored: BiasRaw(0.5, 0.2) is about 0.2, so the result is about 0.8.
  EXPECT_FLOAT_EQ(QT::BiasedLerp(0.5f, 0.8f), 1.0f - QT::BiasRaw(0.5f, 0.2f));
  // The sign is set aside and put back, which makes the curve odd around 0.
  EXPECT_FLOAT_EQ(QT::BiasedLerp(-0.3f, 0.2f), -QT::BiasedLerp(0.3f, 0.2f));
  EXPECT_LT(QT::BiasedLerp(0.5f, 0.2f), 0.5f);
  EXPECT_GT(QT::BiasedLerp(0.5f, 0.8f), 0.5f);
}

TEST(QuenToolsCurves, TheContextCachesTheExponentOfTheLastBias) {
  QT::BiasLerpContext context;
  EXPECT_FLOAT_EQ(QT::BiasWithContext(0.4f, 0.3f, context), QT::BiasRaw(0.4f, 0.3f));
  EXPECT_FLOAT_EQ(context.lastBias, 0.3f);
  EXPECT_FLOAT_EQ(context.lastExponent, std::log(0.3f) * -1.4427f);

  // A fresh context holds -1, which matches none of the biases used here, so its first use cannot
  // hit the cache.
  QT::BiasLerpContext limits;
  EXPECT_FLOAT_EQ(QT::BiasWithContext(0.4f, 0.5f, limits), 0.4f);
  EXPECT_FLOAT_EQ(QT::BiasWithContext(0.4f, 0.0f, limits), 0.0f);
  EXPECT_FLOAT_EQ(limits.lastBias, -1.0f) << "the 0.5 case and the limits store nothing";

  QT::BiasLerpContext primed{0.0f, 1.0f};  // a cached bias is not tested again
  EXPECT_FLOAT_EQ(QT::BiasWithContext(0.4f, 0.0f, primed), 0.4f);
  // This context still holds bias 0.3 from above, so the negative branch is checked against a
  // filled cache.
  EXPECT_FLOAT_EQ(QT::BiasedLerp(-0.4f, 0.3f, context), QT::BiasedLerp(-0.4f, 0.3f));
}

TEST(QuenToolsGeometry, DirectionsFromAngles) {
  // Without an axis the result is (sin, 0, cos), a heading on the ground plane. With one, only
  // that component is filled: sin 30 = 0.5 for x, cos 60 = 0.5 for z, and a y of 1 at 45 degrees,
  // which fits the tangent and not the sine.
  ExpectNear(QT::DirFromAngle(90), {1, 0, 0});
  ExpectNear(QT::DirFromAngle(0), {0, 0, 1});
  ExpectNear(QT::DirFromAngle(30, Axis::x), {0.5f, 0, 0});
  ExpectNear(QT::DirFromAngle(45, Axis::y), {0, 1, 0});
  ExpectNear(QT::DirFromAngle(60, Axis::z), {0, 0, 0.5f});
  // A value outside the enumeration is treated as z, here and in SetVector3Axis.
  ExpectNear(QT::DirFromAngle(60, static_cast<Axis>(9)), {0, 0, 0.5f});
}

TEST(QuenToolsGeometry, VectorHelpers) {
  ExpectNear(QT::Difference({1, 1, 1}, {4, 5, 6}), {3, 4, 5});
  ExpectNear(QT::Direction({1, 1, 1}, {1, 1, 5}), {0, 0, 1});
  // Points only 0.000001 apart give a zero vector, not a unit one.
  ExpectNear(QT::Direction({1, 1, 1}, {1, 1, 1.000001f}), {0, 0, 0});
  // The order of the arguments matters: x cross y is +z, and swapping them would give -z.
  ExpectNear(QT::Right({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectNear(QT::SetVector3Axis({1, 2, 3}, 9, Axis::y), {1, 9, 3});
  ExpectNear(QT::SetVector3Axis({1, 2, 3}, 9, static_cast<Axis>(4)), {1, 2, 9});
  ExpectNear(QT::Clamp({-5, 5, 50}, 0, 1, 0, 10, 0, 20), {0, 5, 20});
  ExpectNear(QT::ClampAngle({-400, 370, 10}, -90, 90, 0, 20, 0, 5), {-40, 10, 5});
}

TEST(QuenToolsGeometry, LinePointWithItsSlopeFixes) {
  // The last two arguments are the height and the z to reach. The expected x fits (z + the first
  // point's y) / slope: 6 / 2 = 3, 10 / 5 = 2 and (3 + 2) / 1 = 5.
  ExpectNear(QT::LinePoint({0, 0}, {2, 4}, 7, 6), {3, 7, 6});    // slope 2
  ExpectNear(QT::LinePoint({1, 0}, {1, 5}, 0, 10), {2, 0, 10});  // vertical: run taken as 1, slope 5
  ExpectNear(QT::LinePoint({0, 2}, {4, 2}, 0, 3), {5, 0, 3});    // flat: slope taken as 1
}

TEST(QuenToolsGeometry, BoundaryIsStrict) {
  const Vec3 centre{0, 0, 0};
  // Width 4 and depth 2 reach 2 and 1 from the centre, and the height of 5 is ignored. Points
  // exactly on an edge are outside.
  EXPECT_TRUE(QT::IsExistInBoundary(centre, 4, 2, {1.9f, 5, 0.9f}));
  EXPECT_FALSE(QT::IsExistInBoundary(centre, 4, 2, {2, 0, 0}));
  EXPECT_FALSE(QT::IsExistInBoundary(centre, 4, 2, {0, 0, -1}));
}

class QuenToolsSceneGeometryTest : public holdline::testing::EngineTest {};

TEST_F(QuenToolsSceneGeometryTest, NearestAndSorted) {
  auto* me = Make("me");
  std::vector<engine::Transform*> points;
  // The distances are 5, 2, 2 and 9, so entries 1 and 2 tie for nearest.
  for (float x : {5.0f, -2.0f, 2.0f, 9.0f}) {
    auto* p = Make("p");
    p->transform().SetPosition({x, 0, 0});
    points.push_back(&p->transform());
  }
  engine::Transform* nearest = nullptr;
  EXPECT_EQ(QT::NearestTransformIndex(me->transform(), points, nearest), 1) << "ties keep the earlier entry";
  EXPECT_EQ(nearest, points[1]);
  EXPECT_FLOAT_EQ(QT::Distance(me->transform(), *points[3]), 9);
  EXPECT_FLOAT_EQ(QT::Distance(me->transform(), Vec3{0, 3, 4}), 5);

  auto sorted = points;
  auto& same = QT::SortByDistance(me->transform(), sorted);
  EXPECT_EQ(&same, &sorted);
  // Squared because -2 and 2 are equally near and either may come first.
  EXPECT_EQ(sorted.front()->position().x * sorted.front()->position().x, 4);
  EXPECT_EQ(sorted.back(), points[3]);

  EXPECT_EQ(QT::NearestTransformIndex(me->transform(), std::vector<engine::Transform*>{}), -1);
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(QuenToolsSceneGeometryTest, FieldOfViewIsHalfTheConeEachSide) {
  auto* eye = Make("eye");
  auto* target = Make("target");
  struct Case {
    Vec3 at;
    float angle;
    bool seen;
  };
  // {10, 0, 10} lies 45 degrees off forward: a cone of 89 reaches 44.5 and misses it, 91 reaches
  // 45.5. A target at the eye's own position has no direction and counts as seen.
  for (const Case& c : {Case{{0, 0, 10}, 10, true}, Case{{10, 0, 10}, 89, false}, Case{{10, 0, 10}, 91, true},
                        Case{{0, 0, -10}, 359, false}, Case{{0, 0, 0}, 1, true}}) {
    target->transform().SetPosition(c.at);
    EXPECT_EQ(QT::FieldOfView(eye->transform(), target->transform(), c.angle), c.seen)
        << c.at.x << "," << c.at.z << " cone " << c.angle;
  }
}

TEST_F(QuenToolsSceneGeometryTest, OrthographicBoundsFollowTheScreenAspect) {
  driver.SetScreenSize({1080, 1920});
  engine.BeginBuild();
  auto* object = Make("Camera");
  object->transform().SetPosition({1, 2, -10});
  auto* camera =
      object->AddComponent<engine::Camera>(engine::CameraDesc{.orthographic = true, .orthographicSize = 5});
  engine.EndBuild();
  const engine::Bounds bounds = QT::OrthographicBounds(*camera);
  ExpectNear(bounds.center, {1, 2, -10});
  // The height is twice the orthographic size, 10, and the width is 0.5625 * 10 = 5.625. Depth is
  // 0.
  ExpectNear(bounds.size(), {1080.0f / 1920.0f * 10.0f, 10, 0});
}

}  // namespace
