/*
 * Provides the scalar arithmetic behind the toolkit: rounding, angle folding, linear and cubic
 * interpolation, and bias curves. The point forms unpack their vectors and call the scalar forms,
 * and the cubic curves share the H00 and H01 weights. The bias functions share BiasLimit and
 * Exponent; the only state is the context a caller passes in to keep the last exponent.
 */
#include "game/util/quen_tools_numbers.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace TarnwickUtils::QuenTools {

namespace {

// The two weights add up to 1 for any s: H00 falls from 1 to 0 while H01 rises from 0 to 1, both
// level at the ends.
float H00(float s) { return 2 * s * s * s - 3 * s * s + 1; }
float H01(float s) { return 3 * s * s - 2 * s * s * s; }

// Step 2 of the bias curve for a bias outside the cache: its limits, or the exponent to use.
bool BiasLimit(float x, float bias, float& result) {
  if (bias <= 0.0f) return result = 0.0f, true;
  if (bias >= 1.0f) return result = 1.0f, true;
  if (bias == 0.5f) return result = x, true;
  return false;
}

float Exponent(float bias) { return std::log(bias) * -1.4427f; }

}  // namespace

float FastLerp(float from, float to, float t) { return (to - from) * t + from; }
// Maps 5 from 0..10 to 150 in 100..200. a1 and a2 must differ, as their difference is the divisor.
float Remap(float s, float a1, float a2, float b1, float b2) { return (s - a1) * (b2 - b1) / (a2 - a1) + b1; }
float RateOf(float amount) { return 1.0f / amount; }

int ToInt(double obj) {
  const double rounded = std::nearbyint(obj);  // the default rounding: halves to even
  // Written as a negated range test because NaN fails both comparisons and so reaches the throw.
  if (!(rounded >= static_cast<double>(std::numeric_limits<int>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<int>::max())))
    throw std::out_of_range("Value was either too large or too small for an Int32.");
  return static_cast<int>(rounded);
}

float ClampAngle(float angle) {
  const float r = std::fmod(angle, 360.0f);
  return r > 180.0f ? r - 360.0f : r;
}

float ClampAngle360(float angle) {
  const float r = std::fmod(angle, 360.0f);
  // fmod keeps the sign of the angle, so -90 stays -90 and is shifted to 270.
  return r < 0.0f ? r + 360.0f : r;
}

float Fold360(float v) {
  while (v < -360.0f) v += 360.0f;
  while (v > 360.0f) v -= 360.0f;
  return v;
}

float ClampAngle(float angle, float min, float max) { return engine::Clamp(Fold360(angle), min, max); }

float ClampAngle360(float angle, float min, float max) {
  // The rest handles an angle below min in a range that crosses 360. For 300..420, m becomes 60:
  // 30 stays 30 and 100 is cut to 60, while 320 has already returned here.
  if (angle >= min || max <= 360.0f) return engine::Clamp(angle, min, max);
  float m = std::fmod(max, 360.0f);
  if (m < 0.0f) m += 360.0f;
  if (angle < 0.0f) return 0.0f;
  return std::min(m, angle);
}

float LinearLerp(float x0, float y0, float x1, float y1, float x) {
  return (y1 - y0) * (x - x0) / (x1 - x0) + y0;
}
float LinearLerp(engine::Vec2 from, engine::Vec2 to, float t) {
  return LinearLerp(from.x, from.y, to.x, to.y, t);
}

float CubicLerp(float x0, float y0, float x1, float y1, float x) {
  const float s = (x - x0) / (x1 - x0);
  return H01(s) * y1 + H00(s) * y0;
}
float CubicLerp(engine::Vec2 from, engine::Vec2 to, float t) {
  return CubicLerp(from.x, from.y, to.x, to.y, t);
}

float TangentLerp(float x0, float y0, float x1, float y1, float a, float b, float x) {
  const float s = (x - x0) / (x1 - x0);
  const float e = 3.0f * (y1 - y0);
  // a and b scale the start and end slopes in units of 3 * (y1 - y0); with both at 1/3 the curve
  // is a straight line.
  return e * b * (s * s * s - s * s) + e * a * (s * s * s - 2 * s * s + s) + H01(s) * y1 + H00(s) * y0;
}
float TangentLerp(engine::Vec2 from, engine::Vec2 to, float a, float b, float t) {
  return TangentLerp(from.x, from.y, to.x, to.y, a, b, t);
}

float HermiteLerp(float x0, float y0, float x1, float y1, float outTangent, float inTangent, float x) {
  const float s = (x - x0) / (x1 - x0);
  // Tangents are per unit of s, not of x: over a span of 10, a slope of 2 per x is passed as 20.
  return (s * s * s - s * s) * inTangent + (s * s * s - 2 * s * s + s) * outTangent + H01(s) * y1 +
         H00(s) * y0;
}

float BiasRaw(float x, float bias) {
  if (x <= 0.0f) return 0.0f;
  if (x >= 1.0f) return 1.0f;
  float limit = 0.0f;
  if (BiasLimit(x, bias, limit)) return limit;
  return std::pow(x, Exponent(bias));
}

float BiasWithContext(float x, float bias, BiasLerpContext& context) {
  if (x <= 0.0f) return 0.0f;
  if (x >= 1.0f) return 1.0f;
  if (bias == context.lastBias) return std::pow(x, context.lastExponent);
  float limit = 0.0f;
  if (BiasLimit(x, bias, limit)) return limit;
  // Stored only after the limits are ruled out, so the context keeps the last exponent that needed
  // a logarithm.
  context.lastBias = bias;
  context.lastExponent = Exponent(bias);
  return std::pow(x, context.lastExponent);
}

float BiasedLerp(float x, float bias) {
  const float a = std::fabs(x);
  // Large biases mirror the small-bias curve: x = 0.5 with bias 0.75 gives 1 - 0.25 = 0.75.
  const float r = bias <= 0.5f ? BiasRaw(a, bias) : 1.0f - BiasRaw(1.0f - a, 1.0f - bias);
  return x < 0.0f ? -r : r;
}

float BiasedLerp(float x, float bias, BiasLerpContext& context) {
  const float a = std::fabs(x);
  // Above 0.5 the context stores the mirrored bias, so 0.25 and 0.75 share one cached exponent.
  const float r = bias <= 0.5f ? BiasWithContext(a, bias, context)
                               : 1.0f - BiasWithContext(1.0f - a, 1.0f - bias, context);
  return x < 0.0f ? -r : r;
}

}  // namespace TarnwickUtils::QuenTools
