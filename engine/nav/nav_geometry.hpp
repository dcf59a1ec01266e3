// Flat geometry of walkable outlines, in the ground plane (Vec2.x = world x, Vec2.y = world z).
// Boundaries count as inside, within a small tolerance, so that paths may run along edges and
// through corners.
#pragma once

#include <vector>

#include "engine/math/math.hpp"

namespace engine::navgeo {

inline constexpr float kTolerance = 1e-4f;

float Cross(const Vec2& a, const Vec2& b);
float SignedArea(const std::vector<Vec2>& polygon);
Vec2 ClosestOnSegment(const Vec2& p, const Vec2& a, const Vec2& b);
// The point of the polygon's boundary nearest to p.
Vec2 ClosestOnBoundary(const Vec2& p, const std::vector<Vec2>& polygon);
// Inside or on the boundary (within kTolerance).
bool Contains(const std::vector<Vec2>& polygon, const Vec2& p);
// Inside and farther than kTolerance from the boundary.
bool ContainsStrictly(const std::vector<Vec2>& polygon, const Vec2& p);
// Parameters t in 0..1 along ab where it meets segment cd (both ends of an overlap when collinear).
void Meetings(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, std::vector<float>& out);
// The point where segments ab and cd cross, if they do.
bool Intersection(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d, Vec2& out);

}  // namespace engine::navgeo
