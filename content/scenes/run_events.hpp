// Writes what the game scene's components announce to the event log (docs/EVENTS.md): the
// vehicle entering and leaving speed zones, hurdles run into too fast, riders thrown, passengers
// sent, boarded, turned back and respawned, popups shown, the screens' labels changing, refused
// purchases, pay zones paid and refused, the play button becoming usable and, when the log asks
// for it (EventLog::speedSampleSeconds), the bus's speed at a fixed interval of game time.
//
// Created last in the game scene, so that in its OnCreate every object of the scene exists: it
// binds the components then. A label changed before that (by an earlier OnCreate) is written with
// its text at once. Labels created later are not watched.
#pragma once

#include <string>

#include "engine/core/engine.hpp"

class Speedometer;

namespace content {

class RunEvents : public engine::Component {
 public:
  void OnCreate() override;
  void Update() override;

 private:
  void WatchLabels();
  void WatchLevel();
  void WatchScreens();
  float GaugeSpeed() const;

  engine::Ref<Speedometer> gauge_;
  double nextSample_ = -1.0;  // game time of the next speed sample; below 0: not yet placed
};

}  // namespace content
