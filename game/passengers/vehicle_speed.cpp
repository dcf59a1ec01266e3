/*
 * Finds the vehicle's follower by walking from the reference manager through the bus controller to
 * its first behaviour; a missing link ends the walk with null.
 */
#include "game/passengers/vehicle_speed.hpp"

#include "engine/spline/spline_follower.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace holdline {

namespace {
Kestrova::CharacterController3::CharacterBehaviour* FirstBehaviour() {
  if (!ReferenceManager::instance || !ReferenceManager::instance->busController) return nullptr;
  auto& behaviours = ReferenceManager::instance->busController->behaviours;
  return behaviours.empty() ? nullptr : behaviours.front().get();
}
}  // namespace

engine::SplineFollower* VehicleFollower() {
  auto* first = FirstBehaviour();
  if (!first || !first->behaviour) return nullptr;
  return first->behaviour->Follower();
}

float VehicleSpeed() {
  // Without a follower the speed reads 0, which a TopDown zone (limit 15) counts as too slow.
  const engine::SplineFollower* follower = VehicleFollower();
  return follower ? follower->followSpeed : 0.0f;
}

void StopVehicle() {
  auto* first = FirstBehaviour();
  if (!first) return;
  // Control goes off even when there is no follower to halt.
  first->SetCanControl(false);
  if (engine::SplineFollower* follower = VehicleFollower()) follower->followSpeed = 0.0f;
}

}  // namespace holdline
