/*
 * Grows the train by switching on pre-placed cars and moving the rear part and the main bus to
 * make room. OnCreate either replays the stored number of cars or, while the StartBus flag is
 * unset, adds car one and stores the first seat and bus counts. Both paths end in Activate and
 * PopUpBus. Shifts add to the current local z, so repeating one for the same car would open a gap.
 */
#include "game/convoy/bus_follower_manager.hpp"

#include <string>

#include "engine/fx/trail_renderer.hpp"
#include "engine/tween/tween_animation.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/economy/stored_keys.hpp"

namespace {

using Prefs = Dovrane::ExtendedPrefs;
namespace Keys = Dovrane::StoredKeys;

// Seats each follower car brings.
constexpr int kSeatsPerCar = 3;
// Cars after the first that still make room; from the fifth car on nothing moves.
constexpr int kLastShiftedCar = 4;
// The main bus's local x and y whenever it is moved: its seat at the head of the train.
constexpr float kMainBusX = 2.68f;
constexpr float kMainBusY = -0.92f;

}  // namespace

void BusFollowerManager::OnCreate() {
  if (Prefs::GetBool(Keys::StartBus)) {
    ActiveBus();
    return;
  }
  // First run: one car and its seats.
  AddFollwer(1);
  Prefs::SetSeats(kSeatsPerCar);
  currentSeats = Prefs::Seats();
  Prefs::SetTotalBus(1);
}

void BusFollowerManager::Start() { currentSeats = Prefs::Seats(); }

void BusFollowerManager::AddFollwer(int num) {
  if (num < 1 || static_cast<int>(BusParts.size()) < num) return;
  // The flag is still unset only for the very first car, which needs no shift and whose seats
  // OnCreate stores. Later calls raise currentSeats alone; neither the seats nor the bus count is
  // stored here.
  if (Prefs::GetBool(Keys::StartBus)) {
    currentSeats += kSeatsPerCar;
    if (num <= kLastShiftedCar) ShiftForCar();
  } else {
    Prefs::SetBool(Keys::StartBus, true);
  }
  Activate(num - 1);
  PopUpBus();
  engine::log::Info("TotalBus" + std::to_string(num));
}

void BusFollowerManager::ActiveBus() {
  engine::log::Info("ExtendedPrefs.TotalBus" + std::to_string(Prefs::TotalBus()));
  const int cars = static_cast<int>(BusParts.size());
  // Writes the lowered count back to the store: 7 stored with 5 cars in the list becomes 5.
  if (Prefs::TotalBus() >= cars) Prefs::SetTotalBus(cars);
  for (int i = 0; i < Prefs::TotalBus() && i < cars; ++i) {
    // Here i counts from 0, so 1 to 3 are cars two to four. Five stored cars shift the rear part
    // by three times offset.
    if (i >= 1 && i < kLastShiftedCar) ShiftForCar();
    Activate(i);
    PopUpBus();
  }
}

void BusFollowerManager::ShiftForCar() {
  if (backBusPart) {
    engine::Transform& rear = backBusPart->transform();
    engine::Vec3 p = rear.localPosition();
    p.z += offset;
    rear.SetLocalPosition(p);
  }
  if (mainBus) {
    engine::Transform& head = mainBus->transform();
    // Only z builds up from shift to shift; x and y are set outright, replacing the scene's
    // values.
    head.SetLocalPosition({kMainBusX, kMainBusY, head.localPosition().z + busParentOffset});
  }
}

void BusFollowerManager::Activate(int index) {
  if (const auto& car = BusParts[static_cast<std::size_t>(index)]) {
    car->SetActive(true);
    return;
  }
  engine::log::Warning("BusFollowerManager: car " + std::to_string(index + 1) +
                       " of the list is missing; the train goes on without it");
}

void BusFollowerManager::PopUpBus() {
  if (!mainBus) return;
  if (auto* pop = mainBus->GetComponent<engine::TweenAnimation>()) pop->Restart("Pop");
}

void BusFollowerManager::ApplySkidMark() { SetSkidMarks(true); }

void BusFollowerManager::StopSkidMark() { SetSkidMarks(false); }

void BusFollowerManager::SetSkidMarks(bool emitting) {
  for (const auto& trail : tire)
    if (trail) trail->emitting = emitting;
}
