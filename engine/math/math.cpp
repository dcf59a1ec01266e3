/*
 * Computes rotations, angles, interpolations and smoothed motion. Nothing is kept here between
 * calls; the velocity of SmoothDamp lives with its caller. Angles come in and go out as degrees
 * and become radians only for the trigonometry. Several functions build on others: RotateTowards
 * scales its step by Angle, LerpAngle goes through DeltaAngle and so Repeat, and the vector
 * SmoothDamp runs the scalar one on each axis.
 */
#include "engine/math/math.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {

float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // A tiny negative remainder such as -1e-9 rounds to exactly 360 when 360 is added; this brings
  // it back to 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * kDeg2Rad, Normalized(axis));
}

Quat Euler(float x, float y, float z) {
  return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}

Vec3 ToEuler(const Quat& q) {
  // For R = Ry * Rx * Rz: R[1][2] = -sin x, R[1][0] = cos x sin z, R[1][1] = cos x cos z,
  // R[0][2] = sin y cos x, R[2][2] = cos y cos x (row, column). glm stores m[column][row].
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&](int row, int col) { return m[col][row]; };
  // Rounding can push the sine just past 1, where asin would return NaN.
  const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: fold the roll into the yaw.
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  const float f2 = SqrMagnitude(forward);
  if (f2 < kEpsilon * kEpsilon) return Identity();
  // A forward already of unit length (a curve's tangent, most callers) is taken as it is.
  const Vec3 z =
      std::abs(f2 - 1.0f) <= 4.0f * std::numeric_limits<float>::epsilon() ? forward : forward / std::sqrt(f2);
  Vec3 x = glm::cross(up, z);
  float x2 = SqrMagnitude(x);
  if (x2 < kEpsilon * kEpsilon) {
    // Forward is parallel to up: pick any perpendicular right.
    x = glm::cross(std::abs(z.y) < 0.9f ? vec3::up : vec3::forward, z);
    x2 = SqrMagnitude(x);
  }
  x *= 1.0f / std::sqrt(x2);
  const Vec3 y = glm::cross(z, x);
  // The basis (x, y, z) is orthonormal, so its quaternion comes out of unit length. It is read
  // from its largest component (4c^2 - 1 below), which keeps the one division away from zero.
  const float w4 = x.x + y.y + z.z, x4 = x.x - y.y - z.z, y4 = y.y - x.x - z.z, z4 = z.z - x.x - y.y;
  // The four sums add up to zero, so the largest is at least 0 and the root at least 1, which
  // keeps the divisor at 0.5 or more. For the identity w4 is 3, giving w = 1.
  if (w4 >= x4 && w4 >= y4 && w4 >= z4) {
    const float w = 0.5f * std::sqrt(1.0f + w4), k = 0.25f / w;
    return {w, (y.z - z.y) * k, (z.x - x.z) * k, (x.y - y.x) * k};
  }
  if (x4 >= y4 && x4 >= z4) {
    const float q = 0.5f * std::sqrt(1.0f + x4), k = 0.25f / q;
    return {(y.z - z.y) * k, q, (x.y + y.x) * k, (z.x + x.z) * k};
  }
  if (y4 >= z4) {
    const float q = 0.5f * std::sqrt(1.0f + y4), k = 0.25f / q;
    return {(z.x - x.z) * k, (x.y + y.x) * k, q, (y.z + z.y) * k};
  }
  const float q = 0.5f * std::sqrt(1.0f + z4), k = 0.25f / q;
  return {(x.y - y.x) * k, (z.x + x.z) * k, (y.z + z.y) * k, q};
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped; the cap at 1 keeps
  // acos in its domain.
  const float d = std::min(std::abs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
  // Rotations closer than about 0.16 degrees count as equal, which makes RotateTowards finish
  // exactly on its goal.
  return d > 1.0f - kEpsilon ? 0.0f : 2.0f * std::acos(d) * kRad2Deg;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle <= 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = Magnitude(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

// Using floor wraps negative values upwards: -30 with length 360 gives -30 + 360 = 330. The clamp
// catches rounding at the ends; length must not be zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

float PingPong(float t, float length) {
  // One period is there and back: t = 5 with length 3 stays 5 within 6, then folds to 3 - 2 = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::abs(t - length);
}

float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  // From 10 to 350 the raw 340 becomes -20, the short way round; exactly 180 stays positive.
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Approximately(float a, float b) {
  // The relative tolerance takes over from the fixed 8e-6 once a magnitude exceeds 8.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), kEpsilon * 8.0f);
}

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  const float len = Magnitude(v);
  return len > maxLength && len > 0.0f ? v / len * maxLength : v;
}

float Angle(const Vec3& from, const Vec3& to) {
  const float denom = std::sqrt(SqrMagnitude(from) * SqrMagnitude(to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis) {
  const float a = Angle(from, to);
  // With axis up, forward to right gives +90, since their cross product points up.
  return glm::dot(axis, glm::cross(from, to)) < 0.0f ? -a : a;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  const float sq = SqrMagnitude(normal);
  if (sq < kEpsilon) return v;
  // Dividing by the squared length lets the normal have any length.
  return v - normal * (glm::dot(v, normal) / sq);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  // Approximates exp(-x) by a polynomial, staying between 0 and 1 for any non-negative step.
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  const float original = target;
  const float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // The spring aims at this nearer point when the distance was clamped; original keeps the real
  // target for the overshoot test.
  target = current - change;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  // True when the step passed the target, from either side: the result then lands on it and the
  // velocity drops to zero instead of swinging back.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = deltaTime > 0.0f ? (out - original) / deltaTime : 0.0f;
  }
  return out;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
  // Per axis with the speed limit shared out by the axes' share of the distance.
  const Vec3 d = target - current;
  const float len = Magnitude(d);
  Vec3 out;
  for (int i = 0; i < 3; ++i) {
    // An offset of (3, 4, 0) with limit 10 allows 6, 8 and 0 per axis, which together make 10.
    const float share = len > 0.0f ? std::abs(d[i]) / len : 1.0f;
    out[i] = SmoothDamp(current[i], target[i], velocity[i], smoothTime, deltaTime, maxSpeed * share);
  }
  return out;
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  // Each factor is multiplied on the right, so a point is scaled first, then rotated, then moved.
  Mat4 m = glm::translate(Mat4(1.0f), position);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, scale);
}

}  // namespace engine
