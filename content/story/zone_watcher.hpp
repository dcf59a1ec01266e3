// Watches the vehicle go through the active level's speed zones and end trigger, and writes what
// became of it to the event log, for the run's story:
//   "zone" {kind, lost, speed}  on leaving a zone: riders lost inside it and the telling speed
//                               (the lowest in a TopDown zone, the highest in the others);
//   "end"  {riders}             the vehicle reached the end of the track with this many riders.
// It lives on a persistent object, so it follows every level the run loads.
#pragma once

#include <vector>

#include "content/level_data.hpp"
#include "engine/core/engine.hpp"

namespace content {

class LevelRoot;

class ZoneWatcher : public engine::Component {
 public:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Zone {
    SpeedZoneKind kind;
    double start, end;  // distances along the level's own track
    bool inside = false;
    int ridersAtEntry = 0;
    float speed = 0.0f;
  };
  void Prepare(const LevelRoot& root);
  void OnEndReached();

  const void* level_ = nullptr;  // the level root the zones were read from
  std::vector<Zone> zones_;
};

}  // namespace content
