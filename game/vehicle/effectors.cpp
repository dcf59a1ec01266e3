/*
 * Carries a touch from Fire, which looks up the container, through the virtual OnEffect to the
 * container's EmitEffect.
 */
#include "game/vehicle/effectors.hpp"
#include "engine/core/engine.hpp"

#include "engine/physics/collider.hpp"

namespace Kestrova::InteractSyetem {

void EffectorBase::OnEffect(engine::Collider& other, IEffectContainer& container) {
  // Stored before the emit, because the container receives this effector and can read
  // effectPoint() from it.
  effectPoint_ = other.transform().position();
  container.EmitEffect(*this);
}

void EffectorBase::Fire(engine::Collider& other) {
  if (auto* container = other.gameObject().GetComponentInParent<IEffectContainer>()) OnEffect(other, *container);
}

void Collectable::OnEffect(engine::Collider& other, IEffectContainer& container) {
  // Set first, so that another trigger entry during the emit does not fire again.
  triggered = true;
  EffectorBase::OnEffect(other, container);
  gameObject().SetActive(false);
}

}  // namespace Kestrova::InteractSyetem
