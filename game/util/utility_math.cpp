/*
 * Gathers stateless helpers for colours, ranges, curves and number text. The list-returning curve
 * functions all go through Sample, which supplies evenly spaced t values to a lambda; the lambda
 * sets up any control points and calls the matching single-point formula. AbbreviateNumber reads
 * its thresholds and suffixes from the table behind abbrevations.
 */
#include "game/util/utility_math.hpp"

#include <cmath>
#include <cstdlib>

#include "game/util/float_text.hpp"

namespace Utility {

namespace {

using engine::Vec3;

// For smoothPoints = 4, pointAt receives 0, 0.25, 0.5, 0.75 and 1, giving five points.
std::vector<Vec3> Sample(int smoothPoints, const auto& pointAt) {
  std::vector<Vec3> points;
  if (smoothPoints < 0) return points;
  points.reserve(static_cast<std::size_t>(smoothPoints) + 1);
  for (int i = 0; i <= smoothPoints; ++i)
    points.push_back(pointAt(static_cast<float>(i) / static_cast<float>(smoothPoints)));
  return points;
}

}  // namespace

const std::map<int, std::string>& abbrevations() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid.
  static const std::map<int, std::string> table{{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
  return table;
}

engine::Color CombineColors(std::span<const engine::Color> aColors) {
  engine::Color sum{0, 0, 0, 0};
  for (const engine::Color& c : aColors) {
    sum.r += c.r;
    sum.g += c.g;
    sum.b += c.b;
    sum.a += c.a;
  }
  const float count = static_cast<float>(aColors.size());
  return {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
}

float Remap(float OldValue, engine::Vec2 OldRange, engine::Vec2 NewRange) {
  // OldRange needs two different ends, since their difference is the divisor. 5 from (0, 10) to
  // (100, 200) gives 150, and 15 gives 250.
  return ((OldValue - OldRange.x) * (NewRange.y - NewRange.x)) / (OldRange.y - OldRange.x) + NewRange.x;
}

engine::Color ConvertHDRColor(float HDRIntensity, engine::Color color) {
  // Intensity 0 leaves the colour unscaled, 2 multiplies it by 4 and -1 halves it.
  const float factor = std::pow(2.0f, HDRIntensity);
  return {color.r * factor, color.g * factor, color.b * factor, 1.0f};
}

// 270 becomes -90, while 180 stays 180.
float ConvertAngle(float angle) { return angle > 180.0f ? angle - 360.0f : angle; }

Vec3 CalculateLinearCurve(float t, Vec3 start, Vec3 end) { return start + (end - start) * t; }

Vec3 CalculateBazierCurve(float t, Vec3 start, Vec3 mid, Vec3 end) {
  const float u = 1.0f - t;
  // The weights sum to 1; at t = 0.5 they are 0.25, 0.5 and 0.25. The curve meets start and end,
  // while mid only pulls it.
  return (u * u) * start + (2.0f * u * t) * mid + (t * t) * end;
}

Vec3 CalculateCubicCurve(float t, Vec3 start, Vec3 mid1, Vec3 mid2, Vec3 end) {
  const float u = 1.0f - t;
  // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
  return (u * u * u) * start + (3.0f * u * u * t) * mid1 + (3.0f * u * t * t) * mid2 + (t * t * t) * end;
}

std::vector<Vec3> CalculateBeziarCurve(Vec3 StartPosition, const engine::Transform& EndPosition,
                                       int smoothPoints, float bazierCurveHeight) {
  return Sample(smoothPoints, [&](float t) {
    const Vec3 end = EndPosition.position();
    // The height belongs to the control point, not the curve's peak. With start y 0, end y 2 and
    // height 3 the control is at y 5, but the curve at t = 0.5 is at y 3.
    const Vec3 control{0.0f, end.y + bazierCurveHeight, (StartPosition.z + end.z) / 2.0f};
    return CalculateBazierCurve(t, StartPosition, control, end);
  });
}

std::vector<Vec3> CalculateCubicBeziarCurve(Vec3 StartPosition, const engine::Transform& EndPosition,
                                            int smoothPoints, float bazierCurveHeight) {
  return Sample(smoothPoints, [&](float t) {
    const Vec3 end = EndPosition.position();
    // The two controls share one height, one at the start's z and the other at the end's z.
    const Vec3 first{0.0f, end.y + bazierCurveHeight, StartPosition.z};
    const Vec3 second{0.0f, end.y + bazierCurveHeight, end.z};
    return CalculateCubicCurve(t, StartPosition, first, second, end);
  });
}

std::vector<Vec3> CalculateLinearCurve(Vec3 StartPosition, const engine::Transform& EndPosition,
                                       int smoothPoints) {
  return Sample(smoothPoints,
                [&](float t) { return CalculateLinearCurve(t, StartPosition, EndPosition.position()); });
}

std::vector<Vec3> CalculateLinearCurve(Vec3 StartPosition, Vec3 EndPosition, int smoothPoints) {
  return Sample(smoothPoints, [&](float t) { return CalculateLinearCurve(t, StartPosition, EndPosition); });
}

std::string AbbreviateNumber(float number) {
  const auto& table = abbrevations();
  // Goes from the largest key down so that the first match is the right one: 2500000 fails the
  // billion test and becomes "2.5M".
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    const float key = static_cast<float>(it->first);
    // The magnitude picks the key but the signed number is divided, which keeps the minus sign. No
    // rounding lifts a value to the next suffix: 999999 gives "999.999K".
    if (std::fabs(number) >= key) return holdline::ShortestText(number / key) + it->second;
  }
  return holdline::ShortestText(number);
}

}  // namespace Utility
