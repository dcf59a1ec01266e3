// What a ray cast reports. Transient: read it in the frame it was made.
#pragma once

#include <cstdint>

#include "engine/math/math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Layer masks: bit n stands for layer n.
using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr LayerMask LayerBit(int layer) {
  return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
}

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;  // the collider's attached body, or null
  Transform* transform() const;  // the collider's transform, or null
};

}  // namespace engine
