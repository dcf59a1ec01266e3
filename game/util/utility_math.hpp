// The numeric operations of the utility toolbox: colour averaging and HDR scaling, range
// remapping, angle folding, Bezier and straight-line sampling, and compact number text
// ("1.5K"). Utility is a namespace so that its transform operations can live in a file of their own.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "engine/core/transform.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace Utility {

// 1000 -> "K", 1000000 -> "M", 1000000000 -> "B", by key ascending.
const std::map<int, std::string>& abbrevations();

// Channel-wise mean of all four channels; an empty list gives not-a-number channels.
engine::Color CombineColors(std::span<const engine::Color> aColors);
// Maps OldValue from OldRange (x low, y high) to NewRange, unclamped.
float Remap(float OldValue, engine::Vec2 OldRange, engine::Vec2 NewRange);
// Scales r, g and b by 2^HDRIntensity; alpha is always 1.
engine::Color ConvertHDRColor(float HDRIntensity, engine::Color color);
// angle - 360 above 180, else angle; nothing else is folded.
float ConvertAngle(float angle);

engine::Vec3 CalculateLinearCurve(float t, engine::Vec3 start, engine::Vec3 end);  // t not clamped
engine::Vec3 CalculateBazierCurve(float t, engine::Vec3 start, engine::Vec3 mid, engine::Vec3 end);
engine::Vec3 CalculateCubicCurve(float t, engine::Vec3 start, engine::Vec3 mid1, engine::Vec3 mid2,
                                 engine::Vec3 end);

// Point lists: smoothPoints + 1 points at t = i / smoothPoints, both ends included (empty for a
// negative count). The end transform is read afresh for every point. The Bezier control points
// sit at world x 0, bazierCurveHeight above the end point.
std::vector<engine::Vec3> CalculateBeziarCurve(engine::Vec3 StartPosition,
                                               const engine::Transform& EndPosition, int smoothPoints,
                                               float bazierCurveHeight);
std::vector<engine::Vec3> CalculateCubicBeziarCurve(engine::Vec3 StartPosition,
                                                    const engine::Transform& EndPosition, int smoothPoints,
                                                    float bazierCurveHeight);
std::vector<engine::Vec3> CalculateLinearCurve(engine::Vec3 StartPosition,
                                               const engine::Transform& EndPosition, int smoothPoints);
std::vector<engine::Vec3> CalculateLinearCurve(engine::Vec3 StartPosition, engine::Vec3 EndPosition,
                                               int smoothPoints);

// number over the largest key it reaches in magnitude, with that key's suffix: 1500 -> "1.5K",
// -2500 -> "-2.5K", 999 -> "999". Numbers are written in their shortest exact text.
std::string AbbreviateNumber(float number);

}  // namespace Utility
