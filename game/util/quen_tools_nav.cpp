/*
 * Finds walkable points by asking the nav mesh with a growing search radius; the random form first
 * picks a point in a ball, then sends it through the same search.
 */
#include "game/util/quen_tools_nav.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/nav/nav_mesh.hpp"

namespace TarnwickUtils::QuenTools {

namespace {

engine::Vec3 InsideUnitSphere(engine::Random& random) {
  for (;;) {
    const engine::Vec3 p{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    // Points in the cube's corners are redrawn, which keeps the spread uniform within the ball.
    if (engine::SqrMagnitude(p) <= 1.0f) return p;
  }
}

}  // namespace

engine::Vec3 GetPointOnNavMesh(engine::Vec3 from, float distance) {
  engine::NavHit hit;
  for (int attempt = 0; attempt <= kNavSearchRetries; ++attempt) {
    if (engine::NavMesh::SamplePosition(from, distance, hit)) return hit.position;
    distance += 100.0f;
  }
  // The loop adds 100 after its last search too, so that step is taken back: starting at 5, the
  // widest radius searched is 1005.
  engine::log::Warning("GetPointOnNavMesh: no walkable ground within " +
                       std::to_string(static_cast<int>(distance - 100.0f)) + "; the point itself is used");
  return from;
}

engine::Vec3 GetRandomPoint(engine::Vec3 center, float maxDistance) {
  const engine::Vec3 point = center + InsideUnitSphere(engine::Random::Global()) * maxDistance;
  return GetPointOnNavMesh(point, maxDistance);
}

}  // namespace TarnwickUtils::QuenTools
