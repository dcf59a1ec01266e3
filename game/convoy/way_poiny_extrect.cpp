/*
 * Logs a spline's point count once at start, or a warning with the object's name when none is set.
 */
#include "game/convoy/way_poiny_extrect.hpp"

#include <string>

#include "engine/spline/spline_computer.hpp"

void WayPoinyExtrect::Start() {
  if (!spline) {
    engine::log::Warning("WayPoinyExtrect on " + name() + ": no spline set; no points to count");
    return;
  }
  engine::log::Info("TotalPoint" + std::to_string(spline->pointCount()));
}
