// Opens the next track set of a level's track manager the moment a track pay zone is paid off.
// The manager itself switches on what earlier runs unlocked.
#pragma once

#include "engine/core/engine.hpp"
#include "game/convoy/track_manager.hpp"
#include "game/economy/pay_zone.hpp"

namespace content {

class UnlockBinding : public engine::Component {
 public:
  engine::Ref<PayZone> zone;
  engine::Ref<TrackManager> tracks;

  void Update() override {
    if (done_ || !zone || !zone->canUnlock) return;
    done_ = true;
    if (tracks) tracks->EnableTrack();
  }

 private:
  bool done_ = false;
};

}  // namespace content
