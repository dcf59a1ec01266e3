// A junction trigger that recognises only the bus: it looks up the entering collider's bus and
// leaves everything as it is. Its fields are scene values that no code reads.
#pragma once

#include "engine/core/game_object.hpp"

namespace engine {
class JunctionSwitch;
}

class JunctionUpdater : public engine::Component {
 public:
  bool canUpdateJunction = false;
  engine::Ref<engine::JunctionSwitch> junctionA;
  engine::Ref<engine::JunctionSwitch> junctionB;
  engine::Ref<engine::GameObject> arrow;

  void OnTriggerEnter(engine::Collider& other) override;
};
