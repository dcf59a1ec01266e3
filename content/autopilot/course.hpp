// What the autopilot knows of a level: for each of its tracks, the stretches where the bus would
// be inside one of the level's trigger volumes (speed zones, hurdles, stops, drop stations, pay
// zones, the end), read from the built scene objects, and the way ahead of the bus along the track
// it is on, across any open junction bridge.
#pragma once

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/spline/spline.hpp"

namespace engine {
class SplineComputer;
}

namespace content {

enum class StretchKind {
  Fast,  // the bus must stay above a speed (TopDown)
  Slow,  // the bus must stay under a speed (Left, Right, Up, hurdles)
  Stop,  // bus stop
  Drop,  // drop station
  Pay,   // pay zone
  End,   // the end trigger
};

struct Stretch {
  StretchKind kind = StretchKind::Slow;
  double from = 0.0, to = 0.0;           // distances along the spline where the bus box touches the volume
  engine::Ref<engine::Component> owner;  // the trigger's component (a ZoneHandler, BusStop, ...)
};

// A stretch met ahead of the bus: distances measured from the bus along its way of travel.
struct StretchAhead {
  const Stretch* stretch = nullptr;
  double from = 0.0, to = 0.0;  // negative from: the bus is inside already
};

class Course {
 public:
  // Reads every track and trigger under a level root (active or not).
  void Read(engine::GameObject& levelRoot);
  void Clear() { tracks_.clear(); }

  // The stretches within `horizon` ahead of a bus at `distance` on `spline`, travelling in
  // `direction`, nearest first; past an open junction bridge the way goes on along the bridged
  // track. Stretches whose trigger is switched off are left out.
  void Ahead(const engine::SplineComputer& spline, double distance, engine::Spline::Direction direction,
             double horizon, std::vector<StretchAhead>& out) const;

  // Every stretch on a spline (empty when the spline is not the level's).
  const std::vector<Stretch>* StretchesOn(const engine::SplineComputer& spline) const;

 private:
  struct Track {
    engine::Ref<engine::SplineComputer> spline;
    std::vector<Stretch> stretches;  // by `from`
  };
  void AddAhead(const Track& track, double distance, engine::Spline::Direction direction, double offset,
                double horizon, std::vector<StretchAhead>& out) const;
  const Track* Find(const engine::SplineComputer& spline) const;

  std::vector<Track> tracks_;
};

}  // namespace content
