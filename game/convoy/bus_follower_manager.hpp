// The train behind the main bus: switches on the stored number of pre-placed follower cars when
// the scene starts (one on the very first run) and shifts the rear part and the main bus along
// their local z to make room for cars two to four. Also pops the main bus and switches the
// wheels' skid marks.
#pragma once

#include <vector>

#include "engine/core/game_object.hpp"

namespace engine {
class TrailRenderer;
}

class BusFollowerManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> BusParts;  // follower cars in train order, inactive
  engine::Ref<engine::GameObject> backBusPart;            // rear part, shifted as cars are added
  engine::Ref<engine::GameObject> mainBus;                // carries the "Pop" tween
  int TotaBusPart = 0;                                    // scene value, unused
  float offset = 0.0f;                                    // rear part's local z shift per added car
  float busParentOffset = 0.0f;                           // main bus's local z shift per added car
  int currentSeats = 0;                                   // seat count of the train, from "Seats"
  std::vector<engine::Ref<engine::TrailRenderer>> tire;   // skid-mark trails of the wheels

  // Switches on car num (1-based); a number outside the list does nothing.
  void AddFollwer(int num);
  // Restarts the main bus's "Pop" tween, if it has a tween animation component.
  void PopUpBus();
  void ApplySkidMark();
  void StopSkidMark();

  void OnCreate() override;
  void Start() override;

 private:
  // Switches on the stored number of cars, cutting the stored number back to the list.
  void ActiveBus();
  // The shift of one added car: the rear part by offset, the main bus by busParentOffset.
  void ShiftForCar();
  void Activate(int index);
  void SetSkidMarks(bool emitting);
};
