// The track's log reports: junction passages of a follower and a spline's point count. A
// junction trigger recognises the bus and changes nothing.
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/spline/junction_switch.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/convoy/bus.hpp"
#include "game/convoy/junction_updater.hpp"
#include "game/convoy/route_switch.hpp"
#include "game/convoy/way_poiny_extrect.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class RouteReportTest : public holdline::testing::EngineTest {
 protected:
  SplineComputer* main = nullptr;
  SplineComputer* branch = nullptr;
  Node* node = nullptr;
  SplineFollower* follower = nullptr;

  // A main line of five points with a junction at point 2 (halfway) that also joins a branch at
  // its point 0; no bridge is open, so the follower runs on.
  void BuildTrack() {
    main = Make("Main")->AddComponent<SplineComputer>();
    main->SetPoints({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}});
    branch = Make("Branch")->AddComponent<SplineComputer>();
    branch->SetPoints({{0, 0, 20}, {10, 0, 30}, {20, 0, 40}});
    GameObject* junction = Make("Junction");
    node = junction->AddComponent<Node>();
    // A failed ASSERT returns from BuildTrack only, not from the test that called it, which would
    // then run on a half-joined node. The main line is joined before the branch, the same order in
    // which kPassage lists them.
    ASSERT_TRUE(node->AddConnection(main, 2));
    ASSERT_TRUE(node->AddConnection(branch, 0));
  }
  // Call BuildTrack first: the follower is handed `main`, which is null until then. At 30 units a
  // second, a one-second run covers about 30 of the main line's 40 units, past the junction at 20
  // and short of the end.
  SplineFollower* MakeFollower(GameObject* on) {
    auto* f = on->AddComponent<SplineFollower>();
    f->SetSpline(main);
    f->followSpeed = 30.0f;
    return f;
  }
  // The lines logged from "Junction..." on.
  std::vector<std::string> Report() const {
    // Once a line starts with "Junction", that line and all later ones are kept, so an unexpected
    // message or a second passage also breaks the comparison with kPassage. With no such line the
    // result is empty.
    std::vector<std::string> out;
    bool on = false;
    for (const auto& line : log.Lines()) {
      // rfind with position 0 can match only at the start of the line, so this is a prefix test.
      on = on || line.text.rfind("Junction", 0) == 0;
      if (on) out.push_back(line.text);
    }
    return out;
  }
  // The second line is the junction's place along the main line: point 2 of points 0 to 4 gives 2
  // / 4 = 0.5.
  const std::vector<std::string> kPassage = {"Junctionat Point2", "0.5", "Mainat Point2", "Branchat Point0"};
};

TEST_F(RouteReportTest, AFollowerOnItsOwnObjectReportsTheJunctionItPasses) {
  engine.BeginBuild();
  BuildTrack();
  GameObject* bus = Make("Bus");
  follower = MakeFollower(bus);
  bus->AddComponent<RouteSwitch>();
  engine.EndBuild();
  driver.StepSeconds(1.0f);
  EXPECT_EQ(Report(), kPassage);
  EXPECT_EQ(follower->spline(), main);  // reporting switches nothing
}

TEST_F(RouteReportTest, TheSceneFollowerIsUsedWhenTheObjectHasNone) {
  engine.BeginBuild();
  BuildTrack();
  follower = MakeFollower(Make("Bus"));
  // The router object carries no follower of its own, so the assigned one is the only one it can
  // report on.
  Make("Router")->AddComponent<RouteSwitch>()->follower = follower;
  engine.EndBuild();
  driver.StepSeconds(1.0f);
  EXPECT_EQ(Report(), kPassage);
}

TEST_F(RouteReportTest, AFollowerOfItsOwnWinsOverTheSceneOne) {
  engine.BeginBuild();
  BuildTrack();
  SplineFollower* sceneOne = MakeFollower(Make("Parked"));
  // Standing still, this follower does not reach the junction. If the switch listened to it
  // instead of the bus's own follower, the report would be empty.
  sceneOne->followSpeed = 0.0f;
  GameObject* bus = Make("Bus");
  follower = MakeFollower(bus);
  bus->AddComponent<RouteSwitch>()->follower = sceneOne;
  engine.EndBuild();
  driver.StepSeconds(1.0f);
  EXPECT_EQ(Report(), kPassage);
}

TEST_F(RouteReportTest, ARemovedReporterHearsNoMorePassages) {
  engine.BeginBuild();
  BuildTrack();
  follower = MakeFollower(Make("Bus"));
  auto* router = Make("Router")->AddComponent<RouteSwitch>();
  router->follower = follower;
  engine.EndBuild();
  // One frame runs with the reporter alive while the follower is still far from the junction, so
  // the destruction comes before the passage.
  driver.Step();
  Destroy(router);
  driver.StepSeconds(1.0f);
  EXPECT_TRUE(Report().empty());
  // The follower outlives the reporter, so the handler must be gone from its event and not merely
  // silent.
  EXPECT_TRUE(follower->onNode.Empty());
}

TEST_F(RouteReportTest, WithoutAFollowerNothingIsReported) {
  engine.BeginBuild();
  BuildTrack();
  Make("Router")->AddComponent<RouteSwitch>();
  engine.EndBuild();
  driver.Step(3);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(RouteReportTest, TheWayPointReaderLogsTheSplinePointCount) {
  engine.BeginBuild();
  BuildTrack();
  // The main line has five points and the branch three, so "TotalPoint5" also shows which spline
  // was read.
  Make("Points")->AddComponent<WayPoinyExtrect>()->spline = main;
  Make("NoSpline")->AddComponent<WayPoinyExtrect>();
  engine.EndBuild();
  driver.Step();
  EXPECT_TRUE(log.Has("TotalPoint5"));
  EXPECT_TRUE(log.HasFragment("WayPoinyExtrect on NoSpline: no spline set"));
}

TEST_F(RouteReportTest, TheBusEnteringAJunctionTriggerLeavesTheJunctionsAsTheyAre) {
  engine.BeginBuild();
  GameObject* gate = Make("JunctionGate");
  auto* volume = gate->AddComponent<BoxCollider>();
  volume->isTrigger = true;
  volume->size = Vec3(4.0f);
  auto* updater = gate->AddComponent<JunctionUpdater>();
  auto* a = Make("A")->AddComponent<JunctionSwitch>();
  // The two bridges start in opposite states, so that opening both, closing both or toggling them
  // would change at least one.
  a->bridges = {{.from = 0, .to = 1, .active = true}};
  auto* b = Make("B")->AddComponent<JunctionSwitch>();
  b->bridges = {{.from = 0, .to = 1, .active = false}};
  updater->junctionA = a;
  updater->junctionB = b;
  GameObject* bus = Make("Bus");
  // The bus starts ten units away from the gate, so that the later move to the origin is an entry
  // and not an overlap present from the start.
  bus->transform().SetPosition({0, 0, 10});
  bus->AddComponent<Bus>();
  bus->AddComponent<BoxCollider>();
  auto* body = bus->AddComponent<Rigidbody>();
  body->isKinematic = true;
  engine.EndBuild();
  driver.Step();
  bus->transform().SetPosition({0, 0, 0});
  driver.Step(3);
  EXPECT_TRUE(a->bridges[0].active);
  EXPECT_FALSE(b->bridges[0].active);
  EXPECT_FALSE(updater->canUpdateJunction);
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
