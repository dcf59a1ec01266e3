// The object templates of the game scene, built in code: rider figures waiting, leaving and
// tumbling, bus-stop passengers, popups, flying coins and the cash a pay zone takes.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/core/template.hpp"

namespace content::templates {

// Frees a pooled popup once it has been on screen for `seconds`.
class PopupTimeout : public engine::Component {
 public:
  float seconds = 1.0f;
  void OnEnable() override;
};

// A figure that waits beside the train and jumps in (start) or lands at the end: an animator and
// a confetti effect below the root.
engine::Template WaitingRider();
engine::Template LeavingRider();
// A humanoid that turns into a ragdoll on its first frame; thrown off by a zone.
engine::Template TumblingRider();
// A bus-stop passenger: disabled trigger capsule, walking agent, four looks, an animator rig.
engine::Template StopPassenger(float walkSpeed);
// A reaction popup with a revenue label, freeing itself after `seconds`.
engine::Template Popup(const char* name, float seconds);
// A flying coin image of the wallet.
engine::Template FlyingCoin();
// The coin that jumps from the bus into a pay zone; gone after a second.
engine::Template PaidCoin();

}  // namespace content::templates
