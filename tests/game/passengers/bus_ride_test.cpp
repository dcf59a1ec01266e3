// A whole ride with the real bus: its rider count bound to the seat list, as the scene binds it,
// so passengers boarding at a stop are counted and a drop station lets exactly them off and is paid.
#include "game/convoy/bus.hpp"
#include "tests/game/passengers/station_fixture.hpp"

namespace holdline::testing {
namespace {

class BusRideTest : public StationTest {
 protected:
  engine::Ref<Bus> realBus;

  void LoadBound() {
    settings.makeBus = [](engine::GameObject& o) -> BusBase* { return o.AddComponent<Bus>(); };
    Load();
    realBus = static_cast<Bus*>(bus.Get());
    engine::Ref<Bus> b = realBus;
    seats->onSeated.Add([b](engine::Transform*) {
      if (b) b->AddPessenger();
    });
    seats->onSeatFreed.Add([b] {
      if (b) b->DropPessenger();
    });
  }
};

TEST_F(BusRideTest, BoardedPassengersAreCountedAndTheDropStationLetsThemOffAndPaysForEach) {
  Dovrane::ExtendedPrefs::SetCurrentCapacity(3);
  Dovrane::ExtendedPrefs::SetIncome(1);
  Dovrane::ExtendedPrefs::SetCoins(0);
  settings.farPoints = 4.0f;
  LoadBound();
  driver.StepSeconds(0.6f);
  ASSERT_EQ(realBus->pessengerCapacity, 3);
  const auto waiting = Waiting();

  DriveBusTo(kAtStop);
  ASSERT_TRUE(driver.StepUntil([&] { return seats->passenger.size() == 3; }, 10.0f));
  driver.StepSeconds(1.0f);
  EXPECT_EQ(realBus->currentPessenger, 3);
  EXPECT_EQ(log.Count("Add Pass"), 3);
  EXPECT_EQ(stop->moveTo, 3);  // room for 3, so the other two stay

  DriveBusTo(kAway);
  driver.StepSeconds(0.5f);
  std::vector<engine::Ref<engine::Transform>> boarded = seats->passenger;  // in boarding order

  DriveBusTo(kAtDrop);
  ASSERT_TRUE(driver.StepUntil([&] { return realBus->currentPessenger == 0; }, 5.0f));
  driver.StepSeconds(1.0f);
  EXPECT_EQ(Dovrane::ExtendedPrefs::Coins(), 3 * (1 + 1));
  EXPECT_EQ(Shown(*cools), 3);
  EXPECT_EQ(Shown(*sads), 0);  // an emptied bus is no sad sight once the station has dropped
  EXPECT_TRUE(seats->passenger.empty());
  for (const SeatData& seat : seats->seatDatas) EXPECT_FALSE(seat.canSit);
  // The count falls as each one leaves, so the last seated walks to point 2, the first to point 0.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_TRUE(boarded[static_cast<std::size_t>(k)]);
    auto* p = boarded[static_cast<std::size_t>(k)]->gameObject().GetComponent<PassengerBase>();
    EXPECT_EQ(p->target.Get(), &DropPoint(k));
    EXPECT_EQ(p->transform().parent(), nullptr);
  }
  EXPECT_EQ(log.Count("dropPessenger0"), 1);  // the step after the last drop finds the bus empty
}

}  // namespace
}  // namespace holdline::testing
