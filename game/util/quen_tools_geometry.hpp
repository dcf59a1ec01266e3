// The toolkit's distances, directions and small geometry. "Axis" arguments name one coordinate:
// x, y, and any other value means z.
#pragma once

#include <span>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/bounds.hpp"
#include "engine/render/camera.hpp"
#include "game/camera/axis_mask.hpp"

namespace TarnwickUtils::QuenTools {

float Distance(const engine::Transform& trans, const engine::Transform& target);
float Distance(const engine::Transform& trans, engine::Vec3 targetPosition);
float Distance(engine::Vec3 pos, engine::Vec3 targetPosition);

// Index of the entry nearest to trans (ties keep the earlier one); point receives it. An empty
// list is logged and gives -1 and a null point.
int NearestTransformIndex(const engine::Transform& trans, std::span<engine::Transform* const> givenPoints);
int NearestTransformIndex(const engine::Transform& trans, std::span<engine::Transform* const> givenPoints,
                          engine::Transform*& point);
// Sorts givenPoints in place by distance from trans, nearest first, and returns it.
std::vector<engine::Transform*>& SortByDistance(const engine::Transform& trans,
                                                std::vector<engine::Transform*>& givenPoints);
// Whether target lies inside the cone of full angle `angle` around trans's forward axis.
bool FieldOfView(const engine::Transform& trans, const engine::Transform& target, float angle);

engine::Vec3 Difference(engine::Vec3 vector, engine::Vec3 otherVector);  // otherVector - vector
// (to - from) normalised; zero when its length is not above 0.00001.
engine::Vec3 Direction(engine::Vec3 from, engine::Vec3 to);
engine::Vec3 Right(engine::Vec3 from, engine::Vec3 at);  // from x at
engine::Vec3 SetVector3Axis(engine::Vec3 pos, float value, Axis axis);
// (sin a, 0, cos a): 0 degrees along +z, 90 along +x.
engine::Vec3 DirFromAngle(float angleInDegrees);
// x: (sin a, 0, 0); y: (0, tan a, 0); other: (0, 0, cos a).
engine::Vec3 DirFromAngle(float angleInDegrees, Axis axis);
// The point at height y and depth z on the line through first and second (horizontal, vertical).
engine::Vec3 LinePoint(engine::Vec2 first, engine::Vec2 second, float y, float z);
// Strictly inside the width x height rectangle centred on center in the x-z plane.
bool IsExistInBoundary(engine::Vec3 center, float width, float height, engine::Vec3 target);
// orign offset on the two coordinates other than aroundAxis, each by a uniform [-radius, radius].
engine::Vec3 RandomPointInCircle(engine::Vec3 orign, float radius, Axis aroundAxis);
engine::Vec3 Clamp(engine::Vec3 value, float xMin, float xMax, float yMin, float yMax, float zMin,
                   float zMax);
// Each coordinate folded into [-360, 360] first, then clamped.
engine::Vec3 ClampAngle(engine::Vec3 value, float xMin, float xMax, float yMin, float yMax, float zMin,
                        float zMax);

// The box an orthographic camera sees, centred on it: (aspect x 2 x size, 2 x size, 0).
engine::Bounds OrthographicBounds(const engine::Camera& camera);

}  // namespace TarnwickUtils::QuenTools
