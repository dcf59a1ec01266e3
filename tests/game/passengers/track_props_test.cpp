// The small pieces along the track: the wind effect, the tutorial arrow, the ragdoll detector,
// the ragdoll maker and the complete trigger.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/fx/ragdoll.hpp"
#include "game/passengers/complete_trigger.hpp"
#include "game/passengers/create_ragdoll.hpp"
#include "game/passengers/particle_manager.hpp"
#include "game/passengers/rag_doll_detactor.hpp"
#include "game/passengers/tutorial_arrow.hpp"
#include "tests/game/passengers/track_scene.hpp"

using namespace engine;

namespace {

class TrackPropsTest : public holdline::testing::TrackScene {
 protected:
  // A trigger volume away from the bus, carrying one component of type T.
  template <class T>
  T* AddTrigger(const std::string& name, Vec3 at) {
    // Add runs the lambda before it returns, so `added` is set by the time it is handed back. The
    // fields are set inside the bracket, before the component is created.
    T* added = nullptr;
    Add([&] {
      GameObject* o = GameObject::Create(name);
      o->transform().SetPosition(at);
      auto* box = o->AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {4.0f, 4.0f, 1.0f};
      added = o->AddComponent<T>();
    });
    return added;
  }
  // Moves the bus by its transform, then steps two frames so that at least one fixed step finds
  // the new overlap.
  void DriveTo(Vec3 at) {
    bus->transform().SetPosition(at);
    driver.Step(2);
  }
};

// The cases 13.9 and 14.0 sit on either side of the limit, and 14.0 itself counts as windy. The
// last case drops from 30 back to 13.9, so the effect must also switch off again.
TEST_F(TrackPropsTest, TheWindShowsExactlyFromSpeedFourteen) {
  Ref<GameObject> wind;
  // Has to be assigned before Load, because the scene build calls `extra` as its last step.
  extra = [&] {
    wind = GameObject::Create("Wind");
    GameObject::Create("WindEffects")->AddComponent<ParticleManager>()->windParticle = wind;
  };
  Load();
  struct Case {
    float speed;
    bool windy;
  };
  for (Case c :
       {Case{0.0f, false}, Case{13.9f, false}, Case{14.0f, true}, Case{30.0f, true}, Case{13.9f, false}}) {
    SetSpeed(c.speed);
    driver.Step();
    EXPECT_EQ(wind->activeSelf(), c.windy) << "speed " << c.speed;
  }
}

TEST_F(TrackPropsTest, TheTutorialArrowShrinksAwayWhenTheVehiclePassesAndStays) {
  Load();
  driver.Step();
  Ref<TutorialArrow> arrow = AddTrigger<TutorialArrow>("Arrow", {0.0f, 0.0f, 20.0f});
  // Held apart from the component: the arrow's reference empties when the shrink ends, while its
  // object has to stay.
  Ref<GameObject> object = &arrow->gameObject();
  // An untagged kinematic body in the same place as the arrow. If any collider could start the
  // shrink, the scale would already be below 1 after these 0.3 s.
  Add([] {
    GameObject* stray = GameObject::Create("Stray");
    stray->transform().SetPosition({0.0f, 0.0f, 20.0f});
    stray->AddComponent<BoxCollider>();
    stray->AddComponent<Rigidbody>()->isKinematic = true;
  });
  driver.StepSeconds(0.3f);
  EXPECT_EQ(object->transform().localScale(), Vec3{1.0f}) << "only the vehicle";

  DriveTo({0.0f, 0.0f, 20.0f});
  driver.StepSeconds(0.5f);
  // About 0.5 s into the shrink the scale lies strictly between 1 and 0; after 0.6 s more it has
  // reached 0 and the component is gone.
  const float midway = object->transform().localScale().x;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.0f);
  EXPECT_TRUE(arrow);
  driver.StepSeconds(0.6f);
  EXPECT_EQ(object->transform().localScale(), Vec3{0.0f});
  EXPECT_FALSE(arrow);
  EXPECT_TRUE(object);
}

// The tag alone decides: "RagDoll" removes the figure whether its box is a trigger or solid, and
// another tag leaves it in place.
TEST_F(TrackPropsTest, ADetectorVanishesWhenARagdollTouchesIt) {
  struct Case {
    bool trigger;
    const char* tag;
    bool vanishes;
  };
  for (Case c : {Case{true, "RagDoll", true}, Case{false, "RagDoll", true}, Case{true, "Untagged", false},
                 Case{false, "Passenger", false}}) {
    Load();
    driver.Step();
    Ref<GameObject> figure, falling;
    Add([&] {
      figure = GameObject::Create("Figure");
      figure->transform().SetPosition({0.0f, 0.0f, 100.0f});
      auto* box = figure->AddComponent<BoxCollider>();
      box->isTrigger = c.trigger;
      box->size = {3.0f, 1.0f, 3.0f};
      figure->AddComponent<RagDollDetactor>();
      falling = GameObject::Create("Falling");
      falling->SetTag(c.tag);
      // The sphere's underside starts at 2.7 and the box's top is at 0.5, a fall of 2.2. With
      // gravity at 9.81 that takes about 0.67 s, well within the 1.5 s stepped below.
      falling->transform().SetPosition({0.0f, 3.0f, 100.0f});
      falling->AddComponent<SphereCollider>()->radius = 0.3f;
      falling->AddComponent<Rigidbody>();
    });
    driver.StepSeconds(1.5f);
    EXPECT_EQ(!figure, c.vanishes) << "trigger " << c.trigger << ", tag " << c.tag;
  }
}

TEST_F(TrackPropsTest, ARagdollFigureTurnsIntoLooseBodiesOnItsFirstFrame) {
  Load();
  driver.Step();
  Ref<GameObject> figure;
  Ref<Animator> animator;
  Add([&] {
    figure = GameObject::Create("Doll");
    figure->transform().SetPosition({0.0f, 10.0f, 200.0f});
    animator = figure->AddComponent<Animator>();
    GameObject* hips = GameObject::Create("Hips", &figure->transform());
    GameObject* spine = GameObject::Create("Spine", &hips->transform());
    spine->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    GameObject::Create("Head", &spine->transform())->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
    GameObject::Create("LeftUpperLeg", &hips->transform())
        ->transform()
        .SetLocalPosition({-0.2f, -0.5f, 0.0f});
    figure->AddComponent<CreateRagdoll>();
  });
  // One frame is enough for the maker to build the ragdoll, switch the animator off and remove
  // itself. An animator left on could go on posing the bones that physics now moves.
  driver.Step();
  auto* doll = figure->GetComponent<Ragdoll>();
  ASSERT_NE(doll, nullptr);
  EXPECT_EQ(figure->GetComponent<CreateRagdoll>(), nullptr);
  EXPECT_FALSE(animator->enabled());
  EXPECT_GE(doll->partCount(), 3);
  for (const auto& part : doll->parts()) EXPECT_EQ(part.object->tag(), "RagDoll");

  // Free fall at 9.81 covers about 1.2 in half a second, so a drop of 0.5 leaves a wide margin.
  // The doll starts at height 10 to have room for it.
  const float before = doll->centerOfMass().y;
  driver.StepSeconds(0.5f);
  EXPECT_LT(doll->centerOfMass().y, before - 0.5f) << "it falls under physics";
}

TEST_F(TrackPropsTest, TheCompleteTriggerLeavesCompletionToTheEndOfTheTrack) {
  Load();
  driver.Step();
  AddTrigger<CompleteTrigger>("Complete", {0.0f, 0.0f, 40.0f});
  DriveTo({0.0f, 0.0f, 40.0f});
  driver.StepSeconds(1.0f);
  // ElementsAre compares the whole list, so Home from the scene's start must be the only state
  // raised, even after a second inside the trigger.
  EXPECT_THAT(states, ::testing::ElementsAre(GameState::Home));
}

}  // namespace
