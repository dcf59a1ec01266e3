// A small game scene for driving: the state hub, the gameplay hub, the registry with a camera
// rig animator, a straight track and a bus whose controller runs one bus behaviour, plus a probe
// that records the follow speed after every fixed step. The scene is registered, so it can be
// reloaded; the behaviour asset lives in the fixture and outlives each scene, as assets do.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/spline/spline_computer.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_behaviour.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "tests/game/vehicle/input_fixture.hpp"

namespace holdline::testing {

class SpeedProbe : public engine::Component {
 public:
  engine::Ref<engine::SplineFollower> follower;
  std::vector<float> speeds;
  void FixedUpdate() override { speeds.push_back(follower->followSpeed); }
};

class DriveTest : public InputTest {
 protected:
  std::shared_ptr<Kestrova::CharacterController3::BusBehaviour> drive =
      std::make_shared<Kestrova::CharacterController3::BusBehaviour>();
  Kestrova::CharacterController3::BusController* bus = nullptr;
  engine::SplineFollower* follower = nullptr;
  EventManager* events = nullptr;
  SpeedProbe* probe = nullptr;
  int builds = 0;

  // Registers the scene and loads it; its components are created at once and start next frame.
  void LoadScene() {
    engine.scenes().Register("GameScene", [this] { Build(); });
    engine.scenes().LoadSceneNow("GameScene");
  }

  void StartGameplay() { GameController::changeGameState.Raise(GameState::Gameplay); }

  // Holds from the next frame on; the first frame only polls the reader.
  void HoldFromNextFrame(engine::Vec2 at = {540, 960}) {
    driver.PointerDown(at);
    driver.Step();
    probe->speeds.clear();
  }
  void ReleaseFromNextFrame() {
    driver.PointerUp();
    driver.Step();
    probe->speeds.clear();
  }

  // Every recorded step closed this share of the gap to target (within rounding).
  static void ExpectGapClosedEachStep(const std::vector<float>& speeds, float target, float share) {
    ASSERT_GE(speeds.size(), 2u);
    for (std::size_t i = 1; i < speeds.size(); ++i)
      EXPECT_NEAR(target - speeds[i], (target - speeds[i - 1]) * (1.0f - share), 1e-4f) << "step " << i;
  }

 private:
  void Build() {
    ++builds;
    Make("GameController")->AddComponent<GameController>();
    events = Make("EventManager")->AddComponent<EventManager>();
    auto* registry = Make("ReferenceManager")->AddComponent<ReferenceManager>();
    auto* rig = Make("CameraRig")->AddComponent<engine::Animator>();
    auto* track = Make("Track")->AddComponent<engine::SplineComputer>();
    track->SetPoints({{0, 0, 0}, {0, 0, 500}, {0, 0, 1000}});
    engine::GameObject* busObject = Make("Bus");
    follower = busObject->AddComponent<engine::SplineFollower>();
    follower->SetSpline(track);
    bus = busObject->AddComponent<Kestrova::CharacterController3::BusController>();
    bus->behaviours = {drive};
    probe = Make("Probe")->AddComponent<SpeedProbe>();
    probe->follower = follower;
    registry->eventManager = events;
    registry->CameraRigAnimation = rig;
    registry->busController = bus;
  }
};

}  // namespace holdline::testing
