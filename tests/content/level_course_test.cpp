// The autopilot's reading of a level: where along each track the bus meets each trigger volume,
// and what lies ahead of it either way along the track and across an open junction bridge.
#include <gtest/gtest.h>

#include "content/autopilot/course.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/physics/collider.hpp"
#include "engine/spline/junction_switch.hpp"
#include "engine/spline/node.hpp"
#include "engine/spline/spline_computer.hpp"
#include "game/passengers/start_ending.hpp"
#include "game/passengers/zone_handler.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using content::Course;
using content::StretchAhead;
using content::StretchKind;
using engine::Spline;

// The bus reaches this far beyond its centre in every direction (the ball around its box).
const double kBusReach = glm::length(content::tuning::kBusSize) * 0.5;

class LevelCourseTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    root = Make("Level");
    main = Track("main", {{0, 0, 0}, {0, 0, 60}, {0, 0, 100}});
  }

  engine::SplineComputer* Track(const std::string& name, std::vector<engine::Vec3> points) {
    auto* spline = Make(name, &root->transform())->AddComponent<engine::SplineComputer>();
    spline->SetPoints(std::move(points));
    return spline;
  }

  // A trigger box lying along z at `at`, `length` long.
  template <class T>
  T* Trigger(engine::Vec3 at, float length, engine::Transform* parent = nullptr) {
    engine::GameObject* o = Make("Trigger", parent ? parent : &root->transform());
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {14.0f, 12.0f, length};
    return o->AddComponent<T>();
  }

  std::vector<StretchAhead> Ahead(const engine::SplineComputer& on, double distance,
                                  Spline::Direction direction) {
    std::vector<StretchAhead> out;
    course.Ahead(on, distance, direction, 1e9, out);
    return out;
  }

  engine::GameObject* root = nullptr;
  engine::SplineComputer* main = nullptr;
  Course course;
};

TEST_F(LevelCourseTest, AStretchSpansTheVolumeWidenedByTheBus) {
  Trigger<ZoneHandler>({0, 0, 50}, 10.0f)->zoneType = ZoneType::TopDown;
  Trigger<ZoneHandler>({0, 0, 80}, 4.0f)->zoneType = ZoneType::Left;
  course.Read(*root);
  const auto* stretches = course.StretchesOn(*main);
  ASSERT_NE(stretches, nullptr);
  ASSERT_EQ(stretches->size(), 2u);
  EXPECT_EQ((*stretches)[0].kind, StretchKind::Fast);
  EXPECT_NEAR((*stretches)[0].from, 45.0 - kBusReach, 0.6);
  EXPECT_NEAR((*stretches)[0].to, 55.0 + kBusReach, 0.6);
  EXPECT_EQ((*stretches)[1].kind, StretchKind::Slow);
}

TEST_F(LevelCourseTest, AheadCountsFromTheBusInItsWayOfTravel) {
  auto* zone = Trigger<ZoneHandler>({0, 0, 50}, 10.0f);
  Trigger<StartEnding>({0, 0, 95}, 4.0f);
  course.Read(*root);

  const auto forward = Ahead(*main, 10.0, Spline::Forward);
  ASSERT_EQ(forward.size(), 2u);
  EXPECT_EQ(forward[0].stretch->owner.Get(), zone);
  EXPECT_NEAR(forward[0].from, 35.0 - kBusReach, 0.6);
  EXPECT_EQ(forward[1].stretch->kind, StretchKind::End);

  // Backwards from 90 the end lies behind: only the zone is ahead, 35 units off.
  const auto backward = Ahead(*main, 90.0, Spline::Backward);
  ASSERT_EQ(backward.size(), 2u);
  EXPECT_EQ(backward[0].stretch->kind, StretchKind::End);  // the bus is inside it already
  EXPECT_LT(backward[0].from, 0.0);
  EXPECT_EQ(backward[1].stretch->owner.Get(), zone);
  EXPECT_NEAR(backward[1].from, 35.0 - kBusReach, 0.6);
}

TEST_F(LevelCourseTest, AnOpenBridgeLeadsTheWayOntoTheOtherTrack) {
  engine::SplineComputer* side = Track("side", {{0, 0, 60}, {40, 0, 100}, {80, 0, 140}});
  Trigger<ZoneHandler>({0, 0, 90}, 6.0f)->zoneType = ZoneType::Right;        // on main past the junction
  auto* end = Trigger<StartEnding>({80, 0, 140}, 4.0f, &side->transform());  // at the end of the side track
  engine::GameObject* junction = Make("Junction", &root->transform());
  auto* node = junction->AddComponent<engine::Node>();
  node->AddConnection(main, 1);
  node->AddConnection(side, 0);
  auto* sw = junction->AddComponent<engine::JunctionSwitch>();
  sw->bridges.push_back({.from = 0, .to = 1, .active = false});
  course.Read(*root);

  // Shut, the way runs on along main.
  auto ahead = Ahead(*main, 10.0, Spline::Forward);
  ASSERT_FALSE(ahead.empty());
  EXPECT_EQ(ahead[0].stretch->kind, StretchKind::Slow);

  // Open, main past the junction is left behind and the side track's end is ahead.
  sw->SetAllActive(true);
  ahead = Ahead(*main, 10.0, Spline::Forward);
  ASSERT_EQ(ahead.size(), 1u);
  EXPECT_EQ(ahead[0].stretch->owner.Get(), end);
  EXPECT_GT(ahead[0].from, 50.0 + side->length() - 20.0);  // near the side track's far end
  EXPECT_LT(ahead[0].from, 50.0 + side->length());

  // A volume switched off with its track is not met.
  side->gameObject().SetActive(false);
  EXPECT_TRUE(Ahead(*main, 10.0, Spline::Forward).empty());
}

}  // namespace
