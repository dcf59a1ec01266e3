// A hurdle on the track: a trigger effector that emits its id into the effect container of the
// controller whose collider (or a parent of it) enters it. The fields are scene data that no
// behaviour reads.
#pragma once

#include "engine/core/component.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "game/vehicle/effectors.hpp"

namespace engine {
class SplineFollower;
}

class Hurdle : public Kestrova::InteractSyetem::TriggerEffector {
 public:
  engine::Ref<Kestrova::CharacterController3::BusController> busController;
  engine::Ref<engine::SplineFollower> splineFOllwer;  // of the hurdle's parents; found on the first frame
  float speed = 0.0f;

  // Records the effect point and emits the hurdle's id, as every effector does.
  void OnEffect(engine::Collider& other, Kestrova::InteractSyetem::IEffectContainer& container) override;

  void Start() override;
};
