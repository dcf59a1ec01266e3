// What a camera state works on in one update.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/core/transform.hpp"

namespace TarnwickUtils::CameraController {

struct CameraData {
  engine::Ref<engine::Transform> target;  // what the camera follows
  engine::Ref<engine::Transform> pivot;   // its local position carries the positional offset
  engine::Ref<engine::Transform> camera;  // the camera's own transform
  float deltaTime = 0.0f;                 // time step of the current update, seconds
};

}  // namespace TarnwickUtils::CameraController
