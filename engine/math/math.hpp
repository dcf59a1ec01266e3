// The engine's maths: glm types with the conventions the game relies on.
//
// Left-handed, y up, z forward, x right. A positive rotation about y turns +z towards +x.
// Euler angles are degrees applied z, then x, then y (q = qy * qx * qz) and read back in 0..360.
// Interpolations clamp their factor to 0..1 unless the name says Unclamped. The small helpers are
// inline: they sit on every per-frame path.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace vec3 {
inline constexpr Vec3 zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 back{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 left{-1.0f, 0.0f, 0.0f};
}  // namespace vec3

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation from Euler degrees, applied z, then x, then y.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// Euler degrees of a rotation, each in 0..360.
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z points along forward and whose +y is as close to up as possible.
// A zero forward gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = vec3::up);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
inline Quat Inverse(const Quat& q) { return glm::inverse(q); }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
float InverseLerp(float a, float b, float v);
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 LerpUnclamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Shortest signed difference between two angles in degrees, in -180..180.
float DeltaAngle(float current, float target);
float LerpAngle(float a, float b, float t);
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline float Magnitude(const Vec3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
// Zero (and anything shorter than 1e-5) stays zero.
inline Vec3 Normalized(const Vec3& v) {
  const float len = Magnitude(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
// Unsigned angle in degrees between two directions.
float Angle(const Vec3& from, const Vec3& to);
float SignedAngle(const Vec3& from, const Vec3& to, const Vec3& axis);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

// Smoothly approaches target; velocity carries the state between calls (critically damped spring).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = 1e30f);
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed = 1e30f);

// Translation, rotation, scale.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

}  // namespace engine
