/*
 * Walks agents over small flat areas and checks where they are after a given simulated time. A
 * test lays the ground, places an agent, gives it a destination and then steps the driver, which
 * is what moves it. Distances and speeds are chosen so that the expected position follows from
 * speed times time. Arrivals are counted through the agent's own event, so a repeated or missing
 * report shows up as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_area.hpp"
#include "engine/nav/nav_mesh.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class NavAgentTest : public holdline::testing::EngineTest {
 protected:
  NavArea* Rect(Vec2 min, Vec2 max, float height = 0.0f) {
    auto* a = Make("Area")->AddComponent<NavArea>();
    a->SetRectangle(min, max, height);
    return a;
  }
  NavAgent* Agent(const Vec3& at, float speed = 2.0f) {
    GameObject* o = Make("Walker");
    o->transform().SetPosition(at);
    auto* agent = o->AddComponent<NavAgent>();
    agent->speed = speed;
    // Agents made here all add to the one counter of the fixture.
    agent->onArrived.Add([this] { ++arrivals; });
    return agent;
  }
  Vec3 At(const NavAgent* a) const { return a->transform().position(); }
  int arrivals = 0;
};

TEST_F(NavAgentTest, StraightWalkTakesDistanceOverSpeedAndFacesTheWay) {
  Rect({-5, -5}, {15, 5});
  NavAgent* a = Agent({0, 0, 0}, 2.0f);
  ASSERT_TRUE(a->SetDestination({10, 0, 0}));
  EXPECT_TRUE(a->hasPath());
  EXPECT_NEAR(a->remainingDistance(), 10.0f, 1e-4f);
  driver.StepSeconds(2.5f);
  EXPECT_NEAR(At(a).x, 5.0f, 1e-3f);
  EXPECT_NEAR(a->remainingDistance(), 5.0f, 1e-3f);
  EXPECT_NEAR(Distance(a->transform().forward(), vec3::right), 0.0f, 1e-3f);
  EXPECT_NEAR(Distance(a->velocity(), Vec3(2, 0, 0)), 0.0f, 1e-3f);
  // This makes 4.95 s, or 9.9 of the 10 units, so the agent is just short. The next 0.1 s would
  // carry it to 10.1, but it has to end exactly on the target.
  driver.StepSeconds(2.45f);
  EXPECT_FALSE(a->HasArrived());
  driver.StepSeconds(0.1f);
  EXPECT_TRUE(a->HasArrived());
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->remainingDistance(), 0.0f);
  EXPECT_NEAR(Distance(At(a), Vec3(10, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(NavAgentTest, WalksRoundTheCornerOfAnLAndNeverLeavesIt) {
  Make("L")->AddComponent<NavArea>()->SetShape({{0, 0}, {10, 0}, {10, 2}, {2, 2}, {2, 10}, {0, 10}}, 0.0f);
  NavAgent* a = Agent({9, 0, 1}, 3.0f);
  a->SetDestination({1, 0, 9});
  NavMesh* mesh = NavMesh::Current();
  // The shortest way bends at the inner corner (2, 2). Each leg spans 7 by 1 units, so each is
  // sqrt(50) long.
  const float length = 2.0f * std::sqrt(50.0f);
  // The walking time in whole frames, rounded up, with two frames to spare.
  const int frames = static_cast<int>(std::ceil(length / 3.0f / driver.frameTime())) + 2;
  for (int i = 0; i < frames; ++i) {
    driver.Step(1);
    // Checked after each frame, because a cut corner would not show in the final position.
    ASSERT_TRUE(mesh->IsWalkable(At(a))) << "frame " << i << " at " << At(a).x << ", " << At(a).z;
  }
  EXPECT_TRUE(a->HasArrived());
  EXPECT_NEAR(Distance(At(a), Vec3(1, 0, 9)), 0.0f, 1e-4f);
  EXPECT_EQ(arrivals, 1);
}

TEST_F(NavAgentTest, ArrivalIsReportedOnceEvenWhenReAimedEveryFrame) {
  Rect({-5, -5}, {15, 5});
  NavAgent* a = Agent({0, 0, 0}, 4.0f);
  for (int i = 0; i < 120; ++i) {
    a->SetDestination({6, 0, 0});  // the way a follower keeps re-aiming at a gate
    driver.Step(1);
  }
  EXPECT_EQ(arrivals, 1);
  EXPECT_TRUE(a->HasArrived());
  // A new destination further away is a new walk and a new arrival.
  a->SetDestination({-4, 0, 0});
  EXPECT_FALSE(a->HasArrived());
  // From x = 6 to -4 is 10 units, which takes 2.5 s at speed 4.
  driver.StepSeconds(3.0f);
  EXPECT_EQ(arrivals, 2);
}

TEST_F(NavAgentTest, DisabledAgentDoesNotMove) {
  Rect({-5, -5}, {15, 5});
  NavAgent* a = Agent({0, 0, 0});
  a->SetDestination({10, 0, 0});
  driver.StepSeconds(1.0f);
  a->SetEnabled(false);
  const Vec3 stopped = At(a);
  driver.StepSeconds(2.0f);
  EXPECT_EQ(At(a), stopped);
  EXPECT_FALSE(a->SetDestination({-4, 0, 0}));
  EXPECT_FALSE(a->SetDestination({-4, 0, 0}));
  int lines = 0;
  // Each matching line adds one. Two refused calls in a row must leave a single line, so that
  // re-aiming every frame does not flood the log.
  for (const auto& l : log.Lines()) lines += l.text.find("while disabled") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // Enabled again it has dropped its old path and waits for a new one.
  a->SetEnabled(true);
  driver.StepSeconds(1.0f);
  EXPECT_EQ(At(a), stopped);
  EXPECT_TRUE(a->SetDestination({10, 0, 0}));
  driver.StepSeconds(1.0f);
  EXPECT_GT(At(a).x, stopped.x + 1.5f);
  EXPECT_EQ(arrivals, 0);
}

TEST_F(NavAgentTest, StoppedAgentHoldsItsPath) {
  Rect({-5, -5}, {15, 5});
  NavAgent* a = Agent({0, 0, 0});
  a->SetDestination({10, 0, 0});
  a->isStopped = true;
  driver.StepSeconds(1.0f);
  EXPECT_EQ(At(a), Vec3(0, 0, 0));
  EXPECT_TRUE(a->hasPath());
  a->isStopped = false;
  driver.StepSeconds(1.0f);
  EXPECT_NEAR(At(a).x, 2.0f, 1e-3f);
}

TEST_F(NavAgentTest, StopsStoppingDistanceShort) {
  Rect({-5, -5}, {15, 5});
  NavAgent* a = Agent({0, 0, 0});
  a->stoppingDistance = 1.5f;
  a->SetDestination({10, 0, 0});
  driver.StepSeconds(6.0f);
  EXPECT_TRUE(a->HasArrived());
  // The walk ends 1.5 before the target: 10 - 1.5 = 8.5.
  EXPECT_NEAR(At(a).x, 8.5f, 1e-3f);
}

TEST_F(NavAgentTest, AccelerationRampsUpAndBrakesToAStandAtTheTarget) {
  Rect({-5, -5}, {25, 5});
  NavAgent* a = Agent({0, 0, 0}, 4.0f);
  a->acceleration = 4.0f;
  a->SetDestination({20, 0, 0});
  driver.StepSeconds(0.5f);
  // 0.5 s at an acceleration of 4 gives a speed of 2.
  EXPECT_NEAR(Magnitude(a->velocity()), 2.0f, 0.1f);  // half-way to full speed
  // Keeps the largest x reached, so overshooting and coming back would still be noticed. The limit
  // of 600 frames ends the loop if the agent fails to arrive.
  float furthest = 0.0f;
  for (int i = 0; i < 600 && !a->HasArrived(); ++i) {
    driver.Step(1);
    furthest = std::max(furthest, At(a).x);
  }
  EXPECT_TRUE(a->HasArrived());
  EXPECT_LE(furthest, 20.0f + 1e-4f);
  EXPECT_NEAR(At(a).x, 20.0f, 1e-3f);
}

TEST_F(NavAgentTest, StartingOffTheGroundItWalksOntoItFirst) {
  Rect({0, 0}, {10, 10});
  NavAgent* a = Agent({-2, 0, 5});
  a->SetDestination({5, 0, 5});
  // The first corner is the ground point nearest the start, the second is the destination.
  ASSERT_EQ(a->steeringCorners().size(), 2u);
  EXPECT_NEAR(Distance(a->steeringCorners()[0], Vec3(0, 0, 5)), 0.0f, 1e-4f);
  // 2 units to the edge and 5 beyond it take 3.5 s at speed 2.
  driver.StepSeconds(4.0f);
  EXPECT_TRUE(a->HasArrived());
  EXPECT_NEAR(Distance(At(a), Vec3(5, 0, 5)), 0.0f, 1e-4f);
}

TEST_F(NavAgentTest, MovedByHandMidWalkItCarriesOnFromThere) {
  Rect({-5, -5}, {15, 5});
  NavAgent* a = Agent({0, 0, 0});
  a->SetDestination({10, 0, 0});
  driver.StepSeconds(1.0f);
  // The remaining way is now sqrt(10² + 4²), about 10.8 units or 5.4 s, well within the 8 s below.
  a->transform().SetPosition({0, 0, 4});
  driver.StepSeconds(8.0f);
  EXPECT_TRUE(a->HasArrived());
  EXPECT_NEAR(Distance(At(a), Vec3(10, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(NavAgentTest, TurnsAtItsAngularSpeed) {
  Rect({-10, -10}, {10, 10});
  NavAgent* a = Agent({0, 0, 0}, 1.0f);
  a->angularSpeed = 90.0f;
  a->SetDestination({0, 0, -8});  // straight behind it
  driver.StepSeconds(1.0f);
  EXPECT_NEAR(Angle(a->transform().forward(), vec3::forward), 90.0f, 2.0f);
  // 2.1 s at 90 degrees a second allows 189 degrees, enough for the half turn. At speed 1 the
  // target is still far off, so the agent is walking throughout.
  driver.StepSeconds(1.1f);
  EXPECT_NEAR(Distance(a->transform().forward(), vec3::back), 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, WarpPutsItOnTheGroundAndDropsThePath) {
  Rect({0, 0}, {10, 10}, 1.0f);
  NavAgent* a = Agent({5, 1, 5});
  a->baseOffset = 0.5f;
  a->SetDestination({9, 1, 9});
  EXPECT_TRUE(a->Warp({14, 0, 3}));
  // x is pulled back from 14 to the edge at 10, and y is the area's height 1 plus the base offset
  // 0.5.
  EXPECT_NEAR(Distance(At(a), Vec3(10, 1.5f, 3)), 0.0f, 1e-4f);
  EXPECT_FALSE(a->hasPath());
  // Stepping on shows that no leftover path pulls the agent away.
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(Distance(At(a), Vec3(10, 1.5f, 3)), 0.0f, 1e-4f);
}

TEST_F(NavAgentTest, WithNoGroundAtAllItWalksStraightAndSaysSo) {
  NavAgent* a = Agent({0, 0, 0});
  a->SetDestination({4, 0, 0});
  driver.StepSeconds(2.5f);
  EXPECT_TRUE(a->HasArrived());
  EXPECT_NEAR(At(a).x, 4.0f, 1e-4f);
  EXPECT_TRUE(log.HasFragment("no walkable area"));
}

}  // namespace
