/*
 * Moves the figure's bones from animation to physics in one pass, choosing the tree to search
 * before the bodies are built.
 */
#include "game/passengers/create_ragdoll.hpp"
#include "engine/core/engine.hpp"

#include "engine/anim/animator.hpp"
#include "engine/fx/humanoid_bones.hpp"
#include "engine/fx/ragdoll.hpp"

void CreateRagdoll::Start() {
  engine::Transform* skeleton = &transform();
  if (auto* animator = GetComponent<engine::Animator>()) {
    animator->SetEnabled(false);  // the bodies move the bones from now on
    skeleton = &animator->transform();
  } else {
    engine::log::Warning("CreateRagdoll " + name() +
                         ": no animator; the ragdoll is built from the object's own tree");
  }
  engine::BuildRagdoll(gameObject(), engine::FindHumanoidBones(*skeleton));
  // Only this component goes; the figure and its new ragdoll stay.
  engine::Destroy(this);
}
