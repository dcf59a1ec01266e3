/*
 * Tests a world point against the main camera's view; without a main camera nothing counts as
 * seen.
 */
#include "content/players/sight.hpp"

#include "engine/render/camera.hpp"

namespace content::players {

bool OnScreen(const engine::Vec3& world, float reach) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vec3 v = camera->WorldToViewportPoint(world);
  // A point behind the camera fails on z, whatever its x and y.
  return v.z > 0.0f && v.z <= reach && v.x >= 0.0f && v.x <= 1.0f && v.y >= 0.0f && v.y <= 1.0f;
}

}  // namespace content::players
