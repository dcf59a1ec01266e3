/*
 * Raises the end event before stopping the vehicle, so a handler run by that raise still finds the
 * arrival speed.
 */
#include "game/passengers/start_ending.hpp"

#include "engine/physics/collider.hpp"
#include "game/passengers/vehicle_speed.hpp"

void StartEnding::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);  // fires once
  OnEndPointReached.Raise();
  holdline::StopVehicle();
}

void StartEnding::OnDestroy() { OnEndPointReached.Clear(); }
