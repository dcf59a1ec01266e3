// A camera state of the smooth camera rig: a data asset (held by shared_ptr, outliving scenes)
// that moves, turns and zooms the rig once per update. The base carries the positional and look
// offsets and the field-of-view easing that every state but SmoothCameraRotate runs last.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"

class BaseCameraState {
 public:
  virtual ~BaseCameraState() = default;

  float deafultFOV = 60.0f;  // degrees, eased toward while changeFOV is off
  bool changeFOV = false;
  float targetFOV = 90.0f;             // degrees, eased toward while changeFOV is on
  float fOVChangeSpeed = 0.25f;        // per second, toward targetFOV
  float defaultFOVChangeSpeed = 1.0f;  // per second, toward deafultFOV
  engine::Vec3 posOffset{0.0f};        // goal local position of the pivot
  engine::Vec3 lookOffset{0.0f};       // Euler degrees
  engine::Ref<engine::Camera> cam;     // the lens, found on first use
  float currentFOV = 0.0f;             // the field of view last applied

  engine::Vec3 PosOffset() const { return posOffset; }
  void SetPosOffset(const engine::Vec3& value) { posOffset = value; }
  engine::Vec3 LookOffset() const { return lookOffset; }
  void SetLookOffset(const engine::Vec3& value) { lookOffset = value; }

  // Moves the rig root (camera) toward the target; the pivot's local position carries the
  // positional offset. target and pivot are null when the scene left them unset.
  virtual void UpdateCamera(engine::Transform* target, engine::Transform& camera, engine::Transform* pivot,
                            float deltaTime) = 0;
  // Editor-only drawing; nothing in a running game.
  virtual void DrawGizmos() {}

 protected:
  // Eases the lens (the first camera on camera or below it) toward the goal field of view by the
  // engine's frame step.
  virtual void UpdateFOV(engine::Transform& camera);

  // Whether target and pivot are there; logs once per state when one is missing.
  bool HasTargetAndPivot(const char* state, const engine::Transform* target, const engine::Transform* pivot);
  // Eases the pivot's local position toward posOffset.
  void EasePivot(engine::Transform& pivot, float factor) const;

 private:
  bool reportedMissing_ = false;
  bool reportedNoLens_ = false;
};

// c(s) of the camera states: a speed times the time step, clamped to 0..1.
float SmoothStepFactor(float speed, float deltaTime);
