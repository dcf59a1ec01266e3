// Ray casts and sphere overlaps: nearest hits, masks, triggers, limits and bad input.
#include <gmock/gmock.h>

#include <array>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;
using holdline::testing::PhysicsTest;

namespace {

// Checks which colliders a ray cast or a sphere overlap reports, in what order and how far away.
// Each test gets a new scene of three colliders stacked along the y axis, so a ray going down from
// y = 10 meets the ball after 4.5 units, the zone after 7.5 and the ground after 10. Two tables
// run the same assertions over many inputs; the single tests change the scene first or look at
// normals, buffers and log lines. The expected distances follow from the sizes and positions set
// in the fixture's constructor.
constexpr int kGround = 8, kZones = 3;

// A ground slab (top at y = 0) on its own layer, a trigger zone above it and a ball on the
// default layer above that.
class QueryTest : public PhysicsTest {
 protected:
  // The creation order matters: overlaps are reported in the order the colliders were enabled, so
  // the tests count on Ground, Zone, Ball. Along y the ground spans -1 to 0, the zone 1.5 to 2.5
  // and the ball 4.5 to 5.5.
  QueryTest() {
    ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->SetLayer(kGround);
    zone = Box("Zone", {0, 2, 0}, {2, 1, 2}, true);
    zone->SetLayer(kZones);
    ball = Ball("Ball", {0, 5, 0}, 0.5f);
  }
  GameObject* ground;
  GameObject* zone;
  GameObject* ball;
};

// One ray and what it should report. For a miss, expected is empty and distance is not looked at.
struct RayCase {
  const char* label;
  Vec3 origin, direction;
  float maxDistance;
  LayerMask mask;
  bool triggers;
  const char* expected;  // name of the object hit, or "" for none
  float distance;
};

class RayCases : public QueryTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayCases, HitTheNearestColliderThatTheMaskAndTriggerFlagAllow) {
  const RayCase& c = GetParam();
  RaycastHit hit;
  const bool found = Physics::Raycast(c.origin, c.direction, c.maxDistance, hit, c.mask, c.triggers);
  const std::string expected = c.expected;
  ASSERT_EQ(found, !expected.empty());
  if (!found) return;
  EXPECT_EQ(hit.collider->name(), expected);
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  // The direction is normalized here too, so a direction of length 7 still has to give a point 4.5
  // units from the origin, not 31.5.
  EXPECT_NEAR(glm::length(hit.point - (c.origin + Normalized(c.direction) * c.distance)), 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RayCases,
    ::testing::Values(
        RayCase{"NearestFirst", {0, 10, 0}, vec3::down, Physics::kInfinity, kAllLayers, true, "Ball", 4.5f},
        RayCase{"MaskSkipsTheDefaultLayer",
                {0, 10, 0},
                vec3::down,
                Physics::kInfinity,
                ~LayerBit(0),
                true,
                "Zone",
                7.5f},
        RayCase{"TriggersSkippedWhenAsked",
                {0, 10, 0},
                vec3::down,
                Physics::kInfinity,
                ~LayerBit(0),
                false,
                "Ground",
                10},
        RayCase{"GroundMaskOnly",
                {0, 10, 0},
                vec3::down,
                Physics::kInfinity,
                LayerBit(kGround),
                true,
                "Ground",
                10},
        RayCase{"TooShort", {0, 10, 0}, vec3::down, 4.0f, kAllLayers, true, "", 0},
        RayCase{"JustLongEnough", {0, 10, 0}, vec3::down, 4.5f, kAllLayers, true, "Ball", 4.5f},
        RayCase{"DirectionNeedNotBeUnit",
                {0, 10, 0},
                {0, -7, 0},
                Physics::kInfinity,
                kAllLayers,
                true,
                "Ball",
                4.5f},
        RayCase{"StartInsideIsIgnored",
                {0, 5, 0},
                vec3::down,
                Physics::kInfinity,
                kAllLayers,
                true,
                "Zone",
                2.5f},
        RayCase{"EmptyMask", {0, 10, 0}, vec3::down, Physics::kInfinity, 0u, true, "", 0},
        RayCase{"AwayFromEverything", {0, 10, 0}, vec3::up, Physics::kInfinity, kAllLayers, true, "", 0},
        RayCase{
            "Sideways", {-30, -0.5f, 3}, vec3::right, Physics::kInfinity, kAllLayers, true, "Ground", 20}),
    [](const ::testing::TestParamInfo<RayCase>& info) { return std::string(info.param.label); });

TEST_F(QueryTest, AHitReportsTheSurfaceNormalAndTheBody) {
  Rigidbody* body = ball->AddComponent<Rigidbody>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-5, 5, 0}, vec3::right, Physics::kInfinity, hit));
  EXPECT_NEAR(glm::length(hit.normal - vec3::left), 0.0f, 1e-5f);
  EXPECT_EQ(hit.rigidbody(), body);
  EXPECT_EQ(hit.transform(), &ball->transform());
  // The same hit is used again, so the ball's body from the first cast must give way to null: the
  // ground has no Rigidbody.
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, vec3::down, Physics::kInfinity, hit, LayerBit(kGround)));
  EXPECT_NEAR(glm::length(hit.normal - vec3::up), 0.0f, 1e-5f);
  EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
  const auto hits = Physics::RaycastAll({0, 10, 0}, vec3::down);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->name(), "Ball");
  EXPECT_EQ(hits[1].collider->name(), "Zone");
  EXPECT_EQ(hits[2].collider->name(), "Ground");
  EXPECT_EQ(Physics::RaycastAll({0, 10, 0}, vec3::down, Physics::kInfinity, kAllLayers, false).size(), 2u);
}

TEST_F(QueryTest, DisabledAndInactiveCollidersAreNotHit) {
  ball->GetComponent<SphereCollider>()->SetEnabled(false);
  zone->SetActive(false);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, vec3::down, Physics::kInfinity, hit));
  EXPECT_EQ(hit.collider->name(), "Ground");
}

// The ball's top is now at 8.5, so the ray runs 10 - 8.5 = 1.5; the position it was created at
// would give 4.5.
TEST_F(QueryTest, QueriesSeeObjectsWhereTheyAreNowWithoutAStep) {
  ball->transform().SetPosition({0, 8, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, vec3::down, Physics::kInfinity, hit));
  EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);
}

TEST_F(QueryTest, AZeroDirectionHitsNothingAndSaysSo) {
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 10, 0}, vec3::zero, Physics::kInfinity, hit));
  EXPECT_TRUE(log.HasFragment("the direction has no length"));
  EXPECT_TRUE(Physics::RaycastAll({0, 10, 0}, vec3::zero).empty());
}

struct OverlapCase {
  const char* label;
  Vec3 center;
  float radius;
  LayerMask mask;
  bool triggers;
  std::vector<std::string> expected;  // in the order the colliders were enabled
};

class OverlapCases : public QueryTest, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(OverlapCases, FindEveryColliderTheSphereTouches) {
  const OverlapCase& c = GetParam();
  std::vector<std::string> names;
  for (Collider* col : Physics::OverlapSphere(c.center, c.radius, c.mask, c.triggers))
    names.push_back(col->name());
  EXPECT_EQ(names, c.expected);
}

// Centres 1 apart with radii 0.5 + 0.5 touch and count; 1.01 apart they do not. From the zone's
// corner at (1, 2.5, 1) the offset (0.3, 0.1, 0.3) is about 0.44 long, within 0.5; the offset
// (0.4, 0.3, 0.4) is about 0.64, out of reach although each axis alone is under 0.5.
INSTANTIATE_TEST_SUITE_P(
    Physics, OverlapCases,
    ::testing::Values(
        OverlapCase{"Everything", {0, 2, 0}, 3.0f, kAllLayers, true, {"Ground", "Zone", "Ball"}},
        OverlapCase{"WithoutTriggers", {0, 2, 0}, 3.0f, kAllLayers, false, {"Ground", "Ball"}},
        OverlapCase{"ZonesOnly", {0, 2, 0}, 3.0f, LayerBit(kZones), true, {"Zone"}},
        OverlapCase{"TouchingCounts", {0, 6, 0}, 0.5f, kAllLayers, true, {"Ball"}},
        OverlapCase{"JustApart", {0, 6.01f, 0}, 0.5f, kAllLayers, true, {}},
        OverlapCase{"InsideTheGround", {3, -0.5f, 3}, 0.1f, kAllLayers, true, {"Ground"}},
        OverlapCase{"NearACornerOfTheZone", {1.3f, 2.6f, 1.3f}, 0.5f, kAllLayers, true, {"Zone"}},
        OverlapCase{"PastACornerOfTheZone", {1.4f, 2.8f, 1.4f}, 0.5f, kAllLayers, true, {}}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.label); });

// Three colliders are in reach but the buffer holds two, so the call returns the number it stored,
// and the ball, enabled last, is left out.
TEST_F(QueryTest, TheNonAllocatingOverlapFillsAtMostTheBuffer) {
  std::array<Collider*, 2> buffer{};
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 2, 0}, 3.0f, buffer), 2);
  EXPECT_EQ(buffer[0]->name(), "Ground");
  EXPECT_EQ(buffer[1]->name(), "Zone");
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 50, 0}, 1.0f, buffer), 0);
}

TEST_F(QueryTest, ANegativeRadiusIsLoggedAndTreatedAsAPoint) {
  const auto found = Physics::OverlapSphere({0, 5, 0}, -2.0f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0]->name(), "Ball");
  EXPECT_TRUE(log.HasFragment("negative radius"));
}

}  // namespace

namespace {

// Layer 40 has no bit in the mask, so the ray passes the ball and meets the zone. The line must be
// logged once even though both a step and a cast ran.
TEST_F(QueryTest, ALayerOutsideTheMaskRangeIsFoundByNoMaskAndSaysSo) {
  ball->SetLayer(40);
  driver.Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 10, 0}, vec3::down, Physics::kInfinity, hit));
  EXPECT_EQ(hit.collider->name(), "Zone");
  EXPECT_EQ(
      log.Count(
          "Collider on 'Ball': layer 40 is not in 0..31; it still collides, but no layer mask finds it"),
      1);
}

}  // namespace
