// The bus stop: spawning, sending passengers to the standing bus, boarding and the bus leaving.
#include <set>

#include "tests/game/passengers/station_fixture.hpp"

namespace holdline::testing {
namespace {

using engine::Vec3;

// Visits are driven with the bus helpers and judged by what the stop changes: its list of waiting
// passengers, their targets, the moveTo count and the seat list.
class BusStopTest : public StationTest {
 protected:
  // Loads the scene and lets the stop fill every spawn point.
  void LoadWithPassengers() {
    Load();
    // Spawns come a tenth of a second apart, so five points need about 0.5 seconds; the added
    // tenth is slack.
    driver.StepSeconds(0.1f * static_cast<float>(settings.stopPoints) + 0.1f);
    ASSERT_EQ(stop->availablePessengers.size(), static_cast<std::size_t>(settings.stopPoints));
  }
  // A passenger counts as sent while its target is the bus's front gate. A null entry counts as
  // not sent.
  bool Sent(const PassengerBase* p) const { return p && p->target == &FrontGate(); }
  int SentCount() const {
    int n = 0;
    for (PassengerBase* p : Waiting()) n += Sent(p) ? 1 : 0;
    return n;
  }
  // Seated passengers are parented to the first child of the seat's passenger object, not to the
  // seat object itself.
  static engine::Transform* Anchor(const SeatData& seat) { return seat.passenger->transform().GetChild(0); }

  // Parks the bus at the stop and runs until passengers have boarded and `sent` are on their way.
  void BoardUntil(std::size_t seated, int sent, float maxSeconds = 10.0f) {
    // Both numbers are minimums. The seat list keeps those who boarded on earlier visits, whereas
    // moveTo starts again from 0 after the bus leaves, so a second visit needs a higher `seated`
    // but not a higher `sent`.
    DriveBusTo(kAtStop);
    ASSERT_TRUE(driver.StepUntil([&] { return seats->passenger.size() >= seated && stop->moveTo >= sent; },
                                 maxSeconds));
  }
};

TEST_F(BusStopTest, FillsEverySpawnPointATenthOfASecondApartWithLooksOtherThanGirl) {
  settings.stopPoints = 4;
  Load();
  std::vector<double> spawnedAt;
  for (int frame = 0; frame < 60; ++frame) {
    driver.Step();
    while (spawnedAt.size() < stop->availablePessengers.size()) spawnedAt.push_back(Now());
  }
  ASSERT_EQ(spawnedAt.size(), 4u);
  // Four spawns have three gaps between them: 3 × 0.1 = 0.3 seconds from the first to the last.
  EXPECT_GE(spawnedAt[3] - spawnedAt[0], 0.3 - 1e-6);
  EXPECT_LE(spawnedAt[3] - spawnedAt[0], 0.3 + 2 * driver.frameTime());

  const auto waiting = Waiting();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    PassengerBase* p = waiting[static_cast<std::size_t>(i)];
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(glm::distance(p->transform().position(), StopPoint(i).position()), 0.0f, 1e-4f);
    // A quaternion and its negative describe the same rotation, so the absolute dot product is 1
    // for equal rotations.
    EXPECT_NEAR(std::abs(glm::dot(p->transform().rotation(), StopPoint(i).rotation())), 1.0f, 1e-4f);
    // The look's value doubles as the index of its child object: exactly that child of the first
    // four is active, and child 3 stays off because only 0 to 2 are drawn.
    const int look = static_cast<int>(p->passengerType);
    ASSERT_GE(look, 0);
    ASSERT_LE(look, 2);
    for (int child = 0; child < 4; ++child)
      EXPECT_EQ(p->transform().GetChild(child)->gameObject().activeSelf(), child == look) << "look " << child;
    EXPECT_EQ(p->animator.Get(), p->transform().Find("Rig")->gameObject().GetComponent<engine::Animator>());
    EXPECT_TRUE(p->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(p->passengerState, PassengerState::Idle);
    EXPECT_FALSE(p->canWalk);
    EXPECT_FALSE(p->isEnterd);
  }
}

TEST_F(BusStopTest, DrawsTheFirstThreeLooksOnly) {
  // Forty passengers make it very unlikely that one of the three looks is missing by chance.
  settings.stopPoints = 40;
  LoadWithPassengers();
  std::set<PassengerType> looks;
  for (PassengerBase* p : Waiting()) looks.insert(p->passengerType);
  EXPECT_EQ(looks, (std::set<PassengerType>{PassengerType::FBI, PassengerType::CowBoy, PassengerType::Boy}));
}

TEST_F(BusStopTest, HoldingSendsNobodyAndReleasingSendsOnTheNextPhysicsStep) {
  LoadWithPassengers();
  Hold();
  DriveBusTo(kAtStop);
  driver.StepSeconds(1.5f);
  EXPECT_EQ(SentCount(), 0);
  // The room on the bus isn't even worked out while the player holds, and the front door's timer
  // doesn't start either.
  EXPECT_FALSE(log.HasFragment("AvailableCapacity"));
  EXPECT_FALSE(log.HasFragment("Hold"));
  EXPECT_FALSE(frontDoor->IsPlaying("Move"));

  Release();  // this frame's physics ran before the release was polled
  EXPECT_EQ(SentCount(), 0);
  // Sending is decided in the physics step, so one more step is needed before the release takes
  // effect.
  StepFixed();
  EXPECT_TRUE(Sent(Waiting()[0]));
  EXPECT_TRUE(Waiting()[0]->isEnterd);
  EXPECT_TRUE(log.Has("HoldFalse"));
  EXPECT_TRUE(log.Has("AvailableCapacity3"));
}

TEST_F(BusStopTest, RoomForThreeSendsExactlyThreeInListOrderAtLeastSixHundredthsApart) {
  // Room is capacity less those aboard: 5 - 2 = 3, so two of the five waiting passengers must
  // stay.
  settings.capacity = 5;
  settings.aboard = 2;
  LoadWithPassengers();
  const auto waiting = Waiting();
  DriveBusTo(kAtStop);
  // -1 stands for not sent yet; passengers 3 and 4 must still have it at the end.
  std::vector<double> sentAt(waiting.size(), -1.0);
  for (int frame = 0; frame < 180; ++frame) {
    for (std::size_t i = 0; i < waiting.size(); ++i)
      if (sentAt[i] < 0.0 && waiting[i]->target) sentAt[i] = Now();
    driver.Step();
  }
  EXPECT_EQ(stop->TotalPassengers, 3);
  EXPECT_EQ(stop->moveTo, 3);
  EXPECT_TRUE(stop->canSit);  // quiet until the bus leaves
  EXPECT_TRUE(log.Has("AvailableCapacity3"));
  for (std::size_t i = 0; i < 3; ++i) EXPECT_GE(sentAt[i], 0.0) << i;
  EXPECT_LT(sentAt[3], 0.0);
  EXPECT_LT(sentAt[4], 0.0);
  // Only the lower bound is checked, because a send falls on a frame and the real gap can be
  // longer than 0.06 seconds.
  EXPECT_GE(sentAt[1] - sentAt[0], 0.06 - 1e-6);
  EXPECT_GE(sentAt[2] - sentAt[1], 0.06 - 1e-6);
}

TEST_F(BusStopTest, WithNoRoomNobodyIsSentAndTheFrontDoorStillOpensAfterOneSecond) {
  // 2 - 2 = 0 places are left, yet the visit still counts and the door opens on its usual timer.
  settings.capacity = 2;
  settings.aboard = 2;
  LoadWithPassengers();
  MoveBus(kAtStop);
  ASSERT_TRUE(driver.StepUntil([&] { return stop->setCamera; }, 1.0f));
  const double stoodAt = Now();
  ASSERT_TRUE(driver.StepUntil([&] { return frontDoor->IsPlaying("Move"); }, 2.0f));
  EXPECT_NEAR(Now() - stoodAt, 1.0, 2 * driver.frameTime());
  EXPECT_EQ(SentCount(), 0);
  EXPECT_TRUE(log.Has("AvailableCapacity0"));
}

TEST_F(BusStopTest, ABusLeavingWithinTheSecondDrivesOnWithItsFrontDoorShut) {
  LoadWithPassengers();
  int opened = 0;
  frontDoor->completed.Add([&](const std::string& id) { opened += id == "Move" ? 1 : 0; });
  DriveBusTo(kAtStop);
  driver.StepSeconds(0.5f);
  DriveBusTo(kAway);
  // Unlike the drop station's back door, the front door plays its closing clip on every departure
  // of a served bus, even if it hadn't opened yet.
  EXPECT_TRUE(frontDoor->IsPlaying("Off"));
  // Together with the half second before, this passes the one-second mark, so an opening left
  // pending would be counted.
  driver.StepSeconds(1.5f);
  EXPECT_EQ(opened, 0);
  // The next visit opens it as usual.
  DriveBusTo(kAtStop);
  driver.StepSeconds(1.1f);
  EXPECT_TRUE(frontDoor->IsPlaying("Move"));
}

TEST_F(BusStopTest, BoardingPassengersTakeTheSeatsFromSeatZeroUpAndSitStill) {
  settings.stopPoints = 3;
  settings.farPoints = 5.0f;
  LoadWithPassengers();
  const auto waiting = Waiting();
  BoardUntil(3, 3);

  ASSERT_EQ(seats->passenger.size(), 3u);
  // Compared as a set, since the order of boarding depends on who reaches the gate first.
  std::set<engine::Transform*> boarded;
  for (std::size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    engine::Transform* t = seats->passenger[k].Get();
    ASSERT_NE(t, nullptr);
    boarded.insert(t);
    // Seats are filled by order of boarding: the k-th passenger in the list sits on seat k.
    EXPECT_EQ(t->parent(), Anchor(seats->seatDatas[k]));
    EXPECT_NEAR(glm::length(t->localPosition()), 0.0f, 1e-5f);
    // A w of 1 or -1 means no rotation relative to the seat.
    EXPECT_NEAR(std::abs(t->localRotation().w), 1.0f, 1e-5f);
    auto* p = t->gameObject().GetComponent<PassengerBase>();
    EXPECT_EQ(p->passengerState, PassengerState::Idle);
    EXPECT_FALSE(p->canWalk);
    EXPECT_FALSE(p->isEnterd);
    // An active agent could go on steering the passenger away from its seat, so it is off along
    // with the collider.
    EXPECT_FALSE(p->GetComponent<engine::Collider>()->enabled());
    EXPECT_FALSE(p->GetComponent<engine::NavAgent>()->enabled());
  }
  EXPECT_EQ(boarded, (std::set<engine::Transform*>{&waiting[0]->transform(), &waiting[1]->transform(),
                                                   &waiting[2]->transform()}));
  // canSit reads as taken: true for the three filled seats and false for the rest.
  for (std::size_t s = 0; s < seats->seatDatas.size(); ++s) EXPECT_EQ(seats->seatDatas[s].canSit, s < 3) << s;

  // Seated passengers ride along with the bus.
  const Vec3 before = seats->passenger[0]->position();
  DriveBusTo(kAway);
  // Being children of the bus's seats, the passengers shift by exactly the distance the bus has
  // moved.
  EXPECT_NEAR(glm::distance(seats->passenger[0]->position(), before + (kAway - kAtStop)), 0.0f, 1e-3f);
}

TEST_F(BusStopTest, ASmileShowsAFifthOfASecondAfterEachPassengerSitsDown) {
  settings.stopPoints = 3;
  settings.farPoints = 5.0f;
  LoadWithPassengers();
  DriveBusTo(kAtStop);
  std::vector<double> satAt, smiledAt;
  // Stops at the third smile; the frame limit keeps a missing smile from looping forever and is
  // caught by the size checks below.
  for (int frame = 0; frame < 600 && smiledAt.size() < 3; ++frame) {
    driver.Step();
    while (satAt.size() < seats->passenger.size()) satAt.push_back(Now());
    while (smiledAt.size() < static_cast<std::size_t>(Shown(*smiles))) smiledAt.push_back(Now());
  }
  ASSERT_EQ(smiledAt.size(), 3u);
  ASSERT_EQ(satAt.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    // The k-th smile is paired with the k-th passenger to sit down, with up to two frames allowed
    // for rounding to whole frames.
    EXPECT_GE(smiledAt[k] - satAt[k], 0.2 - 1e-6) << k;
    EXPECT_LE(smiledAt[k] - satAt[k], 0.2 + 2 * driver.frameTime()) << k;
  }
  // "Sit" fires on boarding and again with the smile.
  auto* animator = seats->passenger[0]->gameObject().GetComponentInChildren<engine::Animator>();
  EXPECT_EQ(animator->TriggerCount("Sit"), 2);
  EXPECT_GT(animator->TriggerCount("Walk"), 0);
}

TEST_F(BusStopTest, WalkersFollowTheGateAsTheBusCreepsForward) {
  settings.farPoints = 20.0f;
  LoadWithPassengers();
  // A `seated` of 0 is met from the start, so this waits only until two passengers have been sent.
  BoardUntil(0, 2);
  PassengerBase* walker = Waiting()[1];
  MoveBus(kAtStop + Vec3{0.0f, 0.0f, 1.0f});
  driver.Step(2);
  // The destination has to match the gate's present position, not the place where it stood when
  // the walker was sent.
  EXPECT_NEAR(glm::distance(walker->GetComponent<engine::NavAgent>()->destination(), FrontGate().position()),
              0.0f, 1e-3f);
}

TEST_F(BusStopTest, LeavingWhileHoldingTurnsTheWalkersBackSadAndReplacesEverySentPassenger) {
  // A near first point and distant others let passenger 0 sit down while passengers 1 and 2 are
  // still walking.
  settings.nearPoint = 0.6f;
  settings.farPoints = 30.0f;
  LoadWithPassengers();
  const auto old = Waiting();
  BoardUntil(1, 3);
  ASSERT_EQ(seats->passenger.size(), 1u);

  Hold();
  DriveBusTo(kAway);
  // Three were sent and one is seated, so two walkers are turned back, with one sad face each.
  EXPECT_EQ(Shown(*sads), 2);
  for (std::size_t i : {1u, 2u}) {
    SCOPED_TRACE(i);
    // Each walker goes back to the spawn point it came from, which has the same index as its place
    // in the old list.
    EXPECT_EQ(old[i]->target.Get(), &StopPoint(static_cast<int>(i)));
    EXPECT_TRUE(old[i]->canWalk);
    EXPECT_EQ(old[i]->passengerState, PassengerState::Walk);
  }
  EXPECT_EQ(old[0]->transform().parent(), Anchor(seats->seatDatas[0]));
  EXPECT_TRUE(log.Has("Off"));
  EXPECT_TRUE(frontDoor->IsPlaying("Off"));
  // These resets let the next visit count its passengers from 0 and be served again.
  EXPECT_EQ(stop->moveTo, 0);
  EXPECT_FALSE(stop->canSit);
  EXPECT_FALSE(stop->setCamera);

  // Long enough to refill three points at a tenth of a second each.
  driver.StepSeconds(0.4f);
  const auto now = Waiting();
  ASSERT_EQ(now.size(), 5u);
  // The three sent passengers leave the list, so old[3] and old[4] move up to the front and the
  // replacements follow at indices 2 to 4.
  EXPECT_EQ(now[0], old[3]);
  EXPECT_EQ(now[1], old[4]);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    PassengerBase* fresh = now[static_cast<std::size_t>(2 + k)];
    for (PassengerBase* o : old) EXPECT_NE(fresh, o);
    EXPECT_NEAR(glm::distance(fresh->transform().position(), StopPoint(k).position()), 0.0f, 1e-4f);
  }
  // The turned-back walkers head for their spawn points.
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(glm::distance(old[1]->GetComponent<engine::NavAgent>()->destination(), StopPoint(1).position()),
              0.0f, 1e-3f);
}

TEST_F(BusStopTest, LeavingWithoutHoldingLetsTheWalkersKeepFollowingTheGate) {
  settings.nearPoint = 0.6f;
  settings.farPoints = 30.0f;
  LoadWithPassengers();
  const auto old = Waiting();
  BoardUntil(1, 3);

  DriveBusTo(kAway);
  EXPECT_EQ(Shown(*sads), 0);
  // Without holding, the walkers aren't turned back, but they are still taken off the waiting list
  // and replaced.
  EXPECT_EQ(old[1]->target.Get(), &FrontGate());
  EXPECT_EQ(old[2]->target.Get(), &FrontGate());
  driver.StepSeconds(0.4f);
  EXPECT_EQ(Waiting().size(), 5u);
  EXPECT_EQ(Waiting()[0], old[3]);
}

TEST_F(BusStopTest, ANewVisitSendsTheNextPassengersWithTheRoomTakenAnew) {
  settings.nearPoint = 0.6f;
  settings.farPoints = 3.0f;
  settings.capacity = 2;
  LoadWithPassengers();
  BoardUntil(2, 2);
  DriveBusTo(kAway);
  driver.StepSeconds(0.4f);
  // With a capacity of 2 and 1 reported aboard, the second visit has room for 2 - 1 = 1.
  bus->currentPessenger = 1;  // as a scene binding would count
  BoardUntil(3, 1);
  // Extra time in which a second passenger would be sent if the earlier room were still in use.
  driver.StepSeconds(0.5f);
  EXPECT_EQ(stop->moveTo, 1);
  EXPECT_EQ(seats->passenger.size(), 3u);
}

struct Intruder {
  const char* name;
  const char* tag;
  bool withBusBase;
  bool reactions;  // outlines and the "Hold" line
};

// Each case lacks one of the two things a served bus needs: the player tag or the BusBase
// component.
class BusStopIntruderTest : public BusStopTest, public ::testing::WithParamInterface<Intruder> {};

TEST_P(BusStopIntruderTest, OnlyAPlayerWithABusBaseIsServed) {
  const Intruder& c = GetParam();
  LoadWithPassengers();
  engine::GameObject* o = Make("Intruder");
  o->SetTag(c.tag);
  o->transform().SetPosition(kAtStop);
  auto* rb = o->AddComponent<engine::Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  o->AddComponent<engine::BoxCollider>()->size = {2.0f, 2.0f, 6.0f};
  // Capacity, gate and door are all filled in, so the missing tag is the only reason for this bus
  // to be ignored.
  if (c.withBusBase) {
    auto* b = o->AddComponent<StandInBus>();
    b->pessengerCapacity = 3;
    b->frontGate = &o->transform();
    b->frontDoor = frontDoor;
  }
  driver.StepSeconds(1.5f);
  EXPECT_EQ(SentCount(), 0);
  for (PassengerBase* p : Waiting()) EXPECT_FALSE(p->target);
  EXPECT_FALSE(log.HasFragment("AvailableCapacity"));
  // The outlines and the hold check react to the tag alone; working out the room and sending
  // passengers also need the BusBase.
  EXPECT_EQ(log.Has("HoldFalse"), c.reactions);
  EXPECT_EQ(stopMarkers.sign->activeSelf(), !c.reactions);
  EXPECT_EQ(stopMarkers.green->activeSelf(), c.reactions);
  EXPECT_FALSE(frontDoor->IsPlaying("Move"));

  o->transform().SetPosition(kAway);
  StepFixed();
  // Departure handling is skipped as well, so the waiting list keeps its five passengers and the
  // door stays as it was.
  EXPECT_FALSE(log.Has("Off"));
  EXPECT_FALSE(frontDoor->IsPlaying("Off"));
  EXPECT_TRUE(stopMarkers.sign->activeSelf());
  EXPECT_EQ(Waiting().size(), 5u);
}

INSTANTIATE_TEST_SUITE_P(Colliders, BusStopIntruderTest,
                         ::testing::Values(Intruder{"UntaggedBus", "Untagged", true, false},
                                           Intruder{"PlayerWithoutBus", "Player", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BusStopTest, SignAndOutlinesFollowTheBus) {
  LoadWithPassengers();
  EXPECT_TRUE(stopMarkers.sign->activeSelf());
  // Holding keeps passengers and door out of it, which shows that the markers follow the bus's
  // presence alone.
  Hold();
  DriveBusTo(kAtStop);
  EXPECT_FALSE(stopMarkers.sign->activeSelf());
  EXPECT_TRUE(stopMarkers.green->activeSelf());
  EXPECT_FALSE(stopMarkers.white->activeSelf());
  DriveBusTo(kAway);
  EXPECT_TRUE(stopMarkers.sign->activeSelf());
  EXPECT_FALSE(stopMarkers.green->activeSelf());
  EXPECT_TRUE(stopMarkers.white->activeSelf());
}

TEST_F(BusStopTest, AStopWithoutSignOrOutlinesStillServesTheBus) {
  // The stop gets no sign or outlines, so arrival and departure must both cope with their absence.
  settings.markers = false;
  LoadWithPassengers();
  BoardUntil(1, 3);
  DriveBusTo(kAway);
  EXPECT_EQ(stop->moveTo, 0);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(BusStopTest, APassengerFindingEverySeatTakenIsLeftAtTheWorldOrigin) {
  // One seat for two passengers: the bus's capacity still lets both be sent, so the second finds
  // no free seat on boarding.
  settings.seats = 1;
  settings.stopPoints = 2;
  settings.farPoints = 4.0f;
  LoadWithPassengers();
  const auto waiting = Waiting();
  BoardUntil(1, 2);
  // isEnterd goes back to false when boarding is over, whether or not a seat was found.
  ASSERT_TRUE(driver.StepUntil([&] { return !waiting[1]->isEnterd; }, 5.0f));
  EXPECT_EQ(waiting[1]->transform().parent(), nullptr);
  EXPECT_NEAR(glm::length(waiting[1]->transform().position()), 0.0f, 1e-5f);
  // The seat list holds both passengers although only one of them has a seat.
  EXPECT_EQ(seats->passenger.size(), 2u);
  EXPECT_TRUE(log.HasFragment("every seat is taken"));
}

}  // namespace
}  // namespace holdline::testing
