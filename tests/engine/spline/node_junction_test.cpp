/*
 * Runs followers over a main line that meets a branch at a node, and checks when passing the node
 * is reported and when a junction bridge moves the follower to the other spline. The fixture
 * builds the splines, then the node's connections, then the bridge that refers to those
 * connections by index. Tests move followers either by running frames at a set speed, or with
 * speed zero and explicit Move calls, which give exact distances. Reports gather in one list of
 * strings, in the order they arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/spline/junction_switch.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// A main line along +x (points every 10 units) and a branch leaving its point 2 (x = 20) towards
// +z, joined by one node with a junction switch whose one bridge leads from the main line onto
// the branch.
class JunctionTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    main = Make("Main")->AddComponent<SplineComputer>();
    main->SetPoints({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}});
    branch = Make("Branch")->AddComponent<SplineComputer>();
    branch->SetPoints({{20, 0, 0}, {20, 0, 10}, {20, 0, 20}});
    GameObject* at = Make("Junction");
    node = at->AddComponent<Node>();
    // The order of these calls fixes the connection indices: the main line gets 0 and the branch
    // 1, which the bridge below uses as from and to.
    node->AddConnection(main, 2);
    node->AddConnection(branch, 0);
    junction = at->AddComponent<JunctionSwitch>();
    junction->bridges.push_back({.from = 0, .to = 1, .active = false});
  }

  SplineFollower* Follower(float speed, double start = 0.0, Spline::Direction dir = Spline::Forward) {
    auto* f = Make("Bus")->AddComponent<SplineFollower>();
    f->followSpeed = speed;
    f->startPosition = start;
    f->direction = dir;
    f->SetSpline(main);
    // Each call adds one string, however many nodes it lists. The spline name is read during the
    // call, so it shows where the follower was when the pass was reported.
    f->onNode.Add([this, f](const std::vector<NodeConnection>& passed) {
      std::string entry = f->spline()->name() + ":";
      for (const auto& c : passed) entry += " " + c.node->name() + "@" + std::to_string(c.pointIndex);
      events.push_back(entry);
    });
    return f;
  }

  SplineComputer* main = nullptr;
  SplineComputer* branch = nullptr;
  Node* node = nullptr;
  JunctionSwitch* junction = nullptr;
  std::vector<std::string> events;
};

TEST_F(JunctionTest, NodeListsItsConnectionsAndEachSplineItsNodes) {
  ASSERT_EQ(node->connections().size(), 2u);
  EXPECT_EQ(node->connections()[1].spline.Get(), branch);
  EXPECT_EQ(node->connections()[1].pointIndex, 0);
  ASSERT_EQ(main->nodes().size(), 1u);
  EXPECT_EQ(main->nodes()[0].node.Get(), node);
  EXPECT_EQ(main->nodes()[0].pointIndex, 2);
  EXPECT_EQ(node->ConnectionIndex(branch), 1);
}

TEST_F(JunctionTest, BadConnectionsAreRefusedWithALogLine) {
  EXPECT_FALSE(node->AddConnection(main, 9));
  EXPECT_FALSE(node->AddConnection(nullptr, 0));
  EXPECT_FALSE(node->AddConnection(main, 2));  // already there
  EXPECT_EQ(node->connections().size(), 2u);
  EXPECT_TRUE(log.HasFragment("point 9 is not on spline 'Main'"));
}

TEST_F(JunctionTest, NodeEventFiresOncePerPass) {
  SplineFollower* f = Follower(10.0f);
  driver.StepSeconds(1.5f);  // x = 15: not there yet
  EXPECT_TRUE(events.empty());
  driver.StepSeconds(1.0f);  // past x = 20
  EXPECT_EQ(events, (std::vector<std::string>{"Main: Junction@2"}));
  driver.StepSeconds(3.0f);  // on to the end and standing there
  EXPECT_EQ(events.size(), 1u);

  // Turning round passes it a second time, once.
  f->direction = Spline::Backward;
  // Thirty units back from the end at x = 40 lead to x = 10, crossing the node at 20 once.
  driver.StepSeconds(3.0f);
  EXPECT_EQ(events.size(), 2u);
}

TEST_F(JunctionTest, StoppingExactlyOnANodeAndLeavingItCountsOnePass) {
  SplineFollower* f = Follower(0.0f);
  driver.Step(1);
  f->Move(20.0);  // lands on the node
  // A move of zero while standing on the node must add no second report, and neither must the move
  // away from it.
  f->Move(0.0);
  f->Move(5.0);   // leaves it
  EXPECT_EQ(events, (std::vector<std::string>{"Main: Junction@2"}));
  // Starting on a node is not passing it.
  SplineFollower* g = Follower(5.0f, 0.5);
  // Half of the main line is x = 20, the node's own point. The first follower has speed zero, so
  // these frames add no reports from it.
  driver.Step(10);
  EXPECT_GT(g->percent(), 0.5);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(JunctionTest, NodesPassedInOneFrameComeInOneListInTheOrderMet) {
  GameObject* other = Make("Second");
  auto* second = other->AddComponent<Node>();
  second->AddConnection(main, 1);
  SplineFollower* f = Follower(0.0f);
  driver.Step(1);
  f->Move(35.0);
  EXPECT_EQ(events, (std::vector<std::string>{"Main: Second@1 Junction@2"}));
  events.clear();
  f->direction = Spline::Backward;
  // From x = 35 back past 20 and then 10, so the same two nodes come in reverse order.
  f->Move(35.0);
  EXPECT_EQ(events, (std::vector<std::string>{"Main: Junction@2 Second@1"}));
}

TEST_F(JunctionTest, InactiveBridgeLetsTheFollowerRunOn) {
  SplineFollower* f = Follower(10.0f);
  driver.StepSeconds(3.0f);
  EXPECT_EQ(f->spline(), main);
  EXPECT_NEAR(f->transform().position().x, 30.0f, 0.2f);
  EXPECT_NEAR(f->transform().position().z, 0.0f, 1e-4f);
}

TEST_F(JunctionTest, ActiveBridgeCarriesTheFollowerOntoTheBranchWithTheRestOfItsStep) {
  junction->SetAllActive(true);
  SplineFollower* f = Follower(0.0f);
  driver.Step(1);
  f->Move(25.0);  // 20 to the node, 5 more on the branch
  EXPECT_EQ(f->spline(), branch);
  EXPECT_EQ(f->direction, Spline::Forward);
  EXPECT_NEAR(Distance(f->transform().position(), Vec3(20, 0, 5)), 0.0f, 1e-3f);
  EXPECT_NEAR(Distance(f->transform().forward(), vec3::forward), 0.0f, 1e-3f);
  // Reported on the spline it passed the node on; the branch's own point does not count again.
  EXPECT_EQ(events, (std::vector<std::string>{"Main: Junction@2"}));
  driver.StepSeconds(1.0f);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(JunctionTest, BridgesGoOneWay) {
  junction->SetAllActive(true);
  auto* f = Make("Back")->AddComponent<SplineFollower>();
  f->SetSpline(branch);
  f->startPosition = 1.0;
  f->direction = Spline::Backward;
  driver.Step(1);
  // The move is longer than the branch's 20 units, so distance is left over at the node, which a
  // bridge leading from the branch could have carried onto the main line.
  f->Move(30.0);  // down the branch to its start, on the node: no bridge leads from the branch
  EXPECT_EQ(f->spline(), branch);
  EXPECT_EQ(f->percent(), 0.0);
}

TEST_F(JunctionTest, AHandlerThatReplacesTheSplineHasTheLastWord) {
  junction->SetAllActive(true);
  auto* elsewhere = Make("Elsewhere")->AddComponent<SplineComputer>();
  elsewhere->SetPoints({{0, 5, 0}, {10, 5, 0}});
  SplineFollower* f = Follower(0.0f);
  // Added after the recording handler. The active bridge would lead to the branch, yet the spline
  // set here must still be the current one once Move returns.
  f->onNode.Add([&](const std::vector<NodeConnection>&) { f->SetSpline(elsewhere); });
  driver.Step(1);
  f->Move(25.0);
  EXPECT_EQ(f->spline(), elsewhere);
}

TEST_F(JunctionTest, ABridgeNamingAMissingConnectionIsSkippedWithOneLogLine) {
  junction->bridges = {{.from = 0, .to = 7, .active = true}};
  SplineFollower* f = Follower(20.0f);
  // At speed 20 this covers 30 units, so the node at 20 is passed once; a second log line would
  // mean the bridge was reported again without a new pass.
  driver.StepSeconds(1.5f);
  EXPECT_EQ(f->spline(), main);
  int lines = 0;
  for (const auto& line : log.Lines())
    lines += line.text.find("names a connection the node does not have") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

TEST_F(JunctionTest, DestroyedNodeDropsOutOfTheSpline) {
  SplineFollower* f = Follower(10.0f);
  // The spline's node list is read only after frames have run, so the test doesn't require the
  // node to be gone at once.
  Destroy(&node->gameObject());
  driver.StepSeconds(3.0f);
  EXPECT_TRUE(main->nodes().empty());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(f->spline(), main);
}

}  // namespace
