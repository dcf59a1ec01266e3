// The train is laid again only when something it is laid from changed: each change below must
// still move the cars to where they belong on the next frame, as if nothing had been kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/look/vehicle_look.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using namespace engine;
namespace look = content::look;

// Bus half length 3, gap 0.5, cars of half length 2: the first car's centre is 5.5 behind the bus,
// each further active car 4.5 behind the one before.
constexpr double kFirstBehind = 5.5, kNextBehind = 4.5;

class TrainFollowerTest : public holdline::testing::EngineTest {
 public:
  using EngineTest::driver;
  SplineComputer* track = nullptr;
  SplineComputer* other = nullptr;
  SplineFollower* follower = nullptr;
  GameObject* vehicle = nullptr;
  GameObject* body = nullptr;
  std::vector<GameObject*> cars;

  void SetUp() override {
    track = Make("Track")->AddComponent<SplineComputer>();
    track->SetPoints({{0, 0, 0}, {0, 0, 30}, {20, 0, 50}, {40, 0, 50}});
    other = Make("Other")->AddComponent<SplineComputer>();
    other->SetPoints({{100, 0, 0}, {100, 0, 60}, {130, 0, 90}});
    GameObject* bus = Make("Bus");
    follower = bus->AddComponent<SplineFollower>();
    follower->SetSpline(track);
    body = Make("Body", &bus->transform());
    vehicle = Make("Vehicle");
    auto* train = Make("Train")->AddComponent<look::TrainFollower>();
    train->leader = follower;
    train->leaderBody = &body->transform();
    train->leaderHalfLength = 3.0f;
    train->gap = 0.5f;
    for (int i = 0; i < 3; ++i) {
      cars.push_back(Make("Car" + std::to_string(i), &vehicle->transform()));
      train->cars.push_back({&cars.back()->transform(), 2.0f});
    }
    cars[1]->SetActive(false);
    driver.Step();
    follower->SetPercent(track->spline().DistanceToPercent(45.0));
    driver.Step();
    driver.Step();  // a frame with nothing new: the cars are kept as laid
  }

  // Where a car stands and faces when it is `behind` units behind the bus's point on `on`.
  void ExpectOnTrack(int car, const SplineComputer& on, double behind, const std::string& why) {
    const Spline& curve = on.spline();
    const double d = follower->percent() * curve.length() + body->transform().localPosition().z - behind;
    const SplineSample s = curve.EvaluateAtDistance(d);
    // Before the track's start, straight back from it.
    const Vec3 at = s.position + s.forward * static_cast<float>(std::min(d, 0.0));
    const Transform& t = cars[static_cast<std::size_t>(car)]->transform();
    EXPECT_LT(Distance(t.position(), at), 1e-3f) << why << ": car " << car;
    EXPECT_GT(glm::dot(t.forward(), s.forward), 0.999f) << why << ": car " << car;
  }
};

TEST_F(TrainFollowerTest, EveryChangeItIsLaidFromLaysTheCarsAgain) {
  struct Case {
    const char* change;
    std::function<void(TrainFollowerTest&)> apply;
    // The active cars after the change, and the track they should be on.
    std::vector<int> active;
    bool onOther = false;
  };
  const std::vector<Case> cases = {
      {"the bus moved along the track",
       [](TrainFollowerTest& f) { f.follower->SetPercent(f.track->spline().DistanceToPercent(52.0)); }, {0, 2}},
      {"a car was moved by something else",
       [](TrainFollowerTest& f) { f.cars[0]->transform().SetPosition({80.0f, 3.0f, -5.0f}); }, {0, 2}},
      {"the cars' parent moved", [](TrainFollowerTest& f) { f.vehicle->transform().SetPosition({7.0f, 0.0f, 3.0f}); },
       {0, 2}},
      {"the cars' parent turned",
       [](TrainFollowerTest& f) { f.vehicle->transform().SetLocalEulerAngles({0.0f, 40.0f, 0.0f}); }, {0, 2}},
      {"a switched-off car was switched on", [](TrainFollowerTest& f) { f.cars[1]->SetActive(true); }, {0, 1, 2}},
      {"a car was switched off", [](TrainFollowerTest& f) { f.cars[0]->SetActive(false); }, {2}},
      {"the track's object moved", [](TrainFollowerTest& f) { f.track->transform().SetPosition({0.0f, 2.0f, 6.0f}); },
       {0, 2}},
      {"the track's object moved under a bus at its start",
       [](TrainFollowerTest& f) {
         f.follower->SetPercent(0.0);
         f.driver.Step();
         f.track->transform().SetPosition({0.0f, 2.0f, 6.0f});
       },
       {0, 2}},
      {"the track's points were replaced",
       [](TrainFollowerTest& f) { f.track->SetPoints({{0, 0, 0}, {10, 0, 30}, {-20, 0, 60}, {0, 0, 90}}); }, {0, 2}},
      {"the bus's body was pushed ahead", [](TrainFollowerTest& f) { f.body->transform().SetLocalPosition({0, 0, 1.5f}); },
       {0, 2}},
      {"the bus went onto another track",
       [](TrainFollowerTest& f) {
         f.follower->SetSpline(f.other);
         f.follower->SetPercent(f.other->spline().DistanceToPercent(40.0));
       },
       {0, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    cars.clear();
    engine.DestroyAllObjects();
    SetUp();
    c.apply(*this);
    driver.Step();
    double behind = kFirstBehind;
    for (int car : c.active) {
      ExpectOnTrack(car, c.onOther ? *other : *track, behind, c.change);
      behind += kNextBehind;
    }
  }
}

}  // namespace
