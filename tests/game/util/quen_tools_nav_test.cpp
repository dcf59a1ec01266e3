// The toolkit's walkable-ground queries.
#include "game/util/quen_tools_nav.hpp"

#include <gtest/gtest.h>

#include "engine/nav/nav_area.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

namespace QT = TarnwickUtils::QuenTools;
using engine::Vec3;

class QuenToolsNavTest : public holdline::testing::EngineTest {
 protected:
  // A 10 x 10 square of ground at height 0, from x 0..10 and z 0..10.
  void Ground(engine::Vec2 min = {0, 0}, engine::Vec2 max = {10, 10}) {
    Make("Ground")->AddComponent<engine::NavArea>()->SetRectangle(min, max, 0.0f);
  }
};

TEST_F(QuenToolsNavTest, ThePointOnTheGroundNearestTheQuery) {
  Ground();
  const Vec3 onIt = QT::GetPointOnNavMesh({5, 0, 5}, 1.0f);
  EXPECT_NEAR(onIt.x, 5, 1e-4f);
  EXPECT_NEAR(onIt.z, 5, 1e-4f);
  // The point lies 2 beyond the edge at x = 10, within the search radius of 3, so it moves to the
  // edge and keeps its z.
  const Vec3 snapped = QT::GetPointOnNavMesh({12, 0, 5}, 3.0f);
  EXPECT_NEAR(snapped.x, 10, 1e-4f);
  EXPECT_NEAR(snapped.z, 5, 1e-4f);
}

TEST_F(QuenToolsNavTest, TheSearchWidensByAHundredAtATime) {
  Ground({250, 0}, {260, 10});
  // The radii tried are 1, 101, 201 and 301, and the ground starts 250 away. A search that
  // succeeds late logs nothing.
  const Vec3 far = QT::GetPointOnNavMesh({0, 0, 5}, 1.0f);  // found on the third widening (301)
  EXPECT_NEAR(far.x, 250, 1e-3f);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(QuenToolsNavTest, NoGroundAtAllGivesThePointBackAfterBoundedRetries) {
  const Vec3 lost = QT::GetPointOnNavMesh({1, 2, 3}, 5.0f);
  EXPECT_EQ(lost, (Vec3{1, 2, 3}));
  // However many retries were made, the failure is logged once.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(QuenToolsNavTest, RandomPointsLandOnTheGroundNearTheCentre) {
  Ground();
  // A fixed seed makes the fifty points the same on every run.
  engine::Random::Global().Seed(7);
  for (int i = 0; i < 50; ++i) {
    const Vec3 p = QT::GetRandomPoint({5, 0, 5}, 3.0f);
    // A radius of 3 around 5 gives 2..8 on both axes. That lies well inside the 10 x 10 ground, so
    // its edges do not affect the limits.
    EXPECT_GE(p.x, 2.0f - 1e-4f);
    EXPECT_LE(p.x, 8.0f + 1e-4f);
    EXPECT_GE(p.z, 2.0f - 1e-4f);
    EXPECT_LE(p.z, 8.0f + 1e-4f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
  }
}

}  // namespace
