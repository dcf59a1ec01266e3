#include "game/convoy/junction_updater.hpp"

#include "engine/physics/collider.hpp"
#include "game/convoy/bus_base.hpp"

void JunctionUpdater::OnTriggerEnter(engine::Collider& other) {
  // Only the bus would count here; nothing is done with it.
  [[maybe_unused]] BusBase* bus = other.gameObject().GetComponent<BusBase>();
}
