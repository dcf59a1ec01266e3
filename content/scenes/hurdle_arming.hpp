// Sets a hurdle's arm going when the bus runs through the hurdle too fast (the zone rules' limit
// for hurdles): the first rider to reach it afterwards (the bus and its cars are past by then)
// switches on the arm's turn, whose one sweep across the track behind them knocks off the riders
// it touches. At a safe speed the arm stays parked beside the track.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "game/passengers/hurdle_animation.hpp"
#include "game/passengers/vehicle_speed.hpp"
#include "game/passengers/zone_rules.hpp"

namespace content {

class HurdleArming : public engine::Component {
 public:
  engine::Ref<HurdleAnimation> turn;  // disabled until it sweeps
  // The bus ran into the hurdle too fast (once), with its speed then.
  engine::Event<float> hitTooFast;

  void OnTriggerStay(engine::Collider& other) override {
    if (sweptAt_ >= 0.0 || !turn) return;
    if (other.CompareTag("Player")) {
      if (tooFast_) return;
      const float speed = holdline::VehicleSpeed();
      tooFast_ = zone_rules::Throws(ZoneType::GroundHurdle, speed);
      if (tooFast_) hitTooFast.Raise(speed);
    } else if (tooFast_ && other.CompareTag("Passenger")) {
      sweptAt_ = engine::Engine::Get().time().time;
      turn->SetEnabled(true);
    }
  }

  // The game time the arm set off on its sweep; -1 while it stays parked.
  double sweptAt() const { return sweptAt_; }

 private:
  bool tooFast_ = false;  // the bus went through too fast
  double sweptAt_ = -1.0;
};

}  // namespace content
