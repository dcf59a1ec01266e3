// Leans the bus as it enters a zone: into a bend (Left, Right) or a pitch over a crest (Up). The
// bus's tilt decides whether it is fast enough to roll; a straight (TopDown) leans nothing.
#pragma once

#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "game/passengers/bus_tilt.hpp"
#include "game/passengers/zone_type.hpp"

namespace content {

class ZoneTilt : public engine::Component {
 public:
  engine::Ref<BusTilt> tilt;
  ZoneType kind = ZoneType::TopDown;
  float pitch = 0.0f;  // degrees of the crest's pitch

  void OnTriggerEnter(engine::Collider& other) override {
    if (!tilt || !other.CompareTag("Player")) return;
    switch (kind) {
      case ZoneType::Left:
        tilt->LeftTilt();
        break;
      case ZoneType::Right:
        tilt->RightTilt();
        break;
      case ZoneType::Up:
        tilt->UpDaown(pitch);
        break;
      case ZoneType::TopDown:
      case ZoneType::GroundHurdle:
        break;
    }
  }
};

}  // namespace content
