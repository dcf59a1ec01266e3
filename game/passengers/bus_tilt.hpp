// Leans the bus body with local rotation tweens that return to level: a roll to the right or left
// (only at a speed of 10 or more) and a pitch. Each lean holds a moment (0.2 s for a roll, 0.3 s
// for a pitch), then turns back over the same tiltSpeed seconds; the wheels' skid marks stop as
// the body comes back. Scene content (zone triggers, animation events) decides when to call them.
#pragma once

#include "engine/core/component.hpp"

class BusTilt : public engine::Component {
 public:
  float maxTiltAngle = 45.0f;  // degrees of a roll
  float tiltSpeed = 0.0f;      // seconds of each rotation tween; scene data
  bool canRotate = false;      // set when gameplay starts and after each pitch; nothing reads it

  // Rolls the body to the right (-maxTiltAngle about its forward axis) and back.
  void RightTilt();
  // Rolls the body to the left (+maxTiltAngle) and back.
  void LeftTilt();
  // Pitches the body to tiltValue degrees about its right axis and back; called by scene content.
  void UpDaown(float tiltValue);
  void StartGame() { canRotate = true; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Roll(float angle);
};
