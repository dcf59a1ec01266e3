// The drop station: letting seated passengers off, paying for them and the bus's back door.
#include "tests/game/passengers/station_fixture.hpp"

namespace holdline::testing {
namespace {

using engine::Vec3;

// Passengers are seated by hand and the bus's reported count is set separately, so a test can let
// the two agree or differ. Nothing here lowers the reported count when someone leaves; a test that
// needs another count writes it to the bus itself.
class BusDropTest : public StationTest {
 protected:
  BusDropTest() {
    settings.stopPoints = 0;  // the drop station alone
  }

  // Loads the scene with these passengers seated, in this order, and the bus reporting `reported`.
  std::vector<engine::Ref<engine::GameObject>> LoadSeated(const std::vector<std::string>& names,
                                                          int reported) {
    settings.aboard = reported;
    Load();
    std::vector<engine::Ref<engine::GameObject>> out;
    for (const auto& n : names) out.emplace_back(SeatPassenger(n));
    driver.Step();
    return out;
  }
  static PassengerBase& Of(const engine::Ref<engine::GameObject>& o) {
    return *o->GetComponent<PassengerBase>();
  }
  // Having a parent is what counts as seated. A passenger that has been destroyed counts as not
  // seated, so UntilOff also ends when the object goes away.
  static bool Seated(const engine::Ref<engine::GameObject>& o) {
    return o && o->transform().parent() != nullptr;
  }

  // Runs until the passenger leaves its seat; false when it does not within the time.
  bool UntilOff(const engine::Ref<engine::GameObject>& o, float maxSeconds = 3.0f) {
    return driver.StepUntil([&] { return !Seated(o); }, maxSeconds);
  }
};

TEST_F(BusDropTest, PassengersLeaveLastSeatedFirstAndWalkToTheSpawnPointOfTheCountStillToDrop) {
  const auto abc = LoadSeated({"A", "B", "C"}, 3);
  DriveBusTo(kAtDrop);
  // C was seated last and so leaves first, while A and B must still be in their seats at that
  // moment.
  ASSERT_TRUE(UntilOff(abc[2]));
  EXPECT_TRUE(Seated(abc[0]));
  EXPECT_TRUE(Seated(abc[1]));
  EXPECT_NEAR(glm::distance(abc[2]->transform().position(), BackGate().position()), 0.0f, 1e-3f);
  EXPECT_EQ(Of(abc[2]).passengerState, PassengerState::Walk);
  // The target is set a little after the passenger has left its seat, hence the extra wait.
  ASSERT_TRUE(driver.StepUntil([&] { return static_cast<bool>(Of(abc[2]).target); }, 0.5f));
  // The spawn point index is the reported count less one: 3 reported gives point 2.
  EXPECT_EQ(Of(abc[2]).target.Get(), &DropPoint(2));
  EXPECT_TRUE(Of(abc[2]).canWalk);

  // The bus still reports 3, so the next one also heads for spawn point 2.
  ASSERT_TRUE(UntilOff(abc[1], 1.0f));
  EXPECT_TRUE(Seated(abc[0]));
  ASSERT_TRUE(driver.StepUntil([&] { return static_cast<bool>(Of(abc[1]).target); }, 0.5f));
  EXPECT_EQ(Of(abc[1]).target.Get(), &DropPoint(2));
  EXPECT_TRUE(log.Has("dropPessenger3"));

  // Seats are freed highest first.
  ASSERT_TRUE(UntilOff(abc[0], 1.0f));
  driver.StepSeconds(0.2f);
  // canSit is true for a taken seat, so false on every seat means that the bus has been emptied.
  for (const SeatData& seat : seats->seatDatas) EXPECT_FALSE(seat.canSit);

  // The dropped walk off to their spawn point.
  driver.StepSeconds(4.0f);
  EXPECT_LT(glm::distance(abc[2]->transform().position(), DropPoint(2).position()), 0.5f);
}

TEST_F(BusDropTest, TheFirstPassengerLeavesAboutASecondAfterTheBusStopsAndTheDoorOpensAtOneSecond) {
  const auto a = LoadSeated({"A"}, 1);
  MoveBus(kAtDrop);
  ASSERT_TRUE(driver.StepUntil([&] { return drop->setCamera; }, 1.0f));
  // setCamera turning true marks the moment the station has noticed the standing bus; both times
  // below are measured from it.
  const double stoodAt = Now();
  ASSERT_TRUE(driver.StepUntil([&] { return backDoor->IsPlaying("Move"); }, 2.0f));
  EXPECT_NEAR(Now() - stoodAt, 1.0, 2 * driver.frameTime());
  // The door starts to move before anyone gets off; the passenger follows about a tenth of a
  // second later, at 1.1 seconds.
  EXPECT_TRUE(Seated(a[0]));
  ASSERT_TRUE(UntilOff(a[0]));
  EXPECT_NEAR(Now() - stoodAt, 1.1, 3 * driver.frameTime());
  EXPECT_TRUE(drop->havePessenger);
}

TEST_F(BusDropTest, EachPassengerPaysTheStoredIncomePlusOneWithAsManyCoinsFlyingFromItsPlace) {
  // Each passenger pays 2 + 1 = 3 coins, so the stored total goes from 10 to 13 and then to 16.
  Dovrane::ExtendedPrefs::SetIncome(2);
  Dovrane::ExtendedPrefs::SetCoins(10);
  const auto ab = LoadSeated({"A", "B"}, 2);
  // The wallet starts from the same 10 as the stored coins, because both are checked after the
  // first payment.
  wallet->SetCoins(10);
  DriveBusTo(kAtDrop);
  ASSERT_TRUE(driver.StepUntil([&] { return Dovrane::ExtendedPrefs::Coins() != 10; }, 3.0f));
  EXPECT_EQ(Dovrane::ExtendedPrefs::Coins(), 13);
  EXPECT_EQ(wallet->Coins(), 13);
  EXPECT_EQ(FlyingCoins(), 3);
  EXPECT_EQ(Shown(*cools), 1);
  const engine::Vec2 from =
      CoinsManager::WordPointToCanvasPoint(stage.camera, BackGate().position(), stage.canvasRect);
  // Inactive children are skipped, so only the coins on show have to lie at the back door's place
  // on the canvas.
  for (engine::Transform* c : cash->transform().children()) {
    if (!c->gameObject().activeSelf()) continue;
    EXPECT_NEAR(c->localPosition().x, from.x, 1.0f);
    EXPECT_NEAR(c->localPosition().y, from.y, 1.0f);
  }

  ASSERT_TRUE(driver.StepUntil([&] { return Dovrane::ExtendedPrefs::Coins() != 13; }, 1.0f));
  EXPECT_EQ(Dovrane::ExtendedPrefs::Coins(), 16);
  // The first three coins are still on their way when the second passenger adds three more.
  EXPECT_EQ(FlyingCoins(), 6);
  EXPECT_EQ(Shown(*cools), 2);
}

TEST_F(BusDropTest, HoldingDropsNobodyAndShowsNoPopup) {
  const auto a = LoadSeated({"A"}, 1);
  Hold();
  DriveBusTo(kAtDrop);
  driver.StepSeconds(2.0f);
  EXPECT_TRUE(Seated(a[0]));
  EXPECT_EQ(Shown(*sads) + Shown(*cools), 0);
  EXPECT_FALSE(backDoor->IsPlaying("Move"));
  EXPECT_FALSE(log.HasFragment("dropPessenger"));
  // The markers have switched, which proves that the station did notice the bus; the checks above
  // therefore don't pass merely because it never arrived.
  EXPECT_TRUE(dropMarkers.green->activeSelf());
  EXPECT_FALSE(dropMarkers.sign->activeSelf());

  Release();
  ASSERT_TRUE(UntilOff(a[0]));
}

TEST_F(BusDropTest, AnEmptyBusGetsOneSadFacePerVisitUntilTheStationHasDroppedSomeone) {
  Load();
  // One complete visit: the count is set before the bus arrives, and the bus is away again at the
  // end, so each call begins with a fresh arrival.
  auto visit = [&](int reported, float seconds) {
    bus->currentPessenger = reported;
    DriveBusTo(kAtDrop);
    driver.StepSeconds(seconds);
    DriveBusTo(kAway);
  };
  visit(0, 1.5f);
  EXPECT_EQ(Shown(*sads), 1);
  EXPECT_TRUE(log.Has("dropPessenger0"));
  visit(0, 1.5f);
  EXPECT_EQ(Shown(*sads), 2);
  EXPECT_FALSE(backDoor->IsPlaying("Off"));  // the door never opened

  SeatPassenger("A");
  visit(1, 2.0f);
  EXPECT_TRUE(drop->havePessenger);
  EXPECT_EQ(Shown(*cools), 1);
  // havePessenger stays true after the first drop, so this empty visit adds no sad face and the
  // total remains 2.
  visit(0, 1.5f);
  EXPECT_EQ(Shown(*sads), 2);
}

TEST_F(BusDropTest, TheBackDoorClosesOnLeavingOnlyWhenItsTimerStartedThatVisit) {
  const auto a = LoadSeated({"A"}, 1);
  DriveBusTo(kAtDrop);
  driver.StepSeconds(1.5f);
  DriveBusTo(kAway);
  EXPECT_TRUE(backDoor->IsPlaying("Off"));
  // Leaving resets the station's state for the visit, so that the next arrival starts from the
  // beginning.
  EXPECT_FALSE(drop->setCamera);
  EXPECT_FALSE(drop->canDrop);
  EXPECT_EQ(drop->dropPessenger, 0);
  EXPECT_TRUE(dropMarkers.sign->activeSelf());
  EXPECT_TRUE(dropMarkers.white->activeSelf());
  EXPECT_FALSE(dropMarkers.green->activeSelf());

  driver.StepSeconds(1.0f);  // the "Off" clip ends
  // A bus that holds for the whole visit starts no door timer, so its departure has no door to
  // close.
  Hold();
  DriveBusTo(kAtDrop);
  driver.StepSeconds(0.5f);
  DriveBusTo(kAway);
  EXPECT_FALSE(backDoor->IsPlaying("Off"));
}

TEST_F(BusDropTest, ABusLeavingBeforeItsDoorOpenedKeepsTheDoorShutAndItsPassengers) {
  const auto a = LoadSeated({"A"}, 1);
  int opened = 0;
  // Counts the "Move" clips that run to their end, which also catches an opening that falls
  // between two checks of IsPlaying.
  backDoor->completed.Add([&](const std::string& id) { opened += id == "Move" ? 1 : 0; });
  DriveBusTo(kAtDrop);
  // Half a second is well short of the one second the door waits before it opens.
  driver.StepSeconds(0.5f);
  DriveBusTo(kAway);
  // Runs past the moment at which the door would have opened, so a timer that outlived the visit
  // would show up here.
  driver.StepSeconds(1.5f);
  EXPECT_EQ(opened, 0);
  EXPECT_TRUE(Seated(a[0]));
  EXPECT_FALSE(drop->havePessenger);
}

TEST_F(BusDropTest, ADroppedPassengerIsGoneTenSecondsAfterLeavingTheBus) {
  const auto a = LoadSeated({"A"}, 1);
  DriveBusTo(kAtDrop);
  ASSERT_TRUE(UntilOff(a[0]));
  const double offAt = Now();
  // The reference turns false once the object is destroyed; the limit of 11 seconds leaves room
  // beyond the expected ten.
  ASSERT_TRUE(driver.StepUntil([&] { return !a[0]; }, 11.0f));
  EXPECT_GE(Now() - offAt, 10.0);
  EXPECT_LE(Now() - offAt, 10.07 + 3 * driver.frameTime());
}

TEST_F(BusDropTest, ABusReportingMoreThanAreSeatedStopsCleanlyAndTheNextVisitDropsAgain) {
  // Even with a stored income of 0 a drop pays 0 + 1 = 1 coin, so a total of 0 below means that
  // nobody was paid for.
  Dovrane::ExtendedPrefs::SetIncome(0);
  Load();
  // Two are reported but no one is seated, so the first drop step finds no passenger to let off.
  bus->currentPessenger = 2;
  DriveBusTo(kAtDrop);
  driver.StepSeconds(3.0f);
  EXPECT_EQ(Dovrane::ExtendedPrefs::Coins(), 0);
  EXPECT_EQ(Shown(*cools), 0);
  // In three seconds the step is logged once: the station gives up for this visit and doesn't
  // retry while the bus stands there.
  EXPECT_EQ(log.Count("dropPessenger2"), 1);  // one drop step only
  EXPECT_EQ(log.ErrorCount(), 0);
  EXPECT_TRUE(log.HasFragment("no seated passenger is left"));
  DriveBusTo(kAway);

  const auto a = SeatPassenger("A");
  bus->currentPessenger = 1;
  DriveBusTo(kAtDrop);
  ASSERT_TRUE(driver.StepUntil([&] { return !Seated(a); }, 3.0f));
  driver.StepSeconds(0.2f);
  EXPECT_EQ(Dovrane::ExtendedPrefs::Coins(), 1);
}

TEST_F(BusDropTest, ABusLeavingDuringTheFirstWaitSetsNobodyDownAndTheNextVisitDrops) {
  Dovrane::ExtendedPrefs::SetIncome(0);
  const auto a = LoadSeated({"A"}, 1);
  MoveBus(kAtDrop);
  // havePessenger turns true when a drop begins, before the passenger has left its seat. That gap
  // is where the bus drives off.
  ASSERT_TRUE(driver.StepUntil([&] { return drop->havePessenger; }, 2.0f));  // first drop begun
  DriveBusTo(kAway);
  driver.StepSeconds(1.0f);
  EXPECT_TRUE(Seated(a[0]));
  EXPECT_EQ(Dovrane::ExtendedPrefs::Coins(), 0);
  EXPECT_EQ(drop->dropPessenger, 0);
  EXPECT_FALSE(drop->canDrop);

  DriveBusTo(kAtDrop);
  ASSERT_TRUE(UntilOff(a[0]));
  driver.StepSeconds(0.2f);
  EXPECT_EQ(Dovrane::ExtendedPrefs::Coins(), 1);
}

TEST_F(BusDropTest, ACountPastTheSpawnPointsSendsThePassengerToTheLastPoint) {
  // With one spawn point, a count of 2 asks for index 1, which doesn't exist, so the passenger is
  // sent to index 0.
  settings.dropPoints = 1;
  const auto ab = LoadSeated({"A", "B"}, 2);
  DriveBusTo(kAtDrop);
  ASSERT_TRUE(UntilOff(ab[1]));
  ASSERT_TRUE(driver.StepUntil([&] { return static_cast<bool>(Of(ab[1]).target); }, 0.5f));
  EXPECT_EQ(Of(ab[1]).target.Get(), &DropPoint(0));
  EXPECT_TRUE(log.HasFragment("past the list"));
}

TEST_F(BusDropTest, OnlyAPlayerWithABusBaseIsServedAndABusBaseLessPlayerParksTheStation) {
  const auto a = LoadSeated({"A"}, 1);
  engine::GameObject* o = Make("Intruder");
  o->SetTag("Player");
  o->transform().SetPosition(kAtDrop);
  auto* rb = o->AddComponent<engine::Rigidbody>();
  // Kinematic and without gravity, the body stays exactly where it is put and still takes part in
  // trigger checks.
  rb->isKinematic = true;
  rb->useGravity = false;
  o->AddComponent<engine::BoxCollider>();
  StepFixed(2);
  // The player tag alone is enough to set canDrop, and while it is set no drop is started for
  // anyone.
  EXPECT_TRUE(drop->canDrop);  // parked until it leaves
  EXPECT_FALSE(log.HasFragment("dropPessenger"));

  DriveBusTo(kAtDrop);  // the real bus arrives beside it: the station stays parked
  driver.StepSeconds(2.0f);
  EXPECT_TRUE(Seated(a[0]));

  // Once it has gone, the standing bus is served.
  o->transform().SetPosition(kAway);
  // One physics step lets the station see the intruder leave. The bus doesn't have to arrive
  // again, since it is picked up while standing there.
  StepFixed();
  // No door was opened for the intruder, so its leaving must not play the closing clip.
  EXPECT_FALSE(backDoor->IsPlaying("Off"));
  ASSERT_TRUE(UntilOff(a[0]));
}

}  // namespace
}  // namespace holdline::testing
