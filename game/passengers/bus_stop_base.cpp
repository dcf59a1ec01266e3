/*
 * Gives the stations a forgiving spawn point lookup and switches the sign and outlines as the bus
 * comes and goes; objects that are not set are passed over.
 */
#include "game/passengers/bus_stop_base.hpp"
#include "engine/core/engine.hpp"

#include <string>

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

engine::Transform* BusStopBase::SpawnPointAt(int index) const {
  if (sponePoint.empty() || index < 0) {
    engine::log::Error("BusStopBase " + name() + ": no spawn point " + std::to_string(index) +
                       "; the passenger stays where it is");
    return nullptr;
  }
  // With four points, index 3 is the last in range and 5 becomes 3, so several passengers can
  // share that place. A negative index is refused above instead.
  if (index >= static_cast<int>(sponePoint.size())) {
    engine::log::Warning("BusStopBase " + name() + ": spawn point " + std::to_string(index) +
                         " is past the list; the last one is used");
    index = static_cast<int>(sponePoint.size()) - 1;
  }
  return sponePoint[static_cast<std::size_t>(index)].Get();
}

void BusStopBase::ShowBusArrived() { SetShown(indicationSign, false); }

void BusStopBase::ShowBusInside() {
  SetShown(greenOutline, true);
  SetShown(whiteOutline, false);
}

void BusStopBase::ShowBusAway() {
  SetShown(indicationSign, true);
  SetShown(greenOutline, false);
  SetShown(whiteOutline, true);
}
