// The toolkit's numbers, angles, flag tests and interpolation curves.
//
// Curves: s = (x - x0) / (x1 - x0), unclamped; h00 = 2s^3 - 3s^2 + 1, h01 = 3s^2 - 2s^3. The point
// forms take from = (x0, y0), to = (x1, y1) and the parameter last.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <type_traits>

#include "engine/math/math.hpp"

namespace TarnwickUtils::QuenTools {

float FastLerp(float from, float to, float t);  // unclamped
float Remap(float s, float a1, float a2, float b1, float b2);
float RateOf(float amount);  // 1 / amount
// Nearest int, halves to the even neighbour; throws std::out_of_range beyond the int range or for NaN.
int ToInt(double obj);

float ClampAngle(float angle);     // remainder by 360, then above 180 shifted down: -180..180
float ClampAngle360(float angle);  // remainder by 360, negatives shifted up: 0..360
float ClampAngle(float angle, float min, float max);  // folded into [-360, 360], then clamped
float Fold360(float angle);  // whole turns taken off until it lies in [-360, 360]
// Clamps into a range that may cross 360 (300..420 is 300 degrees through 60).
float ClampAngle360(float angle, float min, float max);

// Whether two values of one enumeration share a set bit (read as unsigned 64-bit numbers).
// Values of different enumerations throw std::invalid_argument("Type Mismatch").
template <class Keys, class Flag>
bool Contains(Keys keys, Flag flag) {
  static_assert(std::is_enum_v<Keys> && std::is_enum_v<Flag>, "Contains tests enumeration values");
  if constexpr (!std::is_same_v<Keys, Flag>) {
    throw std::invalid_argument("Type Mismatch");
  } else {
    using U = std::underlying_type_t<Keys>;
    return (static_cast<std::uint64_t>(static_cast<U>(keys)) &
            static_cast<std::uint64_t>(static_cast<U>(flag))) != 0;
  }
}

float LinearLerp(float x0, float y0, float x1, float y1, float x);
float LinearLerp(engine::Vec2 from, engine::Vec2 to, float t);
float CubicLerp(float x0, float y0, float x1, float y1, float x);
float CubicLerp(engine::Vec2 from, engine::Vec2 to, float t);
float TangentLerp(float x0, float y0, float x1, float y1, float a, float b, float x);
float TangentLerp(engine::Vec2 from, engine::Vec2 to, float a, float b, float t);
float HermiteLerp(float x0, float y0, float x1, float y1, float outTangent, float inTangent, float x);

// Remembers the exponent of the last bias value, so a repeated bias skips the logarithm.
struct BiasLerpContext {
  float lastBias = -1.0f;
  float lastExponent = 0.0f;
};

// Schlick's bias: x^(ln(bias) x -1.4427) for x and bias inside 0..1; bias 0.5 is the identity.
float BiasRaw(float x, float bias);
float BiasWithContext(float x, float bias, BiasLerpContext& context);
// The bias curve made symmetric about 0: bends towards 0 for small bias, towards 1 for large.
float BiasedLerp(float x, float bias);
float BiasedLerp(float x, float bias, BiasLerpContext& context);

}  // namespace TarnwickUtils::QuenTools
