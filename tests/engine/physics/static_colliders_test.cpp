// Static colliders (no body) are not read in steps where nothing at or above them changed:
// every change between two steps must still give the contacts it gave when they were read
// every step.
#include <gmock/gmock.h>

#include <functional>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;
using holdline::testing::BodyKind;
using holdline::testing::PhysicsTest;
using ::testing::ElementsAreArray;

namespace {

// A static box "Zone" under Holder under Root, a kinematic ball "Probe" beside it, a static
// ball "Wall" inside the zone; each quiet for a few steps before the change.
struct Scene {
  GameObject* root;
  GameObject* holder;
  GameObject* zone;
  GameObject* probe;
  GameObject* wall;
  BoxCollider& box() const { return *zone->GetComponent<BoxCollider>(); }
};

struct ChangeCase {
  const char* label;
  Vec3 probeAt;                         // where the probe stands (the zone is at the origin)
  std::function<void(Scene&)> change;   // made between two steps
  std::vector<std::string> expected;    // the probe's and the zone's messages in the step after
  std::vector<std::string> later = {};  // and in the step after that, when given,
  std::function<void(Scene&)> then = {};  // after this second change
};

class StaticColliderChanges : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(StaticColliderChanges, GiveTheSameContactsAsReadingEveryStep) {
  const ChangeCase& c = GetParam();
  Scene s;
  s.root = Make("Root");
  s.holder = Make("Holder", &s.root->transform());
  s.zone = Box("Zone", Vec3(0), vec3::one, true, &s.holder->transform());
  s.wall = Ball("Wall", Vec3(-0.3f, 0, 0), 0.2f);
  s.probe = Ball("Probe", c.probeAt, 0.5f);
  AddBody(s.probe, BodyKind::Kinematic);
  Listen(s.probe, "p");
  Listen(s.zone, "z");
  driver.Step(4);
  Take();
  c.change(s);
  EXPECT_THAT(StepAndTake(), ElementsAreArray(c.expected)) << c.label;
  if (c.then) c.then(s);
  if (!c.later.empty() || c.then) {
    EXPECT_THAT(StepAndTake(), ElementsAreArray(c.later)) << c.label;
  }
}

const Vec3 kApart(3, 0, 0);  // the probe, clear of the zone
const Vec3 kInside(0.6f, 0, 0);
// The zone was enabled first, so it hears first; once enabled again, it comes second.
const std::vector<std::string> kEnter = {"z.TriggerEnter:Probe", "p.TriggerEnter:Zone", "z.TriggerStay:Probe",
                                         "p.TriggerStay:Zone"};
const std::vector<std::string> kEnterAnew = {"p.TriggerEnter:Zone", "z.TriggerEnter:Probe", "p.TriggerStay:Zone",
                                             "z.TriggerStay:Probe"};
const std::vector<std::string> kStay = {"z.TriggerStay:Probe", "p.TriggerStay:Zone"};
const std::vector<std::string> kExit = {"z.TriggerExit:Probe", "p.TriggerExit:Zone"};
const std::vector<std::string> kNothing = {};

INSTANTIATE_TEST_SUITE_P(
    Physics, StaticColliderChanges,
    ::testing::Values(
        ChangeCase{"Untouched", kInside, [](Scene&) {}, kStay, kStay},
        ChangeCase{"ParentMovesItOnto", kApart,
                   [](Scene& s) { s.holder->transform().SetPosition(Vec3(2.6f, 0, 0)); }, kEnter, kStay},
        ChangeCase{"GrandparentMovesItAway", kInside,
                   [](Scene& s) { s.root->transform().SetPosition(Vec3(0, 5, 0)); }, kExit, kNothing},
        ChangeCase{"GrandparentTurnsItOnto", Vec3(1.15f, 0, 0),  // a corner comes within reach
                   [](Scene& s) { s.root->transform().SetRotation(Euler(0, 45, 0)); }, kEnter},
        ChangeCase{"ParentScalesItOnto", Vec3(1.4f, 0, 0),
                   [](Scene& s) { s.holder->transform().SetLocalScale(Vec3(2.0f)); }, kEnter},
        ChangeCase{"Resized", kApart, [](Scene& s) { s.box().size = Vec3(5.2f, 1, 1); }, kEnter, kStay},
        ChangeCase{"CentreMoved", kApart, [](Scene& s) { s.box().center = Vec3(2.6f, 0, 0); }, kEnter},
        ChangeCase{"Shrunk", kInside, [](Scene& s) { s.box().size = Vec3(0.1f); }, kExit},
        ChangeCase{"ReLayeredToAnIgnoredLayer", kInside,
                   [](Scene& s) {
                     Physics::IgnoreLayerCollision(3, 0);
                     s.zone->SetLayer(3);
                   },
                   kNothing, kNothing},
        ChangeCase{"ReLayeredBack", kInside,
                   [](Scene& s) {
                     Physics::IgnoreLayerCollision(3, 0);
                     s.zone->SetLayer(3);
                     s.zone->SetLayer(0);
                   },
                   kStay},
        ChangeCase{"PairIgnored", kInside,
                   [](Scene& s) {
                     Physics::IgnoreCollision(s.box(), *s.probe->GetComponent<Collider>());
                   },
                   kNothing, kNothing},
        ChangeCase{"Disabled", kInside, [](Scene& s) { s.box().SetEnabled(false); }, kNothing},
        ChangeCase{"DisabledAndEnabledAgain", kInside,
                   [](Scene& s) {
                     s.box().SetEnabled(false);
                     s.box().SetEnabled(true);
                   },
                   kEnterAnew},
        ChangeCase{"ParentDeactivated", kInside, [](Scene& s) { s.holder->SetActive(false); }, kNothing},
        ChangeCase{"TurnedSolid", kInside, [](Scene& s) { s.box().isTrigger = false; },
                   {"z.TriggerExit:Probe", "p.TriggerExit:Zone", "z.CollisionEnter:Probe", "p.CollisionEnter:Zone",
                    "z.CollisionStay:Probe", "p.CollisionStay:Zone"}},
        ChangeCase{"GivenABodyMeetsTheWall", kApart,
                   [](Scene& s) { s.zone->AddComponent<Rigidbody>()->isKinematic = true; },
                   {"z.TriggerEnter:Wall", "z.TriggerStay:Wall"}},
        ChangeCase{"ParentGivenABody", kApart,
                   [](Scene& s) { s.holder->AddComponent<Rigidbody>()->isKinematic = true; },
                   {"z.TriggerEnter:Wall", "z.TriggerStay:Wall"}},
        ChangeCase{"MovedUnderAnotherParent", kApart,
                   [](Scene& s) {
                     GameObject* other = GameObject::Create("Other");
                     other->transform().SetPosition(Vec3(2.6f, 0, 0));
                     s.zone->transform().SetParent(&other->transform(), false);
                   },
                   kEnter},
        // Its parent goes under a new one, which then carries it off.
        ChangeCase{"ParentReparentedThenCarriedOff", kInside,
                   [](Scene& s) { s.holder->transform().SetParent(&GameObject::Create("Carrier")->transform()); },
                   kStay, kExit,
                   [](Scene& s) { s.holder->transform().parent()->SetPosition(Vec3(0, 4, 0)); }},
        ChangeCase{"SomethingElseReparented", kInside,
                   [](Scene& s) { GameObject::Create("Loose")->transform().SetParent(&s.probe->transform()); },
                   kStay, kStay},
        // The zone leaves its parent, which is destroyed; then the old grandparent moves.
        ChangeCase{"LeavesItsParentWhichIsDestroyed", kInside,
                   [](Scene& s) {
                     s.zone->transform().SetParent(&s.root->transform());
                     Destroy(s.holder);
                   },
                   kStay, kExit, [](Scene& s) { s.root->transform().SetPosition(Vec3(0, 4, 0)); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.label); });

// A body that comes and goes: while the zone has one it meets the static wall, without it not.
TEST_F(PhysicsTest, StaticColliderLosingItsBodyStopsMeetingStaticOnes) {
  GameObject* zone = Box("Zone", Vec3(0), vec3::one, true);
  Ball("Wall", Vec3(-0.3f, 0, 0), 0.2f);
  Listen(zone, "z");
  auto* body = AddBody(zone, BodyKind::Kinematic);
  EXPECT_THAT(StepAndTake(), ElementsAreArray({"z.TriggerEnter:Wall", "z.TriggerStay:Wall"}));
  Destroy(body);
  EXPECT_THAT(StepAndTake(), ElementsAreArray({"z.TriggerStay:Wall"}));  // it goes at the end of the frame
  EXPECT_THAT(StepAndTake(3), ElementsAreArray({"z.TriggerExit:Wall"}));
  zone->AddComponent<Rigidbody>()->isKinematic = true;
  EXPECT_THAT(StepAndTake(), ElementsAreArray({"z.TriggerEnter:Wall", "z.TriggerStay:Wall"}));
}

// A static collider moved straight through its Transform, as content does, is followed every
// step it moves and is quiet once it stops.
TEST_F(PhysicsTest, StaticColliderMovedEveryStepIsFollowed) {
  GameObject* zone = Box("Zone", Vec3(-3, 0, 0), vec3::one, true);
  GameObject* probe = Ball("Probe", Vec3(0), 0.4f);
  AddBody(probe, BodyKind::Kinematic);
  Listen(probe, "p");
  driver.Step(2);
  std::vector<std::string> heard;
  for (int i = 1; i <= 30; ++i) {
    zone->transform().SetPosition(Vec3(-3.0f + 0.2f * static_cast<float>(i), 0, 0));
    for (const std::string& line : StepAndTake()) heard.push_back(std::to_string(i) + " " + line);
  }
  // The zone's box (half 0.5) meets the ball (radius 0.4) while its centre is within 0.9.
  std::vector<std::string> expected;
  for (int i = 1; i <= 30; ++i) {
    const float x = -3.0f + 0.2f * static_cast<float>(i);
    const bool in = std::abs(x) <= 0.9f - 1e-4f, before = std::abs(x - 0.2f) <= 0.9f - 1e-4f;
    if (in && !before) expected.push_back(std::to_string(i) + " p.TriggerEnter:Zone");
    if (in) expected.push_back(std::to_string(i) + " p.TriggerStay:Zone");
    if (!in && before) expected.push_back(std::to_string(i) + " p.TriggerExit:Zone");
  }
  EXPECT_THAT(heard, ElementsAreArray(expected));
  EXPECT_THAT(StepAndTake(3), ElementsAreArray(std::vector<std::string>{}));
}

}  // namespace

namespace {

// The parent a static collider left is destroyed before the next physics step: the step must
// not look at it, and still follows the collider under its new parent.
TEST_F(PhysicsTest, StaticColliderOutlivesTheParentItLeft) {
  GameObject* root = Make("Root");
  GameObject* holder = Make("Holder", &root->transform());
  GameObject* zone = Box("Zone", Vec3(0), vec3::one, true, &holder->transform());
  GameObject* probe = Ball("Probe", Vec3(0.6f, 0, 0), 0.5f);
  AddBody(probe, BodyKind::Kinematic);
  Listen(probe, "p");
  driver.Step(3);
  Take();
  zone->transform().SetParent(&root->transform());
  Destroy(holder);
  driver.SetFrameTime(0.001f);  // a frame without a physics step: the parent goes at its end
  driver.Step(1);
  driver.SetFrameTime(0.02f);
  EXPECT_THAT(StepAndTake(), ElementsAreArray({"p.TriggerStay:Zone"}));
  root->transform().SetPosition(Vec3(0, 4, 0));
  EXPECT_THAT(StepAndTake(), ElementsAreArray({"p.TriggerExit:Zone"}));
}

}  // namespace

namespace {

// Each kind's own settings, assigned between two steps, reach the next step.
struct GrowCase {
  const char* label;
  std::function<Collider*(GameObject*)> make;  // a static trigger at the origin, clear of the probe
  std::function<void(Collider*)> grow;         // makes it reach the probe
};

class StaticColliderSettings : public PhysicsTest, public ::testing::WithParamInterface<GrowCase> {};

TEST_P(StaticColliderSettings, AssignedBetweenStepsAreSeen) {
  GameObject* zone = Make("Zone");
  Collider* collider = GetParam().make(zone);
  collider->isTrigger = true;
  GameObject* probe = Ball("Probe", Vec3(2.5f, 0, 0), 0.5f);
  AddBody(probe, BodyKind::Kinematic);
  Listen(probe, "p");
  driver.Step(3);
  EXPECT_THAT(Take(), ElementsAreArray(std::vector<std::string>{}));
  GetParam().grow(collider);
  EXPECT_THAT(StepAndTake(), ElementsAreArray({"p.TriggerEnter:Zone", "p.TriggerStay:Zone"}));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, StaticColliderSettings,
    ::testing::Values(
        GrowCase{"SphereRadius", [](GameObject* go) -> Collider* { return go->AddComponent<SphereCollider>(); },
                 [](Collider* c) { static_cast<SphereCollider*>(c)->radius = 2.2f; }},
        GrowCase{"SphereCentre", [](GameObject* go) -> Collider* { return go->AddComponent<SphereCollider>(); },
                 [](Collider* c) { c->center = Vec3(1.8f, 0, 0); }},
        GrowCase{"CapsuleHeight",
                 [](GameObject* go) -> Collider* {
                   auto* capsule = go->AddComponent<CapsuleCollider>();
                   capsule->direction = 0;
                   return capsule;
                 },
                 [](Collider* c) { static_cast<CapsuleCollider*>(c)->height = 4.5f; }},
        GrowCase{"CapsuleDirection",
                 [](GameObject* go) -> Collider* {
                   auto* capsule = go->AddComponent<CapsuleCollider>();
                   capsule->height = 4.5f;
                   return capsule;
                 },
                 [](Collider* c) { static_cast<CapsuleCollider*>(c)->direction = 0; }},
        GrowCase{"BoxSizeCopiedFromAnotherSetting",
                 [](GameObject* go) -> Collider* { return go->AddComponent<BoxCollider>(); },
                 [](Collider* c) {
                   const ColliderValue<Vec3> big = Vec3(4.2f, 1, 1);
                   static_cast<BoxCollider*>(c)->size = big;
                 }}),
    [](const ::testing::TestParamInfo<GrowCase>& info) { return std::string(info.param.label); });

}  // namespace
