/*
 * Computes distances, directions, bounds and clamped coordinates from transforms and plain
 * vectors. The functions keep no state of their own; the random point draws from the engine's
 * global generator, and sorting reorders the caller's list. The view test builds on Direction,
 * while the angle clamp folds each coordinate with Fold360 before handing it to Clamp. Transforms
 * are passed as pointers in lists and are dereferenced without a test, so the entries must not be
 * null.
 */
#include "game/util/quen_tools_geometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/util/quen_tools_numbers.hpp"

namespace TarnwickUtils::QuenTools {

namespace {

// The lower limit is tested first, so it wins for a value below both limits when they are
// reversed; NaN passes through unchanged.
float ClampOne(float v, float min, float max) {
  if (v < min) return min;
  if (v > max) return max;
  return v;
}

}  // namespace

float Distance(const engine::Transform& trans, const engine::Transform& target) {
  return engine::Distance(trans.position(), target.position());
}
float Distance(const engine::Transform& trans, engine::Vec3 targetPosition) {
  return engine::Distance(trans.position(), targetPosition);
}
float Distance(engine::Vec3 pos, engine::Vec3 targetPosition) {
  return engine::Distance(pos, targetPosition);
}

int NearestTransformIndex(const engine::Transform& trans, std::span<engine::Transform* const> givenPoints) {
  engine::Transform* point = nullptr;
  return NearestTransformIndex(trans, givenPoints, point);
}

int NearestTransformIndex(const engine::Transform& trans, std::span<engine::Transform* const> givenPoints,
                          engine::Transform*& point) {
  // Cleared before the empty check, so a caller never keeps a pointer from an earlier search.
  point = nullptr;
  if (givenPoints.empty()) {
    engine::log::Error("NearestTransformIndex: no points given; the answer is -1");
    return -1;
  }
  const engine::Vec3 from = trans.position();
  int index = 0;
  float best = engine::Distance(from, givenPoints[0]->position());
  for (std::size_t i = 0; i < givenPoints.size(); ++i) {
    const float d = engine::Distance(from, givenPoints[i]->position());
    if (d < best) {
      best = d;
      index = static_cast<int>(i);
    }
  }
  point = givenPoints[static_cast<std::size_t>(index)];
  return index;
}

std::vector<engine::Transform*>& SortByDistance(const engine::Transform& trans,
                                                std::vector<engine::Transform*>& givenPoints) {
  const engine::Vec3 from = trans.position();
  std::sort(givenPoints.begin(), givenPoints.end(),
            [&](const engine::Transform* a, const engine::Transform* b) {
              // Squared lengths sort in the same order as lengths and save the square root.
              // std::sort is not stable, so entries at equal distance may change places.
              return engine::SqrMagnitude(a->position() - from) < engine::SqrMagnitude(b->position() - from);
            });
  return givenPoints;
}

bool FieldOfView(const engine::Transform& trans, const engine::Transform& target, float angle) {
  const engine::Vec3 toTarget = Direction(trans.position(), target.position());
  // The angle is halved because it spans both sides of forward: 90 accepts targets less than 45
  // degrees off the axis, and exactly 45 is outside.
  return engine::Angle(trans.forward(), toTarget) < angle / 2.0f;
}

engine::Vec3 Difference(engine::Vec3 vector, engine::Vec3 otherVector) { return otherVector - vector; }

engine::Vec3 Direction(engine::Vec3 from, engine::Vec3 to) {
  const engine::Vec3 d = to - from;
  const float length = engine::Magnitude(d);
  // Nearly coincident points would divide by a length close to zero, so they give the zero vector
  // instead of a unit one.
  return length > 0.00001f ? d / length : engine::vec3::zero;
}

// The order matters: swapping the arguments flips the result's sign. The result is not normalised.
engine::Vec3 Right(engine::Vec3 from, engine::Vec3 at) { return glm::cross(from, at); }

engine::Vec3 SetVector3Axis(engine::Vec3 pos, float value, Axis axis) {
  switch (axis) {
    case Axis::x:
      pos.x = value;
      break;
    case Axis::y:
      pos.y = value;
      break;
    default:
      pos.z = value;
      break;
  }
  return pos;
}

engine::Vec3 DirFromAngle(float angleInDegrees) {
  const float a = angleInDegrees * engine::kDeg2Rad;
  return {std::sin(a), 0.0f, std::cos(a)};
}

engine::Vec3 DirFromAngle(float angleInDegrees, Axis axis) {
  const float a = angleInDegrees * engine::kDeg2Rad;
  switch (axis) {
    case Axis::x:
      return {std::sin(a), 0.0f, 0.0f};
    case Axis::y:
      // The tangent grows without bound as the angle nears 90 degrees, unlike the sine and cosine
      // of the other cases.
      return {0.0f, std::tan(a), 0.0f};
    default:
      return {0.0f, 0.0f, std::cos(a)};
  }
}

engine::Vec3 LinePoint(engine::Vec2 first, engine::Vec2 second, float y, float z) {
  float run = second.x - first.x;
  // Keeps the slope division below from dividing by zero when both points share the same x.
  if (run == 0.0f) run = 1.0f;
  float m = (second.y - first.y) / run;
  if (m == 0.0f) m = 1.0f;
  const float c = second.y - second.x * m;
  // Solves z = m * x + c for x. Through (0, 0) and (2, 4), m is 2 and c is 0, so z = 6 gives x =
  // 3; y is only passed through.
  return {(z - c) / m, y, z};
}

bool IsExistInBoundary(engine::Vec3 center, float width, float height, engine::Vec3 target) {
  // Height runs along z and y is ignored. A width of 4 around x = 10 accepts 8 < x < 12, edges
  // excluded.
  return center.x - width / 2.0f < target.x && target.x < center.x + width / 2.0f &&
         center.z - height / 2.0f < target.z && target.z < center.z + height / 2.0f;
}

engine::Vec3 RandomPointInCircle(engine::Vec3 orign, float radius, Axis aroundAxis) {
  engine::Random& random = engine::Random::Global();
  // The two draws are independent, so the offsets fill a square of side 2 * radius whose corners
  // lie about 1.41 * radius from orign.
  const float first = random.Range(-radius, radius);
  const float second = random.Range(-radius, radius);
  switch (aroundAxis) {
    case Axis::x:
      return {orign.x, orign.y + first, orign.z + second};
    case Axis::y:
      return {orign.x + first, orign.y, orign.z + second};
    default:
      return {orign.x + first, orign.y + second, orign.z};
  }
}

engine::Vec3 Clamp(engine::Vec3 value, float xMin, float xMax, float yMin, float yMax, float zMin,
                   float zMax) {
  return {ClampOne(value.x, xMin, xMax), ClampOne(value.y, yMin, yMax), ClampOne(value.z, zMin, zMax)};
}

engine::Vec3 ClampAngle(engine::Vec3 value, float xMin, float xMax, float yMin, float yMax, float zMin,
                        float zMax) {
  // Folding first keeps whole turns from hitting a limit: 400 becomes 40 and stays 40 in a 0..90
  // range, where clamping alone would give 90.
  return Clamp({Fold360(value.x), Fold360(value.y), Fold360(value.z)}, xMin, xMax, yMin, yMax, zMin, zMax);
}

engine::Bounds OrthographicBounds(const engine::Camera& camera) {
  const engine::Vec2 screen = camera.ScreenSize();
  const float height = 2.0f * camera.orthographicSize();
  // The orthographic size is half the visible height: size 5 on a 1920 x 1080 screen gives a box
  // about 17.8 wide and 10 high.
  return engine::Bounds(camera.transform().position(), {screen.x / screen.y * height, height, 0.0f});
}

}  // namespace TarnwickUtils::QuenTools
