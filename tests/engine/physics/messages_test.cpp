// Trigger and collision messages: which pairs talk, the enter/stay/exit sequence, who hears,
// dropped pairs and changes made by handlers while messages are being delivered.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "tests/engine/physics/physics_fixture.hpp"

using namespace engine;
using holdline::testing::BodyKind;
using holdline::testing::ContactLog;
using holdline::testing::PhysicsTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// One row of the pairing table: two overlapping boxes, each with its own trigger flag and body
// kind, and the kind of message both should hear. The test pastes expected into the journal lines,
// so "Trigger" asks for "a.TriggerEnter:B".
struct RuleCase {
  const char* label;
  bool aTrigger;
  BodyKind aBody;
  bool bTrigger;
  BodyKind bBody;
  const char* expected;  // "Trigger", "Collision" or "" for silence
};

class MessageRules : public PhysicsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(MessageRules, FirstStepOfAnOverlapGivesEnterThenStayToBothSides) {
  const RuleCase& c = GetParam();
  // Both boxes are one unit wide and their centres are 0.5 apart, so they overlap by half from the
  // first step on. A row's outcome then depends on flags and bodies alone, not on geometry.
  GameObject* a = Box("A", {0, 0, 0}, vec3::one, c.aTrigger);
  GameObject* b = Box("B", {0.5f, 0, 0}, vec3::one, c.bTrigger);
  // For BodyKind::None this adds nothing, so rows without bodies run through the same lines.
  // Gravity is off to keep a dynamic box from being pulled out of the overlap.
  AddBody(a, c.aBody, false);
  AddBody(b, c.bBody, false);
  Listen(a, "a");
  Listen(b, "b");
  const std::string k = c.expected;
  // A silent row has to leave here, because an empty kind would turn the list below into
  // "a.Enter:B" and the like.
  if (k.empty()) {
    EXPECT_THAT(StepAndTake(), IsEmpty());
    return;
  }
  // The order counts: both sides hear Enter before either hears Stay, and A, made first, hears
  // ahead of B each time.
  EXPECT_THAT(StepAndTake(), ElementsAre("a." + k + "Enter:B", "b." + k + "Enter:A", "a." + k + "Stay:B",
                                         "b." + k + "Stay:A"));
}

// Two rules can be read from the rows. A pair with no body on either side is silent whatever its
// flags, while one body on either side is enough, even a kinematic one. Among pairs that talk, a
// single trigger makes the messages Trigger, and two solids give Collision. The labels become test
// names, so each must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, MessageRules,
    ::testing::Values(
        RuleCase{"SolidStaticPair", false, BodyKind::None, false, BodyKind::None, ""},
        RuleCase{"TriggerStaticPair", true, BodyKind::None, false, BodyKind::None, ""},
        RuleCase{"TwoStaticTriggers", true, BodyKind::None, true, BodyKind::None, ""},
        RuleCase{"TriggerAndKinematicSolid", true, BodyKind::None, false, BodyKind::Kinematic, "Trigger"},
        RuleCase{"KinematicTriggerAndStaticTrigger", true, BodyKind::Kinematic, true, BodyKind::None,
                 "Trigger"},
        RuleCase{"TriggerAndDynamicSolid", true, BodyKind::None, false, BodyKind::Dynamic, "Trigger"},
        RuleCase{"StaticSolidAndKinematicSolid", false, BodyKind::None, false, BodyKind::Kinematic,
                 "Collision"},
        RuleCase{"StaticSolidAndDynamicSolid", false, BodyKind::None, false, BodyKind::Dynamic, "Collision"},
        RuleCase{"TwoKinematicSolids", false, BodyKind::Kinematic, false, BodyKind::Kinematic, "Collision"},
        RuleCase{"TwoKinematicTriggers", true, BodyKind::Kinematic, true, BodyKind::Kinematic, "Trigger"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.label); });

// The zone reaches from -1 to 1 on each axis and the ball has radius 0.5, so the pair touches
// while the ball's x is within 1.5 of the centre. Each move below is made between steps and judged
// in the next one.
TEST_F(PhysicsTest, EnterAndStayThenStayEveryStepThenExitOnce) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {-5, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  Listen(zone, "zone");
  EXPECT_THAT(StepAndTake(), IsEmpty());

  bus->transform().SetPosition({0, 0, 0});
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
  // A move inside the zone, ball now at 0..1, must not count as a new entry: Stay goes on without
  // another Enter.
  bus->transform().SetPosition({0.5f, 0, 0});
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Bus"));
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Bus"));

  // The ball now spans 4.5..5.5. The step that finds it gone sends Exit alone, with no last Stay,
  // and the three steps after it are silent.
  bus->transform().SetPosition({5, 0, 0});
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerExit:Bus"));
  EXPECT_THAT(StepAndTake(3), IsEmpty());

  bus->transform().SetPosition({1.2f, 0, 0});  // touching the zone's side counts (sphere reaches 0.7..1.7)
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
}

TEST_F(PhysicsTest, MovePositionOfAKinematicBodyCarriesItsCollidersIntoTriggers) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {-5, 0, 0});
  Rigidbody* body = AddBody(bus, BodyKind::Kinematic);
  Listen(zone, "zone");
  // This step's lines are not taken, so the exact list below also proves that the bus, still at
  // -5, was not heard here.
  driver.Step();
  // The target is reached within the next step: that same step gives Enter and Stay, and the
  // Transform already reads the new position afterwards.
  body->MovePosition({0, 0, 0});
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
  EXPECT_EQ(bus->transform().position(), Vec3(0, 0, 0));
}

TEST_F(PhysicsTest, ABodyOnAParentHearsItsChildCollidersMessages) {
  GameObject* vehicle = Make("Vehicle");
  AddBody(vehicle, BodyKind::Kinematic);
  GameObject* seat = Make("Seat", &vehicle->transform());  // no collider, no body: passed over
  // The rider is a grandchild of the vehicle. The search for its body has to climb past the seat,
  // which has none, to find the one on the vehicle.
  GameObject* rider = Box("Rider", {0, 0, 0}, vec3::one, false, &seat->transform());
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  Listen(vehicle, "vehicle");
  Listen(seat, "seat");
  Listen(rider, "rider");
  Listen(zone, "zone");

  // On the rider's side the collider's own object hears first, then the object holding the body,
  // and after them the other side. The seat has a listener too but stays silent, being neither.
  // The zone is told of Rider, the collider it touched, not of the vehicle that carries it.
  EXPECT_THAT(StepAndTake(),
              ElementsAre("rider.TriggerEnter:Zone", "vehicle.TriggerEnter:Zone", "zone.TriggerEnter:Rider",
                          "rider.TriggerStay:Zone", "vehicle.TriggerStay:Zone", "zone.TriggerStay:Rider"));
  EXPECT_EQ(rider->GetComponent<BoxCollider>()->attachedRigidbody(), vehicle->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, AChildWithItsOwnBodyIsNotHeardByTheParentsBody) {
  GameObject* vehicle = Make("Vehicle");
  AddBody(vehicle, BodyKind::Kinematic);
  GameObject* rider = Box("Rider", {0, 0, 0}, vec3::one, false, &vehicle->transform());
  // This body is nearer to the rider's collider than the vehicle's, so the collider belongs to it
  // and the vehicle, though a parent, hears nothing.
  AddBody(rider, BodyKind::Kinematic);
  Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  Listen(vehicle, "vehicle");
  Listen(rider, "rider");
  EXPECT_THAT(StepAndTake(), ElementsAre("rider.TriggerEnter:Zone", "rider.TriggerStay:Zone"));
}

// The two boxes overlap, one is a trigger and there is a dynamic body, so by the pairing table
// they would talk. They are silent because both colliders hang on the same body.
TEST_F(PhysicsTest, CollidersOfOneBodyDoNotMeetEachOther) {
  GameObject* vehicle = Box("Vehicle", {0, 0, 0});
  AddBody(vehicle, BodyKind::Dynamic, false);
  Box("Part", {0.2f, 0, 0}, vec3::one, true, &vehicle->transform());
  Listen(vehicle, "vehicle");
  EXPECT_THAT(StepAndTake(), IsEmpty());
}

// ---- dropped pairs -------------------------------------------------------------------------

struct DropCase {
  const char* label;
  void (*drop)(GameObject& bus, GameObject& zone);
  bool restores;  // the action can be undone and then gives a fresh Enter
  // Called only when restores is true, which is why the rows that destroy something can leave it
  // null.
  void (*restore)(GameObject& bus, GameObject& zone);
};

class DroppedPairs : public PhysicsTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(DroppedPairs, LosingAColliderEndsThePairWithoutExit) {
  const DropCase& c = GetParam();
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  Listen(zone, "zone");
  Listen(bus, "bus");
  // The pair begins here and its Enter and Stay are thrown away, so every line looked at below was
  // written after the drop.
  driver.Step();
  Take();

  c.drop(*bus, *zone);
  driver.Step(3);
  // In each row at least one listener outlives the drop, so an Exit that was sent would show up
  // here. The loop bars Exit and Enter only; the pair count after it shows that the contact itself
  // is gone.
  for (const std::string& line : Take()) {
    EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
    EXPECT_EQ(line.find("Enter"), std::string::npos) << line;
  }
  EXPECT_EQ(world().TouchingPairCount(), 0u);
  if (!c.restores) return;
  c.restore(*bus, *zone);
  // The collider that came back is the newer one of the pair, so who hears first varies.
  EXPECT_THAT(StepAndTake(), UnorderedElementsAre("bus.TriggerEnter:Zone", "zone.TriggerEnter:Bus",
                                                  "bus.TriggerStay:Zone", "zone.TriggerStay:Bus"));
}

INSTANTIATE_TEST_SUITE_P(
    Physics, DroppedPairs,
    ::testing::Values(
        DropCase{"MoverColliderDisabled",
                 [](GameObject& b, GameObject&) { b.GetComponent<SphereCollider>()->SetEnabled(false); },
                 true,
                 [](GameObject& b, GameObject&) { b.GetComponent<SphereCollider>()->SetEnabled(true); }},
        DropCase{"TriggerDisabled",
                 [](GameObject&, GameObject& z) { z.GetComponent<BoxCollider>()->SetEnabled(false); }, true,
                 [](GameObject&, GameObject& z) { z.GetComponent<BoxCollider>()->SetEnabled(true); }},
        DropCase{"MoverDeactivated", [](GameObject& b, GameObject&) { b.SetActive(false); }, true,
                 [](GameObject& b, GameObject&) { b.SetActive(true); }},
        DropCase{"TriggerDeactivated", [](GameObject&, GameObject& z) { z.SetActive(false); }, true,
                 [](GameObject&, GameObject& z) { z.SetActive(true); }},
        DropCase{"MoverDestroyed", [](GameObject& b, GameObject&) { Destroy(&b); }, false, nullptr},
        DropCase{"TriggerDestroyed", [](GameObject&, GameObject& z) { Destroy(&z); }, false, nullptr},
        DropCase{"ColliderComponentDestroyed",
                 [](GameObject& b, GameObject&) { Destroy(b.GetComponent<SphereCollider>()); }, false,
                 nullptr}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.label); });

// The counterpart of DroppedPairs: a collider that goes away ends its pair in silence, but a pair
// whose two colliders remain and which merely stops qualifying is told with an Exit.
TEST_F(PhysicsTest, LosingTheOnlyBodyEndsThePairWithExit) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  Rigidbody* body = AddBody(bus, BodyKind::Kinematic);
  Listen(zone, "zone");
  driver.Step();
  Take();
  body->SetEnabled(false);  // both colliders are still there, but the pair no longer qualifies
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerExit:Bus"));
}

TEST_F(PhysicsTest, BecomingATriggerEndsTheCollisionAndBeginsATriggerContact) {
  Box("Wall", {0, 0, 0});
  GameObject* bus = Box("Bus", {0.5f, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  Listen(bus, "bus");
  driver.Step();
  Take();
  // The wall has no body and the bus is kinematic, so the contact began as a Collision. Flipping
  // the flag leaves the overlap as it was, and one step closes the old kind of contact before it
  // opens the new one.
  bus->GetComponent<BoxCollider>()->isTrigger = true;
  EXPECT_THAT(StepAndTake(),
              ElementsAre("bus.CollisionExit:Wall", "bus.TriggerEnter:Wall", "bus.TriggerStay:Wall"));
}

// ---- handlers that change the world while messages go out -----------------------------------

// On the first message it hears, runs an action once.
class ActOnEnter : public Component {
 public:
  std::function<void(Collider&)> action;
  void OnTriggerEnter(Collider& other) override {
    if (!action) return;
    // The action is moved into a local so that it stays alive while it runs, whatever it does to
    // this component. A moved-from std::function may still hold something, so it is cleared by
    // hand; otherwise the test for an empty action could pass a second time.
    auto run = std::move(action);
    action = nullptr;
    run(other);
  }
};

TEST_F(PhysicsTest, AHandlerThatDisablesTheOtherColliderStopsThatPairsLaterMessages) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* first = Ball("First", {0, 0, 0});
  // The zone reaches from -2 to 2, First covers -0.5..0.5 and Second 1..2. Both are inside the
  // zone but clear of each other, so there are just two pairs.
  GameObject* second = Ball("Second", {1.5f, 0, 0});
  AddBody(first, BodyKind::Kinematic);
  AddBody(second, BodyKind::Kinematic);
  zone->AddComponent<ActOnEnter>()->action = [](Collider& other) { other.SetEnabled(false); };
  Listen(zone, "zone");
  Listen(first, "first");
  Listen(second, "second");
  // The zone hears First first and switches it off: First hears nothing, the pair says no more.
  EXPECT_THAT(StepAndTake(),
              ElementsAre("zone.TriggerEnter:First", "zone.TriggerEnter:Second", "second.TriggerEnter:Zone",
                          "zone.TriggerStay:Second", "second.TriggerStay:Zone"));
  // First's pair neither comes back nor sends a late Exit, and the other pair goes on undisturbed.
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Second", "second.TriggerStay:Zone"));
}

TEST_F(PhysicsTest, AHandlerOnAParentBodyThatDisablesAColliderStopsThatCollidersLaterMessages) {
  // The first message's only handler is on the body's object, not on either collider's.
  GameObject* vehicle = Make("Vehicle");
  AddBody(vehicle, BodyKind::Kinematic);
  Box("Rider", {0, 0, 0}, vec3::one, false, &vehicle->transform());
  Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  // It covers 1..2, inside the zone and clear of the rider at -0.5..0.5, so its only contact is
  // with the zone.
  GameObject* other = Ball("Other", {1.5f, 0, 0});
  AddBody(other, BodyKind::Kinematic);
  // Runs on the vehicle when the rider's pair with the zone sends Enter. Other's own pair with the
  // zone is still waiting its turn then, and has to be dropped before it says anything.
  vehicle->AddComponent<ActOnEnter>()->action = [other](Collider&) {
    other->GetComponent<SphereCollider>()->SetEnabled(false);
  };
  Listen(other, "other");
  EXPECT_THAT(StepAndTake(), IsEmpty());
  EXPECT_THAT(StepAndTake(), IsEmpty());
}

// A rider's own handler changes which body carries it while its Enter is being delivered: the
// rest of that delivery, and the step's Stay, go to the body it has now.
struct CarrierCase {
  const char* label;
  bool vehicleBody;  // the vehicle starts with a body
  std::function<void(GameObject& vehicle, GameObject& spare, GameObject& rider)> change;
  // Lines from the vehicle and the spare only, since the rider and the zone have no log.
  std::vector<std::string> expected;
};

class CarrierChanges : public PhysicsTest, public ::testing::WithParamInterface<CarrierCase> {};

TEST_P(CarrierChanges, LaterMessagesOfThePassGoToTheBodyThatCarriesTheColliderNow) {
  GameObject* vehicle = Make("Vehicle");
  if (GetParam().vehicleBody) AddBody(vehicle, BodyKind::Kinematic);
  GameObject* spare = Make("Spare");
  AddBody(spare, BodyKind::Kinematic);
  GameObject* rider = Box("Rider", {0, 0, 0}, vec3::one, false, &vehicle->transform());
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  AddBody(zone, BodyKind::Kinematic);  // the pair talks whoever carries the rider
  // The captures are references to locals of this test, which is sound because the action runs
  // inside the StepAndTake below. The rider hears Enter before its body's object does, so the
  // change falls between the two deliveries.
  rider->AddComponent<ActOnEnter>()->action = [&](Collider&) { GetParam().change(*vehicle, *spare, *rider); };
  Listen(vehicle, "vehicle");
  Listen(spare, "spare");
  EXPECT_THAT(StepAndTake(), ::testing::ElementsAreArray(GetParam().expected));
}

// BodyDisabled leaves the rider with no carrier, so nobody else hears, though the zone's body
// keeps the pair alive. BodyAdded gives the vehicle a body in time for the Enter already under
// way. MovedToAnotherBody sends both messages to the spare and none to the vehicle that carried
// the rider when the step began.
INSTANTIATE_TEST_SUITE_P(
    Handlers, CarrierChanges,
    ::testing::Values(
        CarrierCase{"BodyDisabled", true,
                    [](GameObject& vehicle, GameObject&, GameObject&) {
                      vehicle.GetComponent<Rigidbody>()->SetEnabled(false);
                    },
                    {}},
        CarrierCase{"BodyAdded", false,
                    [](GameObject& vehicle, GameObject&, GameObject&) {
                      vehicle.AddComponent<Rigidbody>()->isKinematic = true;
                    },
                    {"vehicle.TriggerEnter:Zone", "vehicle.TriggerStay:Zone"}},
        CarrierCase{"MovedToAnotherBody", true,
                    [](GameObject&, GameObject& spare, GameObject& rider) {
                      rider.transform().SetParent(&spare.transform());
                    },
                    {"spare.TriggerEnter:Zone", "spare.TriggerStay:Zone"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(PhysicsTest, AHandlerThatSwitchesOffItsOwnTriggerGetsOneEnterOnly) {
  GameObject* end = Box("End", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  // The switch-off comes during the zone's side of Enter, so the bus never hears its own, and
  // neither a Stay nor an Exit follows for either of them.
  end->AddComponent<ActOnEnter>()->action = [end](Collider&) {
    end->GetComponent<BoxCollider>()->SetEnabled(false);
  };
  Listen(end, "end");
  Listen(bus, "bus");
  EXPECT_THAT(StepAndTake(), ElementsAre("end.TriggerEnter:Bus"));
  EXPECT_THAT(StepAndTake(5), IsEmpty());
}

TEST_F(PhysicsTest, AHandlerThatDeactivatesAnObjectOrCreatesCollidersDoesNotDisturbThePass) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  GameObject* bus = Ball("Bus", {0, 0, 0});
  AddBody(bus, BodyKind::Kinematic);
  GameObject* other = Ball("Other", {1.5f, 0, 0});
  AddBody(other, BodyKind::Kinematic);
  zone->AddComponent<ActOnEnter>()->action = [&](Collider&) {
    // Other lies inside the zone too, but it is switched off before its pair has spoken, so the
    // list below has no line for it.
    other->SetActive(false);
    for (int i = 0; i < 64; ++i)
      AddBody(Ball("Spawned", {0, 0, 0}), BodyKind::Kinematic);  // grows the world mid-pass
  };
  Listen(zone, "zone");
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Bus", "zone.TriggerStay:Bus"));
  // The spawned balls are met one step after they were made. They are counted because their 64
  // Enters need no fixed order here; the bus must still get exactly one Stay among them.
  const auto next = StepAndTake();
  EXPECT_EQ(std::count(next.begin(), next.end(), "zone.TriggerEnter:Spawned"), 64);
  EXPECT_EQ(std::count(next.begin(), next.end(), "zone.TriggerStay:Bus"), 1);
}

TEST_F(PhysicsTest, MessagesGoOutInTheOrderThePairsBegan) {
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* early = Ball("Early", {-9, 0, 0});  // enabled first, arrives last
  GameObject* late = Ball("Late", {0, 0, 0});
  AddBody(early, BodyKind::Kinematic);
  AddBody(late, BodyKind::Kinematic);
  Listen(zone, "zone");
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Late", "zone.TriggerStay:Late"));
  early->transform().SetPosition({0.2f, 0, 0});
  // Lines follow the age of the pair, not the kind of message: Late's Stay comes ahead of Early's
  // Enter, even though Early was created first.
  EXPECT_THAT(StepAndTake(),
              ElementsAre("zone.TriggerStay:Late", "zone.TriggerEnter:Early", "zone.TriggerStay:Early"));
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Late", "zone.TriggerStay:Early"));
}

// When a crowd parts, the world closes up the pairs it keeps: the pairs that go on touching
// keep their Stay and their order, and end with one Exit each.
TEST_F(PhysicsTest, PairsThatGoOnTouchingWhileACrowdPartsKeepTheirStayAndOrder) {
  std::vector<GameObject*> crowd;
  for (int i = 0; i < 40; ++i) {  // every one touches every other: 780 pairs
    // The outermost centres are 0.39 apart, less than the two radii together (1.0), so all 40 * 39
    // / 2 = 780 pairs touch.
    crowd.push_back(Ball("Crowd" + std::to_string(i), {20.0f + 0.01f * static_cast<float>(i), 0, 0}, 0.5f, true));
    AddBody(crowd.back(), BodyKind::Kinematic);
  }
  // The crowd's pairs begin before the zone exists, so the two pairs watched below are younger
  // than all 780 that will go.
  driver.Step();
  ASSERT_EQ(world().TouchingPairCount(), 780u);
  GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  GameObject* early = Ball("Early", {-0.6f, 0, 0});  // inside the zone, apart from Late
  AddBody(early, BodyKind::Kinematic);
  Listen(zone, "zone");
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerEnter:Early", "zone.TriggerStay:Early"));
  // Late covers 0.1..1.1 and Early -1.1..-0.1: each overlaps the zone, but they do not touch each
  // other.
  GameObject* late = Ball("Late", {0.6f, 0, 0});
  AddBody(late, BodyKind::Kinematic);
  EXPECT_THAT(StepAndTake(),
              ElementsAre("zone.TriggerStay:Early", "zone.TriggerEnter:Late", "zone.TriggerStay:Late"));

  // Balls of radius 0.5 now stand 10 apart, so all 780 pairs end in a single step. The first stays
  // at x = 20, well away from the zone.
  for (std::size_t i = 0; i < crowd.size(); ++i)
    crowd[i]->transform().SetPosition({20.0f + 10.0f * static_cast<float>(i), 0, 0});
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Early", "zone.TriggerStay:Late"));
  EXPECT_EQ(world().TouchingPairCount(), 2u);
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Early", "zone.TriggerStay:Late"));

  early->transform().SetPosition({-9, 0, 0});
  // Early's pair is the older one, so its Exit keeps that place and goes out ahead of Late's Stay.
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerExit:Early", "zone.TriggerStay:Late"));
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerStay:Late"));
  early->transform().SetPosition({-0.6f, 0, 0});
  // Coming back begins a new pair: Early has lost its old place and now speaks after Late.
  EXPECT_THAT(StepAndTake(),
              ElementsAre("zone.TriggerStay:Late", "zone.TriggerEnter:Early", "zone.TriggerStay:Early"));
  late->transform().SetPosition({9, 0, 0});
  EXPECT_THAT(StepAndTake(), ElementsAre("zone.TriggerExit:Late", "zone.TriggerStay:Early"));
  EXPECT_EQ(world().TouchingPairCount(), 1u);
}

// ---- fast movers ---------------------------------------------------------------------------

TEST_F(PhysicsTest, AFastBodyCrossingAThinSensorInOneStepGetsOneEnterAndOneExit) {
  GameObject* sensor = Box("Sensor", {0, 0, 0}, {0.05f, 4, 4}, true);
  GameObject* bus = Ball("Bus", {-2.5f, 0, 0}, 0.25f);
  Rigidbody* body = AddBody(bus, BodyKind::Dynamic, false);
  Listen(sensor, "sensor");
  // Settles the bus at its start, x = -2.5, before it has any speed, so the next step covers the
  // whole crossing.
  driver.Step();
  body->velocity = {200, 0, 0};  // 4 m a step: from x = -2.5 to 1.5, never inside at a step's end
  driver.Step(10);
  // At x = 1.5 the ball covers 1.25..1.75, already past the sensor, so only the path between the
  // two positions can reveal the contact. It still gets a full Enter, Stay and Exit, and the
  // remaining steps add nothing.
  EXPECT_THAT(Take(),
              ElementsAre("sensor.TriggerEnter:Bus", "sensor.TriggerStay:Bus", "sensor.TriggerExit:Bus"));
}

TEST_F(PhysicsTest, AnObjectPutAcrossASensorThroughItsTransformIsSeenCrossing) {
  GameObject* sensor = Box("Sensor", {0, 0, 0}, {0.1f, 4, 4}, true);
  GameObject* bus = Ball("Bus", {-3, 0, 0}, 0.25f);
  AddBody(bus, BodyKind::Kinematic);
  Listen(sensor, "sensor");
  driver.Step();
  // The stops are -1, 1, 3, 5 and 7. With radius 0.25 the ball is clear of the sensor
  // (-0.05..0.05) at each of them; only the hop from -1 to 1 passes through it.
  for (float x = -1.0f; x < 8.0f; x += 2.0f) {  // 2 m a step: never inside at the end of a step
    bus->transform().SetPosition({x, 0, 0});
    driver.Step();
  }
  EXPECT_THAT(Take(),
              ElementsAre("sensor.TriggerEnter:Bus", "sensor.TriggerStay:Bus", "sensor.TriggerExit:Bus"));
}

TEST_F(PhysicsTest, ATeleportIsNotSweptThroughWhatLiesBetween) {
  GameObject* sensor = Box("Sensor", {0, 0, 0}, {0.1f, 4, 4}, true);
  GameObject* bus = Ball("Bus", {-50, 0, 0}, 0.25f);
  AddBody(bus, BodyKind::Kinematic);
  Listen(sensor, "sensor");
  driver.Step();
  bus->transform().SetPosition({50, 0, 0});  // further than maxSweepDistance in one step
  // The straight line from -50 to 50 runs through the sensor, yet nothing is heard, unlike the 2 m
  // hops of the test above. Three steps are run so that a late message would show as well.
  EXPECT_THAT(StepAndTake(3), IsEmpty());
}

}  // namespace

// An object that heard a kind of message with no handler for it stops being searched for one; a
// handler that comes, or is switched on, afterwards must still hear the next.
TEST_F(PhysicsTest, AHandlerThatComesAfterMessagesWentUnheardHearsTheNext) {
  using Step = std::function<void(GameObject& zone, GameObject& bus)>;
  struct Case {
    const char* what;
    // before runs ahead of the unheard steps and change after them; heard is a line that the very
    // next step must then bring.
    Step before, change;
    const char* heard;
  };
  const Step none = [](GameObject&, GameObject&) {};
  const std::vector<Case> cases = {
      {"a listener added to the zone", none, [this](GameObject& zone, GameObject&) { Listen(&zone, "zone"); },
       "zone.TriggerStay:Bus"},
      {"the zone's listener switched on",
       [this](GameObject& zone, GameObject&) { Listen(&zone, "zone")->SetEnabled(false); },
       [](GameObject& zone, GameObject&) { zone.GetComponent<ContactLog>()->SetEnabled(true); },
       "zone.TriggerStay:Bus"},
      {"a listener added to the moving body", none, [this](GameObject&, GameObject& bus) { Listen(&bus, "bus"); },
       "bus.TriggerStay:Zone"},
      {"a listener added before the next entry", none,
       [this](GameObject& zone, GameObject& bus) {
         // The bus leaves and stays away for two steps, so the old contact ends unheard. The
         // listener is added while the bus is outside, and putting it back makes the next step
         // begin with a fresh Enter.
         bus.transform().SetPosition({-5, 0, 0});
         driver.Step(2);
         Listen(&zone, "zone");
         bus.transform().SetPosition({0, 0, 0});
       },
       "zone.TriggerEnter:Bus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
    GameObject* bus = Ball("Bus", {0, 0, 0});
    AddBody(bus, BodyKind::Kinematic, false);
    c.before(*zone, *bus);
    driver.Step(3);  // Enter and Stays, unheard
    c.change(*zone, *bus);
    // Contains, not an exact list, because the entry case brings a Stay along with its Enter.
    EXPECT_THAT(StepAndTake(), ::testing::Contains(std::string(c.heard)));
    // All cases share one world and the same object names, so a zone or bus left over would be
    // taken for the next case's. Both are destroyed, one more step is run, and its lines are
    // thrown away.
    Destroy(zone);
    Destroy(bus);
    driver.Step();
    Take();
  }
}
