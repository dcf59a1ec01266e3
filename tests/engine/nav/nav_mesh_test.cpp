#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_area.hpp"
#include "engine/nav/nav_mesh.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class NavMeshTest : public holdline::testing::EngineTest {
 protected:
  NavArea* Rect(Vec2 min, Vec2 max, float height = 0.0f) {
    auto* a = Make("Area")->AddComponent<NavArea>();
    a->SetRectangle(min, max, height);
    return a;
  }
  static float PathLength(const std::vector<Vec3>& corners) {
    float sum = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += Distance(corners[i - 1], corners[i]);
    return sum;
  }
};

struct SampleCase {
  const char* name;
  Vec3 point;
  float maxDistance;
  bool hit;
  Vec3 position;
};

class NavSampleTest : public NavMeshTest, public ::testing::WithParamInterface<SampleCase> {};

// Two areas: a floor at height 0 from x 0 to 10, and a deck at height 2 from x 20 to 30.
TEST_P(NavSampleTest, SnapsToTheNearestPointOfAnyArea) {
  Rect({0, 0}, {10, 10}, 0.0f);
  Rect({20, 0}, {30, 10}, 2.0f);
  const SampleCase& c = GetParam();
  NavHit hit;
  EXPECT_EQ(NavMesh::SamplePosition(c.point, c.maxDistance, hit), c.hit);
  EXPECT_EQ(hit.hit, c.hit);
  if (c.hit) {
    EXPECT_NEAR(Distance(hit.position, c.position), 0.0f, 1e-4f);
    EXPECT_NEAR(hit.distance, Distance(c.point, c.position), 1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavSampleTest,
    ::testing::Values(SampleCase{"inside", {4, 0, 6}, 0.5f, true, {4, 0, 6}},
                      SampleCase{"above", {4, 1.5f, 6}, 2.0f, true, {4, 0, 6}},
                      SampleCase{"beside", {12, 0, 5}, 3.0f, true, {10, 0, 5}},
                      SampleCase{"nearer_deck", {17, 2, 5}, 5.0f, true, {20, 2, 5}},
                      SampleCase{"past_corner", {-3, 0, -4}, 5.0f, true, {0, 0, 0}},
                      SampleCase{"too_far", {4, 0, 20}, 5.0f, false, {}},
                      SampleCase{"zero_reach_outside", {10.5f, 0, 5}, 0.0f, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, NoAreaMeansNoGround) {
  NavHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 1000.0f, hit));
  std::vector<Vec3> corners;
  EXPECT_EQ(NavMesh::CalculatePath({0, 0, 0}, {5, 0, 0}, corners), NavPathStatus::None);
  EXPECT_TRUE(corners.empty());
}

TEST_F(NavMeshTest, DisabledAndDestroyedAreasLeaveTheGround) {
  NavArea* a = Rect({0, 0}, {10, 10});
  NavArea* b = Rect({20, 0}, {30, 10});
  NavHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({25, 0, 5}, 0.1f, hit));
  b->SetEnabled(false);
  EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 5}, 0.1f, hit));
  b->SetEnabled(true);
  EXPECT_TRUE(NavMesh::SamplePosition({25, 0, 5}, 0.1f, hit));
  Destroy(&b->gameObject());
  driver.Step(1);
  EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 5}, 0.1f, hit));
  a->SetRectangle({0, 0}, {30, 10}, 0.0f);  // reshaping is seen at once
  EXPECT_TRUE(NavMesh::SamplePosition({25, 0, 5}, 0.1f, hit));
}

TEST_F(NavMeshTest, ABadOutlineHoldsNoGroundAndSaysSo) {
  auto* a = Make("Sliver")->AddComponent<NavArea>();
  a->SetShape({{0, 0}, {5, 0}, {10, 0}}, 0.0f);
  EXPECT_FALSE(a->valid());
  EXPECT_TRUE(log.HasFragment("NavArea 'Sliver'"));
  NavHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 0}, 10.0f, hit));
}

// An L made two ways: one concave outline, or two overlapping rectangles whose inner corner is
// where their edges cross. From the end of one arm to the end of the other the shortest path
// bends once, at the inner corner (2, 2).
struct LShape {
  const char* name;
  std::vector<std::vector<Vec2>> outlines;
};

class NavLShapeTest : public NavMeshTest, public ::testing::WithParamInterface<LShape> {};

TEST_P(NavLShapeTest, PathBendsAtTheInnerCornerAndStaysOnTheGround) {
  for (const auto& outline : GetParam().outlines) Make("L")->AddComponent<NavArea>()->SetShape(outline, 0.0f);
  std::vector<Vec3> corners;
  const Vec3 from{9, 0, 1}, to{1, 0, 9};
  ASSERT_EQ(NavMesh::CalculatePath(from, to, corners), NavPathStatus::Complete);
  ASSERT_EQ(corners.size(), 3u);
  EXPECT_NEAR(Distance(corners[1], Vec3(2, 0, 2)), 0.0f, 1e-3f);
  EXPECT_NEAR(PathLength(corners), 2.0f * std::sqrt(50.0f), 1e-3f);
  auto* mesh = NavMesh::Current();
  for (std::size_t i = 1; i < corners.size(); ++i)
    for (int k = 0; k <= 20; ++k)
      EXPECT_TRUE(mesh->IsWalkable(Lerp(corners[i - 1], corners[i], k / 20.0f))) << i << "/" << k;
  // Along one arm the line stays inside: no bend.
  ASSERT_EQ(NavMesh::CalculatePath(from, {3, 0, 1}, corners), NavPathStatus::Complete);
  EXPECT_EQ(corners.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, NavLShapeTest,
    ::testing::Values(LShape{"concave", {{{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}}}},
                      LShape{"two_rectangles", {{{0, 0}, {10, 0}, {10, 2}, {0, 2}}, {{0, 0}, {2, 0}, {2, 10}, {0, 10}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavMeshTest, PathRoundAnObstacleBetweenAreasTakesTheShorterSide) {
  // A ring of four strips round a hole from x 2..8, z 2..8; the way from left to right goes round
  // the nearer (lower) side.
  Rect({0, 0}, {10, 2});
  Rect({0, 8}, {10, 10});
  Rect({0, 0}, {2, 10});
  Rect({8, 0}, {10, 10});
  std::vector<Vec3> corners;
  ASSERT_EQ(NavMesh::CalculatePath({1, 0, 3}, {9, 0, 3}, corners), NavPathStatus::Complete);
  const float expected = Distance(Vec3(1, 0, 3), Vec3(2, 0, 2)) + 6.0f + Distance(Vec3(8, 0, 2), Vec3(9, 0, 3));
  EXPECT_NEAR(PathLength(corners), expected, 1e-3f);
  for (const Vec3& c : corners) EXPECT_LE(c.z, 3.0f + 1e-4f);
}

TEST_F(NavMeshTest, TargetOffTheGroundOrOutOfReach) {
  Rect({0, 0}, {10, 10});
  Rect({20, 0}, {30, 10});
  std::vector<Vec3> corners;
  // Off the ground: the path ends at the ground point nearest the target.
  ASSERT_EQ(NavMesh::CalculatePath({5, 0, 5}, {5, 0, 14}, corners), NavPathStatus::Complete);
  EXPECT_NEAR(Distance(corners.back(), Vec3(5, 0, 10)), 0.0f, 1e-4f);
  // On an island that cannot be reached: a partial path towards it, ending on this side.
  ASSERT_EQ(NavMesh::CalculatePath({5, 0, 5}, {25, 0, 5}, corners), NavPathStatus::Partial);
  EXPECT_LE(corners.back().x, 10.0f + 1e-4f);
  EXPECT_GT(corners.back().x, 9.0f);
}

}  // namespace
