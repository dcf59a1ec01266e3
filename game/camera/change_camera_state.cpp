/*
 * Turns a player's entry into an animator trigger on the camera rig. A state with no trigger name
 * returns before the rig is looked up, so it never causes the missing-rig warning.
 */
#include "game/camera/change_camera_state.hpp"
#include "engine/core/engine.hpp"

#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "game/flow/reference_manager.hpp"

const char* CameraRigTrigger(CameraStates state) {
  switch (state) {
    case CameraStates::coasterLoop:
      return "Round";
    case CameraStates::Running:
      return "Runner";
    case CameraStates::EndPointsRevrse:
      return "End";
    default:
      return nullptr;
  }
}

void ChangeCameraState::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Player")) return;
  const char* trigger = CameraRigTrigger(targetCameraState);
  if (!trigger) return;
  // Looked up on every entry, so a rig that is registered late is found next time; null stands for
  // both no registry and no animator in it.
  engine::Animator* rig =
      ReferenceManager::instance ? ReferenceManager::instance->CameraRigAnimation.Get() : nullptr;
  if (!rig) {
    if (!reportedNoRig_)
      engine::log::Warning(
          "ChangeCameraState: the scene registry has no camera rig animator; no camera switch");
    reportedNoRig_ = true;
    return;
  }
  rig->SetTrigger(trigger);
}
