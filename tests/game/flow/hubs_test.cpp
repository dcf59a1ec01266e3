/*
 * Checks the static event hubs and the registry shared by a scene's objects. Each build creates
 * one hub object holding the controller, the event manager and the registry, plus a listener that
 * writes what it hears into the fixture's list under its build number. Tests request a state
 * through changeGameState and read from that list which events the controller raised, in which
 * order and in which scene. SetUp loads the scene without stepping a frame, so a test that needs
 * the controller started has to step first.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// Subscribes to the state events when created, as the scene's screens do.
struct StateListener : Component {
  std::vector<std::string>* seen = nullptr;
  std::string name;
  // The handlers read seen and name only when an event is raised, so the builder may fill both
  // after AddComponent, as long as it does so before the first event.
  void OnCreate() override {
    GameController::onHome.Add([this] { seen->push_back(name + ":Home"); });
    GameController::onGameplay.Add([this] { seen->push_back(name + ":Gameplay"); });
    GameController::onLevelComplete.Add([this] { seen->push_back(name + ":Complete"); });
    GameController::onLevelFail.Add([this] { seen->push_back(name + ":Fail"); });
  }
};

class HubsTest : public holdline::testing::EngineTest {
 protected:
  std::vector<std::string> seen;
  int builds = 0;

  void SetUp() override {
    engine.scenes().Register("GameScene", [this] {
      ++builds;
      GameObject* hub = GameObject::Create("Hub");
      hub->AddComponent<GameController>();
      hub->AddComponent<EventManager>();
      hub->AddComponent<ReferenceManager>()->eventManager = hub->GetComponent<EventManager>();
      auto* l = GameObject::Create("Screens")->AddComponent<StateListener>();
      l->seen = &seen;
      // The build number tells apart the listeners of successive scenes.
      l->name = "scene" + std::to_string(builds);
    });
    engine.scenes().LoadSceneNow("GameScene");
  }
  void Request(GameState s) { GameController::changeGameState.Raise(s); }
};

TEST_F(HubsTest, SceneStartsInHomeOnTheControllersFirstFrame) {
  EXPECT_TRUE(seen.empty());
  driver.Step();
  EXPECT_THAT(seen, ElementsAre("scene1:Home"));
}

TEST_F(HubsTest, EveryRequestRaisesItsEventEvenWhenRepeated) {
  driver.Step();
  Request(GameState::Gameplay);
  Request(GameState::Gameplay);
  Request(GameState::Complete);
  EXPECT_THAT(seen, ElementsAre("scene1:Home", "scene1:Gameplay", "scene1:Gameplay", "scene1:Complete"));
}

// A world gate paid off near the end of the track, or the last rider lost as the end is
// reached, must not report, pay out or advance the level a second time.
TEST_F(HubsTest, ARunEndsOnceUntilTheSceneLoadsAgain) {
  driver.Step();
  Request(GameState::Gameplay);
  Request(GameState::Complete);
  Request(GameState::Complete);
  Request(GameState::Fail);
  // After the first Complete, both the repeated one and the Fail are dropped; a repeated Gameplay,
  // as the test above shows, is not.
  EXPECT_THAT(seen, ElementsAre("scene1:Home", "scene1:Gameplay", "scene1:Complete"));

  seen.clear();
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  Request(GameState::Gameplay);
  Request(GameState::Fail);
  EXPECT_THAT(seen, ElementsAre("scene2:Home", "scene2:Gameplay", "scene2:Fail"));
}

TEST_F(HubsTest, AValueOutsideTheEnumIsStoredAndRaisesNothing) {
  driver.Step();
  seen.clear();
  Request(static_cast<GameState>(7));
  EXPECT_TRUE(seen.empty());
  // The lookup has to yield the hub, which the builder creates first and leaves untagged.
  auto* controller = FindWithTag("Untagged")->GetComponent<GameController>();
  ASSERT_NE(controller, nullptr);
  EXPECT_EQ(static_cast<int>(controller->gameState), 7);
}

TEST_F(HubsTest, AfterAReloadOnlyTheNewSceneHearsTheEvents) {
  int speedCalls = 0;
  driver.Step();
  // Added by the test rather than by a scene object, yet the reload must drop it too, so the count
  // stays at 0.
  EventManager::onSpeedUpgarde.Add([&](float) { ++speedCalls; });
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  Request(GameState::Gameplay);
  EXPECT_THAT(seen, ElementsAre("scene1:Home", "scene2:Home", "scene2:Gameplay"));
  ReferenceManager::instance->eventManager->InvokOnSpeedUpgarde(12.0f);
  EXPECT_EQ(speedCalls, 0);
}

TEST_F(HubsTest, TheFirstRegistryKeepsTheInstance) {
  ReferenceManager* first = ReferenceManager::instance.Get();
  ASSERT_NE(first, nullptr);
  // A second registry in a running scene must not take over the instance.
  GameObject::Create("Second")->AddComponent<ReferenceManager>();
  EXPECT_EQ(ReferenceManager::instance.Get(), first);
}

TEST_F(HubsTest, ADestroyedRegistryIsReplacedByTheNextScenes) {
  // Told apart by liveness, not by address: the new registry may reuse the old one's memory.
  const engine::Ref<ReferenceManager> first = ReferenceManager::instance;
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  EXPECT_FALSE(first) << "the first scene's registry outlived its scene";
  EXPECT_TRUE(ReferenceManager::instance) << "the second scene's registry did not take over";
}

TEST_F(HubsTest, RaisersWithoutHandlersDoNothing) {
  EventManager* events = ReferenceManager::instance->eventManager.Get();
  events->InvokOnSpeedUpgarde(3.0f);
  events->InvokOnBusCapicityUpgrade(4);
  events->InvokOnDrop(nullptr);
  events->InvokOnZoonEnter();
  events->InvokOnZoonExit();
  int capacity = 0;
  EventManager::onCossterDataUpdate.Add([&](int c) { capacity = c; });
  // The same call that had no listener above now delivers its value.
  events->InvokOnBusCapicityUpgrade(6);
  EXPECT_EQ(capacity, 6);
}

}  // namespace
