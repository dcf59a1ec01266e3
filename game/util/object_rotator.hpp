// Spins its object about one of its own local axes at a constant rate (degrees per second of
// game time).
#pragma once

#include "engine/core/component.hpp"

class ObjectRotator : public engine::Component {
 public:
  enum class Axis { X = 0, Y = 1, Z = 2 };

  Axis _axis = Axis::Y;
  float Speed = 0.0f;

  void Update() override;
};
