// The follower cars: the stored number is switched on behind the bus (one on the first run), cars
// two to four shift the rear part and the main bus, the main bus pops, and the skid marks switch.
#include "game/convoy/bus_follower_manager.hpp"

#include <gtest/gtest.h>

#include "engine/fx/trail_renderer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/economy/extended_prefs.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using Prefs = Dovrane::ExtendedPrefs;

namespace {

// X and y differ from the fixed 2.68 and -0.92 that a shifted main bus gets, so a bus that has
// moved cannot be mistaken for one that has not.
constexpr Vec3 kMainBusStart{1.0f, 1.0f, 10.0f};
constexpr Vec3 kRearStart{0.0f, 0.5f, -5.0f};
constexpr float kOffset = -2.0f;
constexpr float kBusParentOffset = 1.5f;

class FollowerManagerTest : public holdline::testing::EngineTest {
 protected:
  // Build fills these pointers anew on each load; one copied before a LoadTrain belongs to the
  // earlier scene.
  BusFollowerManager* manager = nullptr;
  GameObject* mainBus = nullptr;
  GameObject* rear = nullptr;
  std::vector<GameObject*> cars;

  // The train scene: inactive cars under a train root, the main bus (with a "Pop" clip unless
  // told otherwise) and the rear part at their scene places.
  int carCount = 3;
  bool mainBusPops = true;
  int missingCar = 0;  // 1-based car whose list entry the scene leaves empty; 0: none
  void SetUp() override {
    // The lambda reads the members when the scene loads, not when it is registered, so carCount,
    // mainBusPops and missingCar must be set before LoadTrain.
    engine.scenes().Register("Train", [this] { Build(carCount, mainBusPops); });
  }
  void LoadTrain() { engine.scenes().LoadSceneNow("Train"); }
  // The settings stay for later loads: a plain LoadTrain() afterwards builds the same train again.
  void LoadTrain(int cars, bool pops = true) {
    carCount = cars;
    mainBusPops = pops;
    LoadTrain();
  }

  int ActiveCars() const {
    int n = 0;
    for (auto* car : cars) n += car->activeSelf() ? 1 : 0;
    return n;
  }
  // Cars 1..n on and the rest off.
  void ExpectFirstCarsOn(int n) const {
    for (int i = 0; i < static_cast<int>(cars.size()); ++i)
      EXPECT_EQ(cars[static_cast<std::size_t>(i)]->activeSelf(), i < n) << "car " << i + 1;
  }
  // The first shift puts the main bus at a fixed x and y, and each shift adds to z. Three shifts
  // give the main bus z = 10 + 3 * 1.5 = 14.5 and the rear part z = -5 - 3 * 2 = -11.
  void ExpectShifts(int shifts) const {
    if (shifts == 0) {
      EXPECT_EQ(mainBus->transform().localPosition(), kMainBusStart);
    } else {
      const Vec3 head = mainBus->transform().localPosition();
      EXPECT_FLOAT_EQ(head.x, 2.68f);
      EXPECT_FLOAT_EQ(head.y, -0.92f);
      EXPECT_FLOAT_EQ(head.z, kMainBusStart.z + static_cast<float>(shifts) * kBusParentOffset);
    }
    const Vec3 back = rear->transform().localPosition();
    EXPECT_FLOAT_EQ(back.x, kRearStart.x);
    EXPECT_FLOAT_EQ(back.y, kRearStart.y);
    EXPECT_FLOAT_EQ(back.z, kRearStart.z + static_cast<float>(shifts) * kOffset);
  }

 private:
  void Build(int carCount, bool mainBusPops) {
    cars.clear();
    GameObject* train = Make("Train");
    mainBus = Make("MainBus", &train->transform());
    mainBus->transform().SetLocalPosition(kMainBusStart);
    if (mainBusPops)
      mainBus->AddComponent<TweenAnimation>(std::vector<TweenClip>{
          TweenClip{.id = "Pop", .kind = TweenClipKind::Scale, .to = Vec3(1.1f), .duration = 0.2f}});
    rear = Make("Rear", &train->transform());
    rear->transform().SetLocalPosition(kRearStart);
    // The list and offsets are filled in after the component is added. This works because the
    // manager's startup runs only once Build has returned; run any earlier, it would find an empty
    // list.
    manager = Make("FollowerManager")->AddComponent<BusFollowerManager>();
    for (int i = 0; i < carCount; ++i) {
      GameObject* car = Make("Car" + std::to_string(i + 1), &train->transform());
      car->SetActive(false);
      cars.push_back(car);
      // The cars vector keeps the real object even when the manager's entry is empty, so a test
      // can check that this car stayed off.
      manager->BusParts.push_back(i + 1 == missingCar ? nullptr : car);
    }
    manager->backBusPart = rear;
    manager->mainBus = mainBus;
    manager->offset = kOffset;
    manager->busParentOffset = kBusParentOffset;
  }
};

TEST_F(FollowerManagerTest, TheFirstRunSwitchesOnOneCarAndSeedsTheStore) {
  LoadTrain(3);
  ExpectFirstCarsOn(1);
  ExpectShifts(0);
  // This flag marks the first run as done. Tests that want a stored train set it themselves before
  // loading; otherwise the load would seed one car over their count.
  EXPECT_TRUE(Prefs::GetBool("StartBus"));
  EXPECT_EQ(Prefs::Seats(), 3);
  EXPECT_EQ(Prefs::TotalBus(), 1);
  EXPECT_EQ(manager->currentSeats, 3);
  EXPECT_TRUE(log.Has("TotalBus1"));
  EXPECT_TRUE(mainBus->GetComponent<TweenAnimation>()->IsPlaying("Pop"));
}

TEST_F(FollowerManagerTest, LaterRunsSwitchOnTheStoredCarsAndMakeRoomForCarsTwoToFour) {
  const struct {
    int stored;  // "TotalBus" in the store
    int cars;    // cars in the scene's list
    int on;      // cars switched on
    int storedAfter;
    // Only cars two to four shift, so this is the number switched on, capped at 4, less one and
    // not below zero: 4 and 5 cars both give 3.
    int shifts;
  } cases[] = {
      {1, 3, 1, 1, 0}, {2, 3, 2, 2, 1}, {4, 5, 4, 4, 3}, {5, 5, 5, 5, 3},
      {0, 3, 0, 0, 0}, {3, 0, 0, 0, 0}, {6, 5, 5, 5, 3},  // 6 is cut back to 5 and stored
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("stored " + std::to_string(c.stored) + ", cars " + std::to_string(c.cars));
    Prefs::SetBool("StartBus", true);
    Prefs::SetTotalBus(c.stored);
    // Cleared for each row, so a line logged by an earlier row cannot satisfy the check at the
    // end.
    log.Clear();
    LoadTrain(c.cars);
    EXPECT_EQ(ActiveCars(), c.on);
    ExpectFirstCarsOn(c.on);
    EXPECT_EQ(Prefs::TotalBus(), c.storedAfter);
    ExpectShifts(c.shifts);
    // The log shows the count as it was read, before it is cut to the list: the last row logs 6
    // and stores 5.
    EXPECT_TRUE(log.Has("ExtendedPrefs.TotalBus" + std::to_string(c.stored)));
  }
}

TEST_F(FollowerManagerTest, TheTrainSeededOnTheFirstRunIsTheStoredTrainOfTheNextLoad) {
  LoadTrain(5);
  ExpectFirstCarsOn(1);
  Prefs::SetTotalBus(3);  // as a purchase between runs would
  Prefs::SetSeats(9);
  LoadTrain();
  driver.Step();
  ExpectFirstCarsOn(3);
  ExpectShifts(2);
  // Switching on stored cars adds no seats. If cars two and three counted theirs as AddFollwer
  // does, the stored 9 would become 15.
  EXPECT_EQ(manager->currentSeats, 9);
  EXPECT_EQ(Prefs::Seats(), 9);
}

TEST_F(FollowerManagerTest, AddingACarAfterTheFirstCountsItsSeatsAndShiftsOnlyUpToCarFour) {
  LoadTrain(6);
  driver.Step();
  ASSERT_EQ(manager->currentSeats, 3);

  // The argument is the car's 1-based number, so 2 switches on cars[1]. Each added car brings 3
  // seats: 3, then 6, then 9.
  manager->AddFollwer(2);
  EXPECT_TRUE(cars[1]->activeSelf());
  EXPECT_EQ(manager->currentSeats, 6);
  ExpectShifts(1);
  EXPECT_TRUE(log.Has("TotalBus2"));

  manager->AddFollwer(5);  // beyond car four: seats, no move
  EXPECT_TRUE(cars[4]->activeSelf());
  EXPECT_EQ(manager->currentSeats, 9);
  ExpectShifts(1);

  log.Clear();
  // With six cars, 0 and 7 lie just outside the valid numbers. Such calls are ignored without a
  // log line.
  for (int outside : {0, -1, 7}) manager->AddFollwer(outside);
  EXPECT_EQ(manager->currentSeats, 9);
  EXPECT_EQ(ActiveCars(), 3);
  EXPECT_EQ(log.Lines().size(), 0u);
  EXPECT_EQ(Prefs::TotalBus(), 1);  // adding a car stores no count
}

TEST_F(FollowerManagerTest, AMainBusWithoutATweenStillGetsItsCarsAndMoves) {
  Prefs::SetBool("StartBus", true);
  Prefs::SetTotalBus(3);
  LoadTrain(3, /*pops=*/false);
  ExpectFirstCarsOn(3);
  ExpectShifts(2);
  // With no tween on the main bus the pop is skipped and no error is logged.
  manager->PopUpBus();
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(FollowerManagerTest, AMissingCarIsReportedAndTheOthersStillGoOn) {
  Prefs::SetBool("StartBus", true);
  Prefs::SetTotalBus(3);
  missingCar = 2;
  LoadTrain(3);
  EXPECT_TRUE(log.Has("BusFollowerManager: car 2 of the list is missing; the train goes on without it"));
  EXPECT_TRUE(cars[0]->activeSelf());
  EXPECT_FALSE(cars[1]->activeSelf());
  EXPECT_TRUE(cars[2]->activeSelf());
  // The missing car two still gets its room: two shifts, the same as for a complete train of
  // three.
  ExpectShifts(2);
}

TEST_F(FollowerManagerTest, PopUpBusRestartsTheMainBusPop) {
  LoadTrain(1);
  auto* pop = mainBus->GetComponent<TweenAnimation>();
  // Loading already started the pop. It has to run out first, or IsPlaying would be true without
  // any restart.
  ASSERT_TRUE(driver.StepUntil([&] { return !pop->IsPlaying("Pop"); }, 2.0f));
  manager->PopUpBus();
  EXPECT_TRUE(pop->IsPlaying("Pop"));
}

TEST_F(FollowerManagerTest, SkidMarksSwitchOnEveryLiveWheel) {
  LoadTrain(1);
  std::vector<TrailRenderer*> wheels;
  for (int i = 0; i < 3; ++i) {
    wheels.push_back(Make("Wheel" + std::to_string(i), &mainBus->transform())->AddComponent<TrailRenderer>());
    manager->tire.push_back(wheels.back());
  }
  Destroy(&wheels[1]->gameObject());
  driver.Step();  // the middle wheel is gone
  // The destroyed wheel is still in the manager's list, so both calls must pass over a dead entry
  // and still reach the wheel after it. Stopping first makes the later true a real change.
  manager->StopSkidMark();
  EXPECT_FALSE(wheels[0]->emitting);
  EXPECT_FALSE(wheels[2]->emitting);
  manager->ApplySkidMark();
  EXPECT_TRUE(wheels[0]->emitting);
  EXPECT_TRUE(wheels[2]->emitting);
}

}  // namespace
