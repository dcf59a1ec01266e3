// The toolkit's walkable-ground queries.
#pragma once

#include "engine/math/math.hpp"

namespace TarnwickUtils::QuenTools {

// Widening steps GetPointOnNavMesh takes beyond the first search before it gives up.
inline constexpr int kNavSearchRetries = 10;

// The nearest walkable point within distance of from; when there is none the search widens by
// 100 at a time, kNavSearchRetries times at most, after which from itself is returned (logged).
engine::Vec3 GetPointOnNavMesh(engine::Vec3 from, float distance);
// A walkable point near a uniform random point of the ball of radius maxDistance around center.
engine::Vec3 GetRandomPoint(engine::Vec3 center, float maxDistance);

}  // namespace TarnwickUtils::QuenTools
