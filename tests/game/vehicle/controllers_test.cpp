/*
 * Checks how a controller drives a list of shared behaviour objects and passes effects and damage
 * on. The fixture registers a scene builder and loads it at once; the behaviours live in the
 * fixture, so a reload hands the same objects to a new controller. On its first frame a controller
 * initialises its behaviours, and from then on it calls them every frame. Whether they may act is
 * a separate flag, set by the gameplay state or by the run and stop calls. The last tests call the
 * trigger handlers directly, without a physics step, and follow the effect to the container on the
 * touching object.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "engine/anim/animator.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "game/vehicle/character_controller.hpp"
#include "tests/game/scene_parts.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using namespace Kestrova::CharacterController3;

namespace {

// A behaviour that counts its calls and how many of them came while it could act.
struct CountingBehaviour : CharacterBehaviour {
  int inits = 0, updates = 0, fixedUpdates = 0, updatesInControl = 0;
  void Init() override {
    // The base part must run as well: control left on by an earlier run is switched off during
    // Init, and the first test below relies on that.
    CharacterBehaviour::Init();
    ++inits;
  }
  void DoUpdate() override {
    ++updates;
    updatesInControl += CanControl() ? 1 : 0;
  }
  void DoFixedUpdate() override { ++fixedUpdates; }
};

class ControllersTest : public holdline::testing::EngineTest {
 protected:
  // Three separate objects, held here as well as by the controller, so that their counters survive
  // the scene.
  std::vector<std::shared_ptr<CountingBehaviour>> assets{std::make_shared<CountingBehaviour>(),
                                                         std::make_shared<CountingBehaviour>(),
                                                         std::make_shared<CountingBehaviour>()};
  Animator* rig = nullptr;

  void SetUp() override {
    // Runs again on each load, so rig and the registry entry always belong to the newest scene.
    engine.scenes().Register("GameScene", [this] {
      const holdline::testing::Hubs hubs = holdline::testing::BuildHubs();
      ReferenceManager* refs = hubs.registry;
      rig = hubs.rig;
      GameObject* bus = GameObject::Create("Bus");
      auto* controller = bus->AddComponent<BusController>();
      for (auto& a : assets) controller->behaviours.push_back(a);
      refs->busController = controller;
    });
    engine.scenes().LoadSceneNow("GameScene");
  }
  // Looked up on every call, so after a reload it gives the new controller; do not keep the
  // reference across one.
  BusController& Bus() { return *ReferenceManager::instance->busController; }
  std::vector<bool> Control() const {
    std::vector<bool> on;
    for (auto& a : assets) on.push_back(a->CanControl());
    return on;
  }
};

TEST_F(ControllersTest, BehavioursRunEveryFrameButStandStillBeforeGameplay) {
  assets[0]->SetCanControl(true);  // left on by a previous run: Init switches it off
  // One frame lasts one fixed step, which is why five frames give five calls of both kinds.
  driver.SetFrameTime(0.02f);
  driver.Step(5);
  EXPECT_EQ(assets[0]->inits, 1);
  EXPECT_EQ(assets[0]->updates, 5);
  EXPECT_EQ(assets[0]->fixedUpdates, 5);
  EXPECT_EQ(assets[0]->updatesInControl, 0);
  EXPECT_THAT(Control(), ::testing::ElementsAre(false, false, false));
}

TEST_F(ControllersTest, GameplayRunsBehaviourZeroAndTellsTheCameraRig) {
  // Init has to be over before the state is raised, or it would switch behaviour 0 off again.
  driver.Step();
  GameController::changeGameState.Raise(GameState::Gameplay);
  EXPECT_THAT(Control(), ::testing::ElementsAre(true, false, false));
  EXPECT_EQ(rig->TriggerCount("Runner"), 1);
}

TEST_F(ControllersTest, ExclusiveAndAdditiveBehaviours) {
  driver.Step();
  Bus().RunBehaviour(1);
  EXPECT_THAT(Control(), ::testing::ElementsAre(false, true, false));
  Bus().RunAdditiveBehaviour(2);
  EXPECT_THAT(Control(), ::testing::ElementsAre(false, true, true));
  // Swaps out only the behaviour started by the last RunBehaviour. Number 2 was added on top and
  // stays on.
  Bus().RunBehaviour(0);
  EXPECT_THAT(Control(), ::testing::ElementsAre(true, false, true));
  // Running the current behaviour again changes nothing; it is not a toggle.
  Bus().RunBehaviour(0);
  EXPECT_THAT(Control(), ::testing::ElementsAre(true, false, true));
  Bus().StopAllBehaviours();
  EXPECT_THAT(Control(), ::testing::ElementsAre(false, false, false));
}

TEST_F(ControllersTest, AReloadReattachesTheSameAssetsAndForgetsTheOldController) {
  driver.Step(2);
  // A Ref turns false once its object is destroyed, so it can be tested after the reload where a
  // plain pointer could not.
  const engine::Ref<BusController> old = &Bus();
  engine.scenes().LoadScene("GameScene");
  driver.Step(3);
  EXPECT_FALSE(old) << "the first scene's controller outlived its scene";
  // The back reference in the shared asset has to move to the new controller, otherwise it would
  // point at the destroyed one.
  EXPECT_EQ(assets[0]->behaviour.Get(), static_cast<TarnwickUtils::TarnwickBehaviour*>(&Bus()));
  EXPECT_EQ(assets[0]->inits, 2);
  EXPECT_EQ(assets[0]->updates, 5);  // each frame once: the old controller no longer calls it
}

TEST_F(ControllersTest, EffectsAndDamageGoThroughTheController) {
  int boosts = 0;
  Bus().AddEffect("boost", std::make_shared<Kestrova::InteractSyetem::ActionEffect>([&] { ++boosts; }));
  Bus().EmitEffect("boost");
  EXPECT_EQ(boosts, 1);
  Bus().Damage(30, {});
  // Health starts at 100, so 30 damage leaves 70.
  EXPECT_FLOAT_EQ(Bus().healthSystem.currentHealth(), 70.0f);
  Bus().DestroyObject();
  // Destroying also takes the remaining 70 health. The controller can still be read here, as no
  // frame has run since.
  EXPECT_FALSE(Bus().healthSystem.isAlive());
  EXPECT_FLOAT_EQ(Bus().healthSystem.currentHealth(), 0.0f);
}

TEST_F(ControllersTest, FollowerIsFoundOnAChildAndCached) {
  GameObject* child = GameObject::Create("Body", &Bus().transform());
  auto* follower = child->AddComponent<SplineFollower>();
  EXPECT_EQ(Bus().Follower(), follower);
  // A second follower under the same bus must not replace the one found first.
  GameObject::Create("Other", &Bus().transform())->AddComponent<SplineFollower>();
  EXPECT_EQ(Bus().Follower(), follower);
}

TEST_F(ControllersTest, ACharacterControllerStartsItsFirstBehaviourOnItsFirstFrame) {
  auto walker = std::make_shared<CountingBehaviour>();
  engine.BeginBuild();  // as a template would: fields are set before the controller is created
  auto* c = GameObject::Create("Walker")->AddComponent<CharacterController>();
  c->behaviours.push_back(walker);
  engine.EndBuild();
  // Creating the controller is not enough: control comes with its first frame, and no gameplay
  // state is needed for it.
  EXPECT_FALSE(walker->CanControl());
  driver.Step();
  EXPECT_TRUE(walker->CanControl());
}

}  // namespace

#include "engine/physics/collider.hpp"
#include "game/vehicle/effectors.hpp"

namespace {

using Kestrova::InteractSyetem::Collectable;
using Kestrova::InteractSyetem::TriggerEffector;

TEST_F(ControllersTest, EffectorsEmitIntoTheContainerOfWhatTouchesThem) {
  int boosts = 0;
  Bus().AddEffect("boost", std::make_shared<Kestrova::InteractSyetem::ActionEffect>([&] { ++boosts; }));
  // The bus's collider sits on a child: the container is found on an ancestor.
  GameObject* body = GameObject::Create("Body", &Bus().transform());
  // Raises the collider by 1, so the recorded effect point can be told from the default of 0 at
  // the end of the test.
  body->transform().SetLocalPosition({0, 1, 0});
  auto* busCollider = body->AddComponent<BoxCollider>();

  auto* pad = GameObject::Create("Pad")->AddComponent<TriggerEffector>();
  pad->id = "boost";
  pad->OnTriggerEnter(*busCollider);
  pad->OnTriggerEnter(*busCollider);
  EXPECT_EQ(boosts, 2);  // a plain effector fires every time

  auto* coin = GameObject::Create("Coin")->AddComponent<Collectable>();
  coin->id = "boost";
  // The first touch emits and deactivates the coin. The second call reaches the handler directly,
  // so the coin itself has to refuse it: 2 + 1 = 3 boosts.
  coin->OnTriggerEnter(*busCollider);
  coin->OnTriggerEnter(*busCollider);
  EXPECT_EQ(boosts, 3);  // a collectable fires once
  EXPECT_FALSE(coin->gameObject().activeSelf());

  auto* unknown = GameObject::Create("Sign")->AddComponent<TriggerEffector>();
  unknown->id = "nothing registered";
  unknown->OnTriggerEnter(*busCollider);
  // An id that the container does not know is skipped without an error.
  EXPECT_EQ(boosts, 3);
  EXPECT_FLOAT_EQ(unknown->effectPoint().y, 1.0f);  // only the point is recorded
}

TEST_F(ControllersTest, AnEffectorTouchedByAnObjectWithoutContainerDoesNothing) {
  auto* stray = GameObject::Create("Stray")->AddComponent<SphereCollider>();
  auto* pad = GameObject::Create("Pad")->AddComponent<TriggerEffector>();
  pad->id = "boost";
  // Away from the origin, so a recorded point would show up as x = 4. Without a container not even
  // the point is kept, unlike the sign with the unknown id above.
  stray->transform().SetPosition({4, 0, 0});
  pad->OnTriggerEnter(*stray);
  EXPECT_FLOAT_EQ(pad->effectPoint().x, 0.0f);
}

}  // namespace
