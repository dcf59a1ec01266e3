/*
 * Computes eased progress from closed-form curves and converts curves to and from their names.
 * Evaluate settles both ends and NaN first, then passes only the open interval to Curve, so a
 * formula that slightly misses 0 or 1 still starts and finishes exactly.
 */
#include "engine/tween/ease.hpp"

#include <array>
#include <cmath>

#include "engine/core/enum_names.hpp"

namespace engine {

namespace {

constexpr float kHalfPi = 1.57079632679489661923f;
constexpr float kPiF = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // about a tenth of overshoot
// The in-out form halves the height of each half, which would halve the overshoot as well. The
// larger constant, about 2.595, dips by 0.2 before halving and so restores a tenth.
constexpr float kBackInOut = kBack * 1.525f;

// Four parabolas of equal curvature, each touching 1 where it meets the next. Since d * d equals
// n, the first reaches 1 at t = 1/d. Later ones are shifted to their own centre and raised to
// their low point: t = 0.5 falls in the second, becomes about -0.045, and gives 0.0156 + 0.75 =
// 0.7656.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// Inside 0 < t < 1 only; the ends are pinned by Evaluate.
float Curve(Ease ease, float t) {
  // The Out curves are the In curves mirrored, 1 - In(u), so each pair must change together.
  const float u = 1.0f - t;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(kPiF * t));
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return 1.0f - u * u;
    case Ease::InOutQuad:
      // The factor makes both halves meet at 0.5: 2 * 0.25 here, and 4, 8 and 16 for the higher
      // powers. At t = 0.75 this gives 1 - 2 * 0.0625 = 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      return 1.0f - u * u * u;
    case Ease::InOutCubic:
      return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      return 1.0f - u * u * u * u;
    case Ease::InOutQuart:
      return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      return 1.0f - u * u * u * u * u;
    case Ease::InOutQuint:
      return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
    case Ease::InExpo:
      // Tends to 2^-10, about 0.001, as t nears 0, so it relies on Evaluate for an exact 0.
      return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::exp2(20.0f * t - 10.0f) : 1.0f - 0.5f * std::exp2(10.0f - 20.0f * t);
    case Ease::InCirc:
      return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0f - u * u);
    case Ease::InOutCirc:
      // Choosing the half by t keeps each root's argument from going negative: 4 * t * t stays
      // below 1 in the first, and 4 * u * u at most 1 in the second.
      return t < 0.5f ? 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t))
                      : 0.5f * (1.0f + std::sqrt(1.0f - 4.0f * u * u));
    case Ease::InBack:
      // Negative until t passes kBack / (kBack + 1), about 0.63.
      return t * t * ((kBack + 1.0f) * t - kBack);
    case Ease::OutBack:
      return 1.0f - u * u * ((kBack + 1.0f) * u - kBack);
    case Ease::InOutBack: {
      const float s = 2.0f * t, r = 2.0f * u;
      return t < 0.5f ? 0.5f * s * s * ((kBackInOut + 1.0f) * s - kBackInOut)
                      : 1.0f - 0.5f * r * r * ((kBackInOut + 1.0f) * r - kBackInOut);
    }
    case Ease::InElastic:
      // The offset 10.75 puts the sine at -1 when t reaches 1, so the negated product ends on 1.
      // One swing takes 0.3 of the progress.
      return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * (2.0f * kPiF / 3.0f));
    case Ease::OutElastic:
      return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * kPiF / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
      // At t = 0.5 the angle is -pi/2 and w is -1, so both branches give 0.5 and join without a
      // jump.
      const float w = std::sin((20.0f * t - 11.125f) * (2.0f * kPiF / 4.5f));
      return t < 0.5f ? -0.5f * std::exp2(20.0f * t - 10.0f) * w
                      : 0.5f * std::exp2(10.0f - 20.0f * t) * w + 1.0f;
    }
    case Ease::InBounce:
      return 1.0f - OutBounce(u);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      // Each half is stretched to 0..1 for OutBounce, then squeezed back to half height.
      return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t))
                      : 0.5f * (1.0f + OutBounce(2.0f * t - 1.0f));
  }
  // Reached only by a value that is no enumerator; it is treated as linear.
  return t;
}

// clang-format off
constexpr std::array<const char*, kEaseCount> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};
// clang-format on

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0.0f)) return 0.0f;  // NaN too
  if (t >= 1.0f) return 1.0f;
  return Curve(ease, t);
}

// kNames carries no keys, so its order has to follow the enumerators.
std::string_view EaseName(Ease ease) { return EnumName(ease, kNames, "Linear"); }

std::optional<Ease> EaseFromName(std::string_view name) { return EnumFromName<Ease>(name, kNames); }

}  // namespace engine
