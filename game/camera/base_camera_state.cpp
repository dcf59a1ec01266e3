/*
 * Supplies what the smooth rig's states share: easing of the lens and the pivot, and the test for
 * missing transforms. Each easing step covers a fraction of the distance still left, so motion
 * starts fast and slows near the goal.
 */
#include "game/camera/base_camera_state.hpp"

#include <string>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

// Speed 4 with a 0.02 s step gives 0.08; a 0.5 s step gives 2, cut to 1, so a long frame lands on
// the goal and does not overshoot.
float SmoothStepFactor(float speed, float deltaTime) { return engine::Clamp01(speed * deltaTime); }

void BaseCameraState::UpdateFOV(engine::Transform& camera) {
  if (!cam) cam = camera.gameObject().GetComponentInChildren<engine::Camera>();
  if (!cam) {
    if (!reportedNoLens_)
      engine::log::Warning("camera state: no camera lens on the rig; the field of view is left alone");
    reportedNoLens_ = true;
    return;
  }
  const float goal = changeFOV ? targetFOV : deafultFOV;
  const float rate = changeFOV ? fOVChangeSpeed : defaultFOVChangeSpeed;
  // Read back from the lens on each call, so easing goes on from its present value even if other
  // code has changed it.
  currentFOV = cam->fieldOfView();
  currentFOV = engine::Lerp(currentFOV, goal, engine::Clamp01(rate * engine::Time::deltaTime()));
  cam->SetFieldOfView(currentFOV);
}

bool BaseCameraState::HasTargetAndPivot(const char* state, const engine::Transform* target,
                                        const engine::Transform* pivot) {
  if (target && pivot) return true;
  if (!reportedMissing_) {
    engine::log::Warning(std::string(state) + ": no " + (target ? "pivot" : "target") +
                         " is set; the camera stays where it is");
  }
  reportedMissing_ = true;
  return false;
}

void BaseCameraState::EasePivot(engine::Transform& pivot, float factor) const {
  pivot.SetLocalPosition(engine::Lerp(pivot.localPosition(), posOffset, factor));
}
