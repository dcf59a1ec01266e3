// RGBA colours, floats 0..1.
#pragma once

#include <cstdint>

namespace engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // From 0..255 channels, the way colour pickers show them.
  static constexpr Color FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

// Channel-wise interpolation, factor clamped to 0..1.
Color Lerp(const Color& a, const Color& b, float t);

// Hue, saturation and value in 0..1; hue wraps.
Color HSVToRGB(float h, float s, float v);
void RGBToHSV(const Color& c, float& h, float& s, float& v);

}  // namespace engine
