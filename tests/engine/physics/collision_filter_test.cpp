// Keeping collider pairs and layer pairs from touching: no contacts and no messages, dropped
// without an exit, kept while colliders are switched off, forgotten with a destroyed collider.
#include <gmock/gmock.h>

#include <functional>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;
using holdline::testing::BodyKind;
using holdline::testing::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Two different layers, neither of them 0, so objects left on layer 0 are not touched by ignoring
// this pair.
constexpr int kRiders = 8, kProps = 9;

// One way of making the wall and the bus ignore each other. The pair cases leave both objects on
// layer 0; the layer cases choose the layers that are ignored.
struct FilterCase {
  const char* label;
  bool trigger;  // the wall is a trigger
  int wallLayer, busLayer;
  bool byLayer;  // ignore the layers rather than the pair
};

class IgnoredPairs : public PhysicsTest, public ::testing::WithParamInterface<FilterCase> {
 protected:
  // Lets one test body cover both switches. The layer branch does not use the colliders, so the
  // objects must already have been put on the layers of the case.
  void SetIgnored(Collider& wall, Collider& bus, bool ignore) {
    const FilterCase& c = GetParam();
    if (c.byLayer)
      Physics::IgnoreLayerCollision(c.wallLayer, c.busLayer, ignore);
    else
      Physics::IgnoreCollision(wall, bus, ignore);
  }
};

TEST_P(IgnoredPairs, AreNeverHeardAndEndWithoutExitWhileTouching) {
  const FilterCase& c = GetParam();
  GameObject* wall = Box("Wall", {0, 0, 0}, vec3::one, c.trigger);
  // Unit boxes with centres 0.5 apart overlap by half. The bus is kinematic, so the contact does
  // not push it out and the two touch for the whole test.
  GameObject* bus = Box("Bus", {0.5f, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  wall->SetLayer(c.wallLayer);
  bus->SetLayer(c.busLayer);
  Listen(wall, "wall");
  Listen(bus, "bus");
  Collider& wallCollider = *wall->GetComponent<BoxCollider>();
  Collider& busCollider = *bus->GetComponent<BoxCollider>();
  // Trigger and collision messages differ only in this part of their names, so a single expected
  // list serves both kinds.
  const std::string k = c.trigger ? "Trigger" : "Collision";
  // Order matters in the comparison: both Enter messages come before both Stay messages, all
  // within the first touching step.
  const std::vector<std::string> begins = {"wall." + k + "Enter:Bus", "bus." + k + "Enter:Wall",
                                           "wall." + k + "Stay:Bus", "bus." + k + "Stay:Wall"};

  SetIgnored(wallCollider, busCollider, true);
  EXPECT_THAT(StepAndTake(3), IsEmpty());
  // The pair must be absent from the world, not merely silent.
  EXPECT_EQ(world().TouchingPairCount(), 0u);

  SetIgnored(wallCollider, busCollider, false);
  EXPECT_EQ(StepAndTake(), begins);

  SetIgnored(wallCollider, busCollider, true);  // touching now: dropped, no exit
  EXPECT_THAT(StepAndTake(3), IsEmpty());
  EXPECT_EQ(world().TouchingPairCount(), 0u);

  SetIgnored(wallCollider, busCollider, false);
  // Enter is heard again, not just Stay, because ignoring made the world forget that the two were
  // touching.
  EXPECT_EQ(StepAndTake(), begins);
}

// OneLayerWithItself puts both objects on the same layer, the diagonal of the layer matrix.
INSTANTIATE_TEST_SUITE_P(Physics, IgnoredPairs,
                         ::testing::Values(FilterCase{"SolidPair", false, 0, 0, false},
                                           FilterCase{"TriggerPair", true, 0, 0, false},
                                           FilterCase{"SolidLayers", false, kRiders, kProps, true},
                                           FilterCase{"TriggerLayers", true, kRiders, kProps, true},
                                           FilterCase{"OneLayerWithItself", false, kRiders, kRiders, true}),
                         [](const ::testing::TestParamInfo<FilterCase>& info) {
                           // The label becomes part of the test's name, so it must be unique
                           // within the suite and hold only letters, digits and underscores.
                           return std::string(info.param.label);
                         });

TEST_F(PhysicsTest, ABodyFallsThroughTheFloorItIgnoresOntoTheOneBelow) {
  GameObject* upper = Box("Upper", {0, -0.5f, 0}, {10, 1, 10});  // top at 0
  GameObject* lower = Box("Lower", {0, -5.5f, 0}, {10, 1, 10});  // top at -5
  GameObject* ghost = Ball("Ghost", {-2, 2, 0});
  GameObject* ball = Ball("Ball", {2, 2, 0});
  AddBody(ghost, BodyKind::Dynamic);
  AddBody(ball, BodyKind::Dynamic);
  // Only the ghost is paired with the upper floor. The ball falls beside it as a control that must
  // still land there.
  Physics::IgnoreCollision(*ghost->GetComponent<Collider>(), *upper->GetComponent<Collider>());
  // Four seconds, while the ghost's fall of 6.5 m takes about 1.2 s, which leaves time to settle.
  driver.Step(200);
  // The balls have radius 0.5, so they rest half a unit above their floors: -5 + 0.5 = -4.5 for
  // the ghost and 0 + 0.5 for the ball.
  EXPECT_NEAR(ghost->transform().position().y, -4.5f, 0.02f);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
  // Ignoring belongs to one pair of colliders: neither the upper floor nor the ghost is ignored in
  // general.
  EXPECT_FALSE(
      Physics::GetIgnoreCollision(*ball->GetComponent<Collider>(), *upper->GetComponent<Collider>()));
  EXPECT_FALSE(
      Physics::GetIgnoreCollision(*ghost->GetComponent<Collider>(), *lower->GetComponent<Collider>()));
}

TEST_F(PhysicsTest, IgnoringBodiesDoNotPushEachOtherApart) {
  GameObject* a = Box("A", {0, 0, 0});
  GameObject* b = Box("B", {0.5f, 0, 0});
  AddBody(a, BodyKind::Dynamic, false);
  AddBody(b, BodyKind::Dynamic, false);
  Physics::IgnoreCollision(*a->GetComponent<Collider>(), *b->GetComponent<Collider>());
  driver.Step(10);
  // Compared exactly, without a tolerance. Gravity is off and the boxes overlap by half, so even a
  // slight push from the solver would show.
  EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
  EXPECT_EQ(b->transform().position(), Vec3(0.5f, 0, 0));
}

TEST_F(PhysicsTest, ABodyAsleepOnWhatItComesToIgnoreWakesAndFalls) {
  Box("Shelf", {0, -0.5f, 0}, {4, 1, 4});
  GameObject* ball = Ball("Ball", {0, 0.5f, 0});
  Rigidbody* body = AddBody(ball, BodyKind::Dynamic);
  driver.Step(60);
  ASSERT_TRUE(body->IsSleeping());
  // Shelf and ball are both on layer 0, so this takes the support away without touching either
  // object. The sleeping body has to be woken by the change of the matrix.
  Physics::IgnoreLayerCollision(0, 0);
  driver.Step(30);
  EXPECT_FALSE(body->IsSleeping());
  // 30 steps are 0.6 s of free fall, about 1.8 m, which takes the ball from 0.5 to about -1.3.
  EXPECT_LT(ball->transform().position().y, -1.0f);
}

// A way of taking a collider out of play and bringing it back. `on` must undo exactly what `off`
// did, since the test runs the two twice.
struct KeepCase {
  const char* label;
  std::function<void(GameObject&)> off, on;
};

class KeptIgnores : public PhysicsTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(KeptIgnores, AnIgnoredPairStaysIgnoredWhenAColliderComesBack) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  Listen(zone, "zone");
  Collider& zoneCollider = *zone->GetComponent<Collider>();
  Collider& busCollider = *bus->GetComponent<Collider>();
  GetParam().off(*bus);
  // The pair is recorded although one of its colliders is out of play, and must take effect as
  // soon as that one returns.
  Physics::IgnoreCollision(zoneCollider, busCollider);  // set while the bus is off
  driver.Step();
  GetParam().on(*bus);
  EXPECT_THAT(StepAndTake(3), IsEmpty());
  // Asked with the colliders in the other order than they were ignored in; the pair has no
  // direction.
  EXPECT_TRUE(Physics::GetIgnoreCollision(busCollider, zoneCollider));
  // The second round covers the other order of events: the pair is already ignored when the
  // collider leaves and comes back.
  GetParam().off(*bus);
  driver.Step();
  GetParam().on(*bus);
  EXPECT_THAT(StepAndTake(3), IsEmpty());
  Physics::IgnoreCollision(busCollider, zoneCollider, false);
  // Ending the ignore brings the messages at once, which shows that the silence before came from
  // the ignored pair and not from a collider that failed to return.
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, KeptIgnores,
    ::testing::Values(KeepCase{"ColliderDisabled",
                               [](GameObject& g) { g.GetComponent<SphereCollider>()->SetEnabled(false); },
                               [](GameObject& g) { g.GetComponent<SphereCollider>()->SetEnabled(true); }},
                      KeepCase{"ObjectDeactivated", [](GameObject& g) { g.SetActive(false); },
                               [](GameObject& g) { g.SetActive(true); }}),
    [](const ::testing::TestParamInfo<KeepCase>& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, ADestroyedColliderTakesItsIgnoredPairsWithItAndLeavesNothingToItsSuccessor) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* other = Box("Other", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  Listen(zone, "zone");
  Collider& zoneCollider = *zone->GetComponent<Collider>();
  Collider& otherCollider = *other->GetComponent<Collider>();
  Physics::IgnoreCollision(zoneCollider, *bus->GetComponent<Collider>());
  Physics::IgnoreCollision(otherCollider, *bus->GetComponent<Collider>());
  // Three colliders now make three pairs, two of them with the bus.
  Physics::IgnoreCollision(zoneCollider, otherCollider);
  EXPECT_EQ(world().IgnoredPairCount(), 3u);
  Destroy(bus->GetComponent<SphereCollider>());
  driver.Step();
  // Both bus pairs go with its collider, and the one between zone and other has to survive.
  EXPECT_EQ(world().IgnoredPairCount(), 1u);
  Destroy(bus);
  driver.Step();
  // Empties the journal, so that the messages compared below belong to the new ball alone.
  Take();

  // Another collider, perhaps where the old one lived in memory, is heard as usual.
  GameObject* next = Ball("Next", {0, 0, 0});
  AddBody(next, BodyKind::Kinematic);
  EXPECT_FALSE(Physics::GetIgnoreCollision(zoneCollider, *next->GetComponent<Collider>()));
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Next", "zone.TriggerStay:Next"));
  // The surviving pair still works after a new collider has arrived, and it goes when its own
  // object is destroyed below.
  EXPECT_TRUE(Physics::GetIgnoreCollision(otherCollider, zoneCollider));
  Destroy(other);
  driver.Step();
  EXPECT_EQ(world().IgnoredPairCount(), 0u);
}

TEST_F(PhysicsTest, IgnoringIsCountedOncePerPairAndUndoneByFalse) {
  Collider& a = *Ball("A", {0, 0, 0})->GetComponent<Collider>();
  // The balls are 5 apart and no step is run: ignoring is plain bookkeeping that needs neither
  // contact nor a body.
  Collider& b = *Ball("B", {5, 0, 0})->GetComponent<Collider>();
  EXPECT_FALSE(Physics::GetIgnoreCollision(a, b));
  Physics::IgnoreCollision(b, a, false);  // never ignored: nothing to undo
  EXPECT_EQ(world().IgnoredPairCount(), 0u);
  Physics::IgnoreCollision(a, b);
  Physics::IgnoreCollision(b, a);
  // Repeating the call with the colliders swapped adds nothing, and it does not nest either: a
  // single false undoes both calls.
  EXPECT_EQ(world().IgnoredPairCount(), 1u);
  EXPECT_TRUE(Physics::GetIgnoreCollision(b, a));
  Physics::IgnoreCollision(b, a, false);
  EXPECT_FALSE(Physics::GetIgnoreCollision(a, b));
  EXPECT_EQ(world().IgnoredPairCount(), 0u);
}

TEST_F(PhysicsTest, AColliderGivenTwiceIsLoggedAndChangesNothing) {
  Collider& a = *Ball("A", {0, 0, 0})->GetComponent<Collider>();
  Physics::IgnoreCollision(a, a);
  EXPECT_TRUE(log.Has("Physics.IgnoreCollision: 'A' given twice; a collider never touches itself"));
  EXPECT_FALSE(Physics::GetIgnoreCollision(a, a));
  EXPECT_EQ(world().IgnoredPairCount(), 0u);
}

// On its first trigger enter, runs an action once.
class ActOnEnter : public Component {
 public:
  // May be left empty, in which case the handler does nothing.
  std::function<void(Collider&)> action;
  void OnTriggerEnter(Collider& other) override {
    if (!action) return;
    // The action is moved out and the member cleared before it runs, so an enter that arrives
    // during the action cannot start it again. The explicit nullptr is needed because a moved-from
    // std::function is not guaranteed to be empty.
    auto run = std::move(action);
    action = nullptr;
    run(other);
  }
};

TEST_F(PhysicsTest, AHandlerThatIgnoresAPairStopsItsLaterMessagesInThatStep) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* first = Ball("First", {0, 0, 0});
  // Radius 0.5 at 1.5 keeps this ball clear of the first one and still within the zone, which
  // reaches to 2.
  GameObject* second = Ball("Second", {1.5f, 0, 0});
  AddBody(first, BodyKind::Kinematic);
  AddBody(second, BodyKind::Kinematic);
  Collider& zoneCollider = *zone->GetComponent<Collider>();
  // Runs on the zone's first enter, the one with First, and ignores that pair in the middle of the
  // delivery.
  zone->AddComponent<ActOnEnter>()->action = [&](Collider& other) {
    Physics::IgnoreCollision(zoneCollider, other);
  };
  Listen(zone, "zone");
  Listen(first, "first");
  Listen(second, "second");
  // The zone still hears First, whose enter was being delivered to it. First's own enter and both
  // Stay messages of that pair are dropped, while Second's pair goes through in full.
  EXPECT_THAT(StepAndTake(),
              ElementsAre("zone.TriggerEnter:First", "zone.TriggerEnter:Second", "second.TriggerEnter:Zone",
                          "zone.TriggerStay:Second", "second.TriggerStay:Zone"));
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Second", "second.TriggerStay:Zone"));
}

// ---- the layer matrix ----------------------------------------------------------------------

TEST_F(PhysicsTest, EveryLayerCollidesUntilAPairIsIgnoredBothWays) {
  for (int a = 0; a < 32; ++a)
    for (int b = 0; b < 32; ++b) ASSERT_FALSE(Physics::GetIgnoreLayerCollision(a, b)) << a << "," << b;
  // Given in one order and read in both: the matrix is symmetric. Neither the diagonal entry of a
  // layer nor its pairing with a third layer may change.
  Physics::IgnoreLayerCollision(kRiders, kProps);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kRiders, kProps));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kProps, kRiders));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kRiders, kRiders));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kProps, 0));
  Physics::IgnoreLayerCollision(kProps, kRiders, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kRiders, kProps));
}

TEST_F(PhysicsTest, LayersOutsideTheRangeAreLoggedAndAlwaysCollide) {
  Physics::IgnoreLayerCollision(40, 0);
  EXPECT_TRUE(
      log.Has("Physics.IgnoreLayerCollision: layers 40 and 0 are not both in 0..31; nothing changes"));
  Physics::IgnoreLayerCollision(0, -1);
  EXPECT_TRUE(
      log.Has("Physics.IgnoreLayerCollision: layers 0 and -1 are not both in 0..31; nothing changes"));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(40, 0));
  // The zone stays on layer 0, which now ignores itself. The bus on layer 40 is still heard, so an
  // outside layer must not be treated as layer 0.
  Physics::IgnoreLayerCollision(0, 0);
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  bus->SetLayer(40);
  Listen(zone, "zone");
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
}

TEST_F(PhysicsTest, MovingToAnIgnoredLayerWhileTouchingEndsThePairWithoutExit) {
  Physics::IgnoreLayerCollision(kRiders, kProps);
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  zone->SetLayer(kProps);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  Listen(zone, "zone");
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
  // The overlap does not change, only the layer does, so the world has to look at the filter again
  // for pairs it already holds.
  bus->SetLayer(kRiders);
  EXPECT_THAT(StepAndTake(3), IsEmpty());
  bus->SetLayer(0);
  // Back on a colliding layer the pair starts afresh with an Enter.
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
}

TEST_F(PhysicsTest, QueriesStillFindIgnoredColliders) {
  Physics::IgnoreLayerCollision(kProps, kProps);
  GameObject* crate = Box("Crate", {0, 0, 5});
  crate->SetLayer(kProps);
  GameObject* other = Box("Other", {0, 0, 8});
  other->SetLayer(kProps);
  // Both kinds of ignoring are in force at once, and neither may hide a collider from a query.
  Physics::IgnoreCollision(*crate->GetComponent<Collider>(), *other->GetComponent<Collider>());
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, hit, LayerBit(kProps)));
  EXPECT_EQ(hit.collider, crate->GetComponent<Collider>());
  // The small sphere sits at the centre of Other, which spans z from 7.5 to 8.5. The crate ends at
  // 5.5, so one hit is expected.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 8}, 0.1f).size(), 1u);
}

}  // namespace
