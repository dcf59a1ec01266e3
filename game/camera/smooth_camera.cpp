/*
 * Runs the selected camera state from one of three engine callbacks; updateType decides which one
 * passes, and the other two return without effect. Selecting a state only swaps the pointer, so
 * the new state first acts on the next update that passes.
 */
#include "game/camera/smooth_camera.hpp"
#include "engine/core/engine.hpp"

void SmoothCamera::ChangeCamerastate(CameraStates states) { OnStateChange(states); }

void SmoothCamera::OnStateChange(CameraStates value) {
  // The loop does not stop at a match, so the later of two entries for Falling wins.
  for (const CameraStateInfo& entry : cameraStates)
    if (entry.gameState == value) cameraState = entry.cameraState;
}

void SmoothCamera::Start() {
  if (autoFindPlayer) {
    if (engine::GameObject* found = engine::FindWithTag(targetTag)) {
      target = &found->transform();
    } else {
      engine::log::Warning("SmoothCamera: no object is tagged '" + targetTag + "'; the target stays unset");
    }
  }
  if (cameraStates.empty()) {
    engine::log::Warning("SmoothCamera: the state table is empty; the rig stays where it is");
    return;
  }
  cameraState = cameraStates.front().cameraState;
}

void SmoothCamera::Update() {
  if (updateType == UpdateType::PerFrame) UpdateCamera(engine::Time::deltaTime());
}

void SmoothCamera::FixedUpdate() {
  if (updateType == UpdateType::PerFixedStep) UpdateCamera(engine::Time::fixedDeltaTime());
}

void SmoothCamera::LateUpdate() {
  if (updateType == UpdateType::PerLateFrame) UpdateCamera(engine::Time::deltaTime());
}

void SmoothCamera::UpdateCamera(float deltaTime) {
  // A table entry may hold an empty state; selecting it makes updates do nothing.
  if (!cameraState) return;
  cameraState->UpdateCamera(target.Get(), transform(), pivot.Get(), deltaTime);
}
