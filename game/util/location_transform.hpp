// A position, rotation and scale kept apart from any object.
#pragma once

#include "engine/math/math.hpp"

namespace TarnwickUtils {

struct LocationTransform {
  engine::Vec3 Position{0.0f};
  engine::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 Scale{1.0f, 1.0f, 1.0f};
};

}  // namespace TarnwickUtils
