// The seat list, the passenger's own walking and the seated pose hook.
#include <set>

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"
#include "game/passengers/passenger.hpp"
#include "game/passengers/random_sitting.hpp"
#include "game/passengers/seat_reserver.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {
namespace {

// Three empty seats, each with one anchor child. anchors[i] belongs to seatDatas[i], so a test can
// tell which seat was handed out from the transform it gets back.
class SeatReserverTest : public EngineTest {
 protected:
  SeatReserver* seats = nullptr;
  std::vector<engine::Transform*> anchors;

  void SetUp() override {
    seats = Make("Seats")->AddComponent<SeatReserver>();
    for (int i = 0; i < 3; ++i) {
      engine::GameObject* seat = Make("Seat" + std::to_string(i), &seats->transform());
      anchors.push_back(&Make("Anchor", &seat->transform())->transform());
      seats->seatDatas.push_back(SeatData{.passenger = seat, .canSit = false});
    }
  }
  // Flags in seat order. A true canSit stands for a taken seat here: SetUp starts with false, and
  // the tests expect true after a reservation.
  std::vector<bool> Taken() const {
    std::vector<bool> out;
    for (const SeatData& s : seats->seatDatas) out.push_back(s.canSit);
    return out;
  }
};

TEST_F(SeatReserverTest, SeatsAreTakenLowestFirstAndFreedHighestFirst) {
  EXPECT_EQ(seats->SeatReservedForPessenger(), anchors[0]);
  EXPECT_EQ(seats->SeatReservedForPessenger(), anchors[1]);
  EXPECT_EQ(Taken(), (std::vector<bool>{true, true, false}));
  // Seats 0 and 1 are taken, so this frees seat 1, and the next reservation gets anchors[1] again
  // before seat 2 is used.
  seats->DropPessenger();
  EXPECT_EQ(Taken(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(seats->SeatReservedForPessenger(), anchors[1]);
  EXPECT_EQ(seats->SeatReservedForPessenger(), anchors[2]);
  EXPECT_EQ(seats->SeatReservedForPessenger(), nullptr);
  EXPECT_TRUE(log.HasFragment("every seat is taken"));
  for (int i = 0; i < 4; ++i) seats->DropPessenger();  // the extra one finds nothing to free
  EXPECT_EQ(Taken(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(seats->SeatReservedForPessenger(), anchors[0]);
}

TEST_F(SeatReserverTest, PassengersLeaveLastInFirstOutAndAGoneOneReadsAsNone) {
  engine::GameObject* a = Make("A");
  engine::GameObject* b = Make("B");
  engine::GameObject* c = Make("C");
  // The order of adding matters: A goes in first, so the drops below reach it last.
  for (engine::GameObject* o : {a, b, c}) seats->AddPassenger(&o->transform());
  engine::Destroy(a);
  driver.Step();
  EXPECT_EQ(seats->DropPassenger(), &c->transform());
  EXPECT_EQ(seats->DropPassenger(), &b->transform());
  EXPECT_EQ(seats->DropPassenger(), nullptr);  // A was destroyed
  // The drop that returned null must also have removed the entry of the destroyed A, otherwise the
  // list would keep a dead reference.
  EXPECT_TRUE(seats->passenger.empty());
  EXPECT_EQ(seats->DropPassenger(), nullptr);
}

TEST_F(SeatReserverTest, RaisesItsEventsForTheSceneToCountRiders) {
  int seated = 0, freed = 0;
  seats->onSeated.Add([&](engine::Transform*) { ++seated; });
  seats->onSeatFreed.Add([&] { ++freed; });
  seats->SeatReservedForPessenger();
  // One reservation and one AddPassenger together must raise onSeated once; a count of 2 would
  // mean that both calls raise it.
  seats->AddPassenger(&Make("A")->transform());
  seats->DropPessenger();
  seats->DropPessenger();  // nothing taken: nothing freed
  EXPECT_EQ(seated, 1);
  EXPECT_EQ(freed, 1);
}

TEST_F(SeatReserverTest, ASeatWithoutAnAnchorSeatsOnTheSeatObject) {
  engine::GameObject* bare = Make("Bare");
  // Put in front so that the lowest-first search meets it before the others. The old seats move up
  // by one in seatDatas while anchors keeps its numbering, so the second reservation gives
  // anchors[0] from seatDatas[1].
  seats->seatDatas.insert(seats->seatDatas.begin(), SeatData{.passenger = bare, .canSit = false});
  EXPECT_EQ(seats->SeatReservedForPessenger(), &bare->transform());
  EXPECT_TRUE(log.HasFragment("no anchor child"));
  EXPECT_EQ(seats->SeatReservedForPessenger(), anchors[0]);
}

class PassengerTest : public EngineTest {
 protected:
  Passenger* passenger = nullptr;
  engine::Animator* animator = nullptr;
  engine::NavAgent* agent = nullptr;

  void SetUp() override {
    engine::GameObject* o = Make("Passenger");
    agent = o->AddComponent<engine::NavAgent>();
    passenger = o->AddComponent<Passenger>();  // the agent is left for it to find
    animator = o->AddComponent<engine::Animator>();
    passenger->animator = animator;
  }
};

TEST_F(PassengerTest, ActivatedItFollowsItsTargetEveryFrameAndPlaysWalk) {
  engine::GameObject* gate = Make("Gate");
  gate->transform().SetPosition({10.0f, 0.0f, 0.0f});
  passenger->ActivateAgent(&gate->transform());
  EXPECT_EQ(passenger->passengerState, PassengerState::Walk);
  EXPECT_TRUE(passenger->canWalk);
  driver.Step();
  EXPECT_EQ(agent->destination(), gate->transform().position());
  gate->transform().SetPosition({10.0f, 0.0f, 5.0f});
  driver.Step();
  EXPECT_EQ(agent->destination(), gate->transform().position());
  // Two frames have run since activation, so a total of 2 fits one trigger per frame with none
  // from ActivateAgent itself.
  EXPECT_EQ(animator->TriggerCount("Walk"), 2);

  passenger->canWalk = false;  // stops re-aiming, as when turned back
  gate->transform().SetPosition({0.0f, 0.0f, 9.0f});
  driver.Step();
  // The gate now stands where it has not been before, so a destination equal to its position could
  // only come from a fresh re-aim.
  EXPECT_NE(agent->destination(), gate->transform().position());
}

TEST_F(PassengerTest, SitOnBusAndMoveActOnlyOnAWalkingPassengerWithATarget) {
  engine::GameObject* gate = Make("Gate");
  gate->transform().SetPosition({4.0f, 0.0f, 0.0f});
  passenger->SitOnBus();  // no target
  passenger->target = &gate->transform();
  passenger->Move(PassengerState::Walk);  // still Idle
  EXPECT_EQ(animator->TriggerCount("Walk"), 0);
  passenger->passengerState = PassengerState::Walk;
  // The state is right by now but the argument is Idle, so this call must do nothing either; the
  // walk starts when both are Walk.
  passenger->Move(PassengerState::Idle);
  EXPECT_EQ(animator->TriggerCount("Walk"), 0);
  passenger->Move(PassengerState::Walk);
  EXPECT_EQ(animator->TriggerCount("Walk"), 1);
  EXPECT_EQ(agent->destination(), gate->transform().position());
  passenger->Reset();
  // The total of 1 also covers the earlier SitOnBus without a target: had that call raised Sit
  // too, the count would be 2.
  EXPECT_EQ(animator->TriggerCount("Sit"), 1);
}

TEST(RandomSittingTest, EachEntryOfTheSeatedStatePicksOneOfThreePoses) {
  engine::LogCapture log;
  engine::Engine engine;
  // index starts at 7, outside the range of poses, so a hook that never wrote it would leave a 7
  // in the set.
  auto controller = engine::AnimatorController::Create({
      .parameters = {engine::AnimatorParameter::Int("index", 7)},
      .states = {{.name = "Idle"}, {.name = "Sitting", .hooks = {std::make_shared<RandomSitting>()}}},
  });
  auto* animator = engine::GameObject::Create("Rig")->AddComponent<engine::Animator>(controller);
  std::set<int> poses;
  for (int i = 0; i < 60; ++i) {
    animator->Play("Sitting");
    poses.insert(animator->GetInteger("index"));
    // Leaving the state makes the next Play a new entry. If the three poses are equally likely, 60
    // entries miss one of them with a chance of about 8 in 100 billion.
    animator->Play("Idle");
  }
  EXPECT_EQ(poses, (std::set<int>{0, 1, 2}));
  EXPECT_EQ(log.Count("NewState"), 60);
}

}  // namespace
}  // namespace holdline::testing
