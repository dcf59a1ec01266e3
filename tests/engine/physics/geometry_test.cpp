// Shapes in the world, bounds, the exact pair tests and rays against each shape.
#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;
using holdline::testing::PhysicsTest;

namespace {

// Checks bounds, collider shapes, pair tests and ray hits against values worked out by hand. The
// collider tests go through game objects, so that the scale, turn and offset of the transforms
// reach the shape in the world. The pair, contact and ray tests build world shapes directly with
// three small helpers and run without the physics fixture. Two tables of cases each feed one
// parameterised test, and a row's label becomes the name of its test. Vectors are compared axis by
// axis, within 1e-4 unless the caller passes another tolerance.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Bounds, ContainsIntersectsAndGrows) {
  // The arguments are centre and full size, so each face lies half the size away from the centre.
  Bounds b({0, 0, 0}, {2, 4, 6});
  ExpectNear(b.min(), {-1, -2, -3});
  ExpectNear(b.max(), {1, 2, 3});
  EXPECT_TRUE(b.Contains({1, 2, 3}));  // the boundary is inside
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  EXPECT_TRUE(b.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching
  EXPECT_FALSE(b.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));
  // Growing to a point moves only the faces it lies beyond: max x goes from 1 to 5, and the size
  // becomes (6, 4, 6).
  b.Encapsulate(Vec3(5, 0, 0));
  ExpectNear(b.max(), {5, 2, 3});
  ExpectNear(b.min(), {-1, -2, -3});
  // The amount is added to the whole size, half on each side: 6 + 2 = 8 along x, which puts min x
  // at -2. The ray below relies on this, as from x = -10 it travels 8 to reach that face.
  b.Expand(2.0f);
  ExpectNear(b.size(), {8, 6, 8});
  EXPECT_NEAR(b.IntersectRay({-10, 0, 0}, vec3::right, 100.0f), 8.0f, 1e-5f);
  // A miss is told by a negative distance, so callers must test the sign before using the value.
  EXPECT_LT(b.IntersectRay({-10, 0, 0}, vec3::left, 100.0f), 0.0f);
}

TEST_F(PhysicsTest, ABoxsWorldShapeFollowsPositionRotationAndScale) {
  GameObject* parent = Make("Parent");
  parent->transform().SetLocalScale({2, 2, 2});
  GameObject* go = Make("Box", &parent->transform());
  go->transform().SetLocalPosition({1, 0, 0});
  go->transform().SetLocalRotation(Euler(0, 90, 0));
  auto* box = go->AddComponent<BoxCollider>();
  box->size = {1, 2, 3};
  // The centre is local and goes through the same scale as the size: (0, 1, 0) becomes 2 up, added
  // to the object's world position of (2, 0, 0). It lies on the axis of the turn, so the rotation
  // does not move it.
  box->center = {0, 1, 0};
  const Bounds b = box->bounds();
  ExpectNear(b.center, {2, 2, 0});
  ExpectNear(b.extents, {3, 2, 1});  // half of (1, 2, 3) x 2, x and z swapped by the turn
  ExpectNear(box->ClosestPoint({10, 2, 0}), {5, 2, 0});
  ExpectNear(box->ClosestPoint({2, 2.5f, 0}), {2, 2.5f, 0});  // inside: the point itself
}

TEST_F(PhysicsTest, SpheresAndCapsulesScaleByTheirLargestAxes) {
  GameObject* s = Make("Sphere");
  // The negative scale checks that the size of the factor counts and not its sign: 0.5 x 3 = 1.5.
  s->transform().SetLocalScale({1, -3, 2});
  auto* sphere = s->AddComponent<SphereCollider>();
  sphere->radius = 0.5f;
  ExpectNear(sphere->bounds().extents, {1.5f, 1.5f, 1.5f});

  GameObject* c = Make("Capsule");
  c->transform().SetLocalScale({1, 1, 3});
  auto* capsule = c->AddComponent<CapsuleCollider>();
  capsule->radius = 0.5f;
  capsule->height = 2.0f;
  capsule->direction = 0;  // along x: its radius follows y and z (3), its length x (1)
  const WorldShape shape = capsule->worldShape();
  EXPECT_NEAR(shape.radius, 1.5f, 1e-5f);
  // Half the height is 1 and the radius is 1.5, so the straight part would be -0.5 long; it is
  // held at 0.
  EXPECT_NEAR(shape.halfLength, 0.0f, 1e-5f);  // shorter than its round ends: a ball
  capsule->direction = 1;
  c->transform().SetLocalScale({1, 4, 1});
  // Height 2 x 4 = 8 gives 4 from the centre to the tip, round ends included, while the radius
  // follows x and z and stays 0.5.
  ExpectNear(capsule->bounds().extents, {0.5f, 4.0f, 0.5f});
}

TEST_F(PhysicsTest, BadShapeValuesAreLoggedOnceAndMadeSafe) {
  auto* box = Make("Crate")->AddComponent<BoxCollider>();
  box->size = {-1, 2, 1};
  ExpectNear(box->bounds().extents, {0.5f, 1, 0.5f});
  // Asks for the shape a second time, so that the count of 1 below proves the message is not
  // repeated on each use.
  box->bounds();
  EXPECT_EQ(log.Count("BoxCollider on 'Crate': negative size (-1, 2, 1); using (1, 2, 1)"), 1);
  auto* capsule = Make("Pole")->AddComponent<CapsuleCollider>();
  capsule->direction = 5;
  ExpectNear(capsule->worldShape().direction, vec3::up);
  EXPECT_TRUE(log.HasFragment("CapsuleCollider on 'Pole': direction 5 is not 0, 1 or 2; using 1 (y)"));
}

WorldShape Sphere(Vec3 c, float r) { return WorldShape::Sphere(c, r); }
// Takes half extents, unlike BoxCollider's full size, and a turn in degrees.
WorldShape Box(Vec3 c, Vec3 half, Vec3 euler = vec3::zero) { return WorldShape::Box(c, Euler(euler), half); }
// The half length covers only the straight part, so the capsule reaches halfLength + r from its
// centre along the direction. The direction may have any length but zero.
WorldShape Capsule(Vec3 c, Vec3 dir, float r, float halfLength) {
  return WorldShape::Capsule(c, Normalized(dir), r, halfLength);
}

// Labels become test names, so they must be unique within the table and hold no spaces.
struct OverlapCase {
  const char* label;
  WorldShape a, b;
  bool overlap;
};

class ShapePairs : public ::testing::TestWithParam<OverlapCase> {};

// Both orders are run, so a pair test that handles its two shapes differently still has to give
// one answer.
TEST_P(ShapePairs, OverlapIsExactAndSymmetric) {
  const OverlapCase& c = GetParam();
  EXPECT_EQ(Overlap(c.a, c.b), c.overlap);
  EXPECT_EQ(Overlap(c.b, c.a), c.overlap);
}

// Half extents of a box one unit wide, with its faces 0.5 from the centre.
const Vec3 kUnitHalf{0.5f, 0.5f, 0.5f};

// Most rows come in pairs just either side of touching. The sphere near the corner is 0.4 away on
// each axis, so 0.4 x 1.732 = 0.69 from it, beyond its radius of 0.6 although their bounds
// overlap. The boxes meeting edge to edge each reach 0.707 along y, 1.414 together, so 1.45 is
// apart and 1.35 crosses. The sphere past the capsule's end is sqrt(0.5² + 0.9²) = 1.03 from the
// end of the straight part, more than the two radii of 0.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, ShapePairs,
    ::testing::Values(
        OverlapCase{"SpheresApart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        OverlapCase{"SpheresTouching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), true},
        OverlapCase{"SphereNearBoxCornerButOutside", Sphere({0.9f, 0.9f, 0.9f}, 0.6f),
                    Box({0, 0, 0}, kUnitHalf), false},
        OverlapCase{"SphereOnBoxFace", Sphere({0, 0.9f, 0}, 0.5f), Box({0, 0, 0}, kUnitHalf), true},
        OverlapCase{"SphereInsideBox", Sphere({0.1f, 0, 0}, 0.1f), Box({0, 0, 0}, kUnitHalf), true},
        OverlapCase{"SphereBesideTurnedBox", Sphere({0.75f, 0, 0}, 0.05f),
                    Box({0, 0, 0}, kUnitHalf, {0, 45, 0}), true},
        OverlapCase{"SpherePastTurnedBox", Sphere({0.8f, 0, 0}, 0.05f), Box({0, 0, 0}, kUnitHalf, {0, 45, 0}),
                    false},
        OverlapCase{"BoxesAlignedApart", Box({0, 0, 0}, kUnitHalf), Box({1.01f, 0, 0}, kUnitHalf), false},
        OverlapCase{"BoxesAlignedOverlapping", Box({0, 0, 0}, kUnitHalf), Box({0.99f, 0.5f, 0}, kUnitHalf),
                    true},
        // A box turned 45 degrees about y reaches 0.707 along x: apart by corner, although the
        // axis-aligned bounds overlap.
        OverlapCase{"TurnedBoxCornerShort", Box({0, 0, 0}, kUnitHalf, {0, 45, 0}),
                    Box({1.1f, 0, 0.7f}, kUnitHalf), false},
        OverlapCase{"TurnedBoxCornerIn", Box({0, 0, 0}, kUnitHalf, {0, 45, 0}), Box({1.15f, 0, 0}, kUnitHalf),
                    true},
        // Edge against edge: both turned, separated only along a cross axis.
        OverlapCase{"EdgesApart", Box({0, 0, 0}, kUnitHalf, {45, 0, 0}),
                    Box({0, 1.45f, 0.0f}, kUnitHalf, {0, 0, 45}), false},
        OverlapCase{"EdgesCrossing", Box({0, 0, 0}, kUnitHalf, {45, 0, 0}),
                    Box({0, 1.35f, 0.0f}, kUnitHalf, {0, 0, 45}), true},
        OverlapCase{"CapsulesCrossing", Capsule({0, 0, 0}, vec3::right, 0.2f, 2),
                    Capsule({0, 0.35f, 0}, vec3::forward, 0.2f, 2), true},
        OverlapCase{"CapsulesPassing", Capsule({0, 0, 0}, vec3::right, 0.2f, 2),
                    Capsule({0, 0.45f, 0}, vec3::forward, 0.2f, 2), false},
        OverlapCase{"CapsuleEndNearSphere", Capsule({0, 0, 0}, vec3::up, 0.5f, 1), Sphere({0, 1.9f, 0}, 0.5f),
                    true},
        OverlapCase{"CapsuleEndPastSphere", Capsule({0, 0, 0}, vec3::up, 0.5f, 1),
                    Sphere({0.5f, 1.9f, 0}, 0.5f), false},
        OverlapCase{"CapsuleLyingOnBox", Capsule({0, 0.69f, 0}, vec3::right, 0.2f, 3),
                    Box({0, 0, 0}, kUnitHalf), true},
        OverlapCase{"CapsuleAboveBox", Capsule({0, 0.71f, 0}, vec3::right, 0.2f, 3),
                    Box({0, 0, 0}, kUnitHalf), false},
        OverlapCase{"CapsuleThroughBox", Capsule({0, 0, 0}, vec3::up, 0.1f, 5), Box({0, 0, 0}, kUnitHalf),
                    true},
        OverlapCase{"CapsuleSlantedPastBoxEdge", Capsule({1.0f, 1.0f, 0}, {1, -1, 0}, 0.2f, 2),
                    Box({0, 0, 0}, kUnitHalf), false},
        OverlapCase{"CapsuleSlantedOverBoxEdge", Capsule({0.6f, 0.6f, 0}, {1, -1, 0}, 0.2f, 2),
                    Box({0, 0, 0}, kUnitHalf), true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.label); });

TEST(Contacts, NormalPointsFromTheSecondShapeTowardsTheFirst) {
  Contact c;
  // The sphere's lowest point is at 0.9 - 0.5 = 0.4 and the box's top at 0.5, hence the depth of
  // 0.1. The assertion stops the test on a miss, because the contact would then hold nothing worth
  // reading.
  ASSERT_TRUE(Collide(Sphere({0, 0.9f, 0}, 0.5f), Box({0, 0, 0}, kUnitHalf), 0.0f, c));
  ExpectNear(c.normal, vec3::up);
  EXPECT_NEAR(c.depth, 0.1f, 1e-5f);
  // The same pair the other way round must flip the normal; code that pushes shapes apart depends
  // on this sign.
  ASSERT_TRUE(Collide(Box({0, 0, 0}, kUnitHalf), Sphere({0, 0.9f, 0}, 0.5f), 0.0f, c));
  ExpectNear(c.normal, vec3::down);
  // A box resting flat on a wide one: its normal is the face's and its contact is under its centre.
  ASSERT_TRUE(Collide(Box({3, 0.49f, 1}, kUnitHalf), Box({0, -0.5f, 0}, {10, 0.5f, 10}), 0.0f, c));
  ExpectNear(c.normal, vec3::up);
  // The upper box's underside is at 0.49 - 0.5 = -0.01 and the lower one's top at 0.
  EXPECT_NEAR(c.depth, 0.01f, 1e-5f);
  ExpectNear(c.point, {3, -0.01f, 1}, 0.02f);
  // A margin lets a near miss count, with the gap as a negative depth.
  EXPECT_FALSE(Collide(Sphere({0, 1.05f, 0}, 0.5f), Box({0, 0, 0}, kUnitHalf), 0.0f, c));
  // The gap is 1.05 - 0.5 - 0.5 = 0.05, within the margin of 0.1, so the same pair that was
  // refused above now counts.
  ASSERT_TRUE(Collide(Sphere({0, 1.05f, 0}, 0.5f), Box({0, 0, 0}, kUnitHalf), 0.1f, c));
  EXPECT_NEAR(c.depth, -0.05f, 1e-5f);
}

// The direction need not be a unit vector, as the test normalises it, but the distance is measured
// in world units along the ray. Distance and normal are ignored in rows that expect no hit.
struct RayShapeCase {
  const char* label;
  WorldShape shape;
  Vec3 origin, direction;
  bool hit;
  float distance;
  Vec3 normal;
};

class RayShapes : public ::testing::TestWithParam<RayShapeCase> {};

TEST_P(RayShapes, EnterAtTheRightPointWithTheOutwardNormal) {
  const RayShapeCase& c = GetParam();
  RayHitInfo info;
  ASSERT_EQ(RaycastShape(c.shape, c.origin, Normalized(c.direction), 100.0f, info), c.hit);
  // A miss leaves no distance or normal to compare.
  if (!c.hit) return;
  EXPECT_NEAR(info.distance, c.distance, 1e-4f);
  ExpectNear(info.normal, c.normal);
}

// A ray that starts inside the sphere reports no hit. On the turned box the corner is at x =
// -0.707, but at z = 0.2 the slanted face has drawn back by 0.2 to -0.507, so the distance is
// 4.493. The capsule's side is hit at height 0.8, within its straight part of 1, at 5 - 0.5 = 4.5;
// its tip is at 1.5, so the ray at 1.6 passes over. The slanted ray aims at the cap's centre (0,
// 1, 0), which makes the distance to that centre less the radius exact.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayShapes,
    ::testing::Values(
        RayShapeCase{"SphereFront", Sphere({0, 0, 5}, 1), {0, 0, 0}, vec3::forward, true, 4, vec3::back},
        RayShapeCase{"SphereMissed", Sphere({0, 1.01f, 5}, 1), {0, 0, 0}, vec3::forward, false, 0, {}},
        RayShapeCase{"SphereFromInside", Sphere({0, 0, 0}, 1), {0, 0, 0}, vec3::forward, false, 0, {}},
        RayShapeCase{"BoxTop", Box({0, 0, 0}, {1, 1, 1}), {0.5f, 5, 0.5f}, vec3::down, true, 4, vec3::up},
        RayShapeCase{"TurnedBoxFace",
                     Box({0, 0, 0}, kUnitHalf, {0, 45, 0}),
                     {-5, 0, 0.2f},
                     vec3::right,
                     true,
                     5.0f - (0.70710678f - 0.2f),
                     Normalized({-1, 0, 1})},
        RayShapeCase{"CapsuleSide",
                     Capsule({0, 0, 0}, vec3::up, 0.5f, 1),
                     {-5, 0.8f, 0},
                     vec3::right,
                     true,
                     4.5f,
                     vec3::left},
        RayShapeCase{
            "CapsuleCap", Capsule({0, 0, 0}, vec3::up, 0.5f, 1), {0, 5, 0}, vec3::down, true, 3.5f, vec3::up},
        RayShapeCase{"CapsuleSlantIntoCap",
                     Capsule({0, 0, 0}, vec3::up, 0.5f, 1),
                     {-5, 6, 0},
                     {1, -1, 0},
                     true,
                     glm::length(Vec3(-5, 6, 0) - Vec3(0, 1, 0)) - 0.5f,
                     Normalized({-1, 1, 0})},
        RayShapeCase{
            "CapsulePast", Capsule({0, 0, 0}, vec3::up, 0.5f, 1), {-5, 1.6f, 0}, vec3::right, false, 0, {}}),
    [](const ::testing::TestParamInfo<RayShapeCase>& info) { return std::string(info.param.label); });

}  // namespace
