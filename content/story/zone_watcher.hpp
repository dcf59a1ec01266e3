// Watches the vehicle go through the active level's speed zones and end trigger, and writes what
// became of it to the event log, for the run's story:
//   "zone" {kind, lost, speed}  on leaving a zone: riders the zone threw off and the telling speed
//                               (the lowest where slow is punished, the highest elsewhere);
//   "end"  {riders}             the vehicle reached the end of the track with this many riders.
// It lives on a persistent object, so it follows every level the run loads.
#pragma once

#include <vector>

#include "content/level_data.hpp"
#include "content/scenes/level_root.hpp"
#include "engine/core/engine.hpp"

class ZoneHandler;

namespace content {

class ZoneWatcher : public engine::Component {
 public:
  void Update() override;
  void OnDestroy() override;

 private:
  struct Zone {
    SpeedZoneKind kind;
    double start, end;  // distances along the level's own track where the bus can touch the zone
    engine::Ref<ZoneHandler> handler;
    bool inside = false;
    int reported = 0;  // of the handler's riders thrown, those told in an earlier line
    float speed = 0.0f;
  };
  void Prepare(const LevelRoot& root);
  void OnEndReached();

  LevelWatch level_;  // the level root the zones were read from
  std::vector<Zone> zones_;
};

}  // namespace content
