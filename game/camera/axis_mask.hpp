// Axis names shared by the camera rig and the toolkit.
#pragma once

#include <cstdint>

namespace TarnwickUtils {

// Flags: which world axes a follow may move along.
enum class AxisMask : std::uint32_t { X = 1, Y = 2, Z = 4 };

constexpr AxisMask operator|(AxisMask a, AxisMask b) {
  return static_cast<AxisMask>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr bool HasFlag(AxisMask mask, AxisMask flag) {
  return (static_cast<std::uint32_t>(mask) & static_cast<std::uint32_t>(flag)) != 0;
}

enum class Axis { x = 0, y = 1, z = 2 };

}  // namespace TarnwickUtils
