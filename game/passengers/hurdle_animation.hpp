// Gives a hurdle's moving part one turn on its first frame: by taregt Euler degrees relative to
// its current rotation, over rotatingSpeed seconds, the shortest way. Nothing happens per frame.
#pragma once

#include "engine/core/game_object.hpp"

class HurdleAnimation : public engine::Component {
 public:
  engine::Vec3 taregt{0.0f};  // Euler degrees added to the current rotation
  engine::Ref<engine::GameObject> rotatingObject;
  float rotatingSpeed = 0.0f;  // seconds of the turn

  void Start() override;
};
