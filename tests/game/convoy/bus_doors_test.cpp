// The bus's doors as the stations use them: the bus stop finds the bus's data on its collider
// and opens the front door a second after the bus stands inside, and closes it as the bus leaves.
#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/convoy/bus.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/passengers/bus_stop.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

TweenClip DoorClip(const char* id, float yaw) {
  return TweenClip{.id = id, .kind = TweenClipKind::LocalRotate, .to = {0.0f, yaw, 0.0f}, .duration = 0.3f};
}

class BusDoorsTest : public holdline::testing::EngineTest {
 protected:
  GameObject* busObject = nullptr;
  Bus* bus = nullptr;
  GameObject* frontDoor = nullptr;

  void SetUp() override {
    Dovrane::ExtendedPrefs::SetCurrentCapacity(3);
    engine.BeginBuild();
    GameObject* stop = Make("BusStop");
    auto* volume = stop->AddComponent<BoxCollider>();
    volume->isTrigger = true;
    volume->size = Vec3(10.0f);
    stop->AddComponent<BusStop>();

    busObject = Make("Bus");
    busObject->SetTag("Player");
    busObject->transform().SetPosition({0, 0, 50});
    busObject->AddComponent<BoxCollider>()->size = {2, 2, 6};
    auto* body = busObject->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    bus = busObject->AddComponent<Bus>();
    frontDoor = Make("FrontDoor", &busObject->transform());
    bus->frontDoor = frontDoor->AddComponent<TweenAnimation>(
        std::vector<TweenClip>{DoorClip("Move", 90.0f), DoorClip("Off", 0.0f)});
    bus->frontGate = &Make("FrontGate", &busObject->transform())->transform();
    engine.EndBuild();
    driver.Step();
  }

  float DoorYaw() const { return frontDoor->transform().localEulerAngles().y; }
};

TEST_F(BusDoorsTest, TheFrontDoorOpensAtAStopAndClosesAsTheBusLeaves) {
  busObject->transform().SetPosition({0, 0, 0});
  driver.StepSeconds(0.8f);
  EXPECT_NEAR(DoorYaw(), 0.0f, 0.01f);  // the door waits a second
  driver.StepSeconds(0.6f);
  EXPECT_NEAR(DoorYaw(), 90.0f, 0.01f);
  EXPECT_EQ(bus->pessengerCapacity, 3);

  busObject->transform().SetPosition({0, 0, 50});
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(DoorYaw(), 0.0f, 0.01f);
}

}  // namespace
