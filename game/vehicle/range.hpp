// Intervals and axis-aligned boundaries used to limit movement.
#pragma once

namespace Kestrova {

class Range {
 public:
  float min;
  float max;
  Range(float min, float max) : min(min), max(max) {}
  virtual ~Range() = default;
  // min <= value <= max
  virtual bool Validate(float value) const { return min <= value && value <= max; }
  // Uniform in [min, max], both ends included.
  virtual float RandomValue() const;
  virtual float Clamp(float value) const { return value < min ? min : (value > max ? max : value); }
};

// An interval given as distances below (min) and above (max) a centre value (from).
class RangeBy : public Range {
 public:
  float from;
  RangeBy(float from, float min, float max) : Range(min, max), from(from) {}
  bool Validate(float value) const override { return Lower() <= value && value <= Upper(); }
  float RandomValue() const override;
  float Clamp(float value) const override {
    return value < Lower() ? Lower() : (value > Upper() ? Upper() : value);
  }

 private:
  float Lower() const { return from - min; }
  float Upper() const { return from + max; }
};

namespace detail {
inline bool Within(float v, float centre, float half) { return centre - half <= v && v <= centre + half; }
inline void ClampInto(float& v, float centre, float half) {
  if (v < centre - half) v = centre - half;
  else if (v > centre + half) v = centre + half;
}
}  // namespace detail

class RectangleBoundary {
 public:
  float width, height, centerX, centerY;
  RectangleBoundary(float centerX, float centerY, float width, float height)
      : width(width), height(height), centerX(centerX), centerY(centerY) {}
  bool Validate(float x, float y) const {
    return detail::Within(x, centerX, width / 2) && detail::Within(y, centerY, height / 2);
  }
  void Clamp(float& x, float& y) const {
    detail::ClampInto(x, centerX, width / 2);
    detail::ClampInto(y, centerY, height / 2);
  }
};

class CubicBoundary {
 public:
  float width, height, length, centerX, centerY, centerZ;
  CubicBoundary(float centerX, float centerY, float centerZ, float width, float height, float length)
      : width(width), height(height), length(length), centerX(centerX), centerY(centerY), centerZ(centerZ) {}
  bool Validate(float x, float y, float z) const {
    return detail::Within(x, centerX, width / 2) && detail::Within(y, centerY, height / 2) &&
           detail::Within(z, centerZ, length / 2);
  }
  void Clamp(float& x, float& y, float& z) const {
    detail::ClampInto(x, centerX, width / 2);
    detail::ClampInto(y, centerY, height / 2);
    detail::ClampInto(z, centerZ, length / 2);
  }
};

// Each axis on its own: the region is the cube of half-size radius, not a ball.
class SphereBoundary {
 public:
  float radius, centerX, centerY, centerZ;
  SphereBoundary(float centerX, float centerY, float centerZ, float radius)
      : radius(radius), centerX(centerX), centerY(centerY), centerZ(centerZ) {}
  bool Validate(float x, float y, float z) const {
    return detail::Within(x, centerX, radius) && detail::Within(y, centerY, radius) &&
           detail::Within(z, centerZ, radius);
  }
  void Clamp(float& x, float& y, float& z) const {
    detail::ClampInto(x, centerX, radius);
    detail::ClampInto(y, centerY, radius);
    detail::ClampInto(z, centerZ, radius);
  }
};

// Each axis on its own: the region is the square of half-size radius. It has no Validate.
class CircleBoundary {
 public:
  float radius, centerX, centerY;
  CircleBoundary(float centerX, float centerY, float radius) : radius(radius), centerX(centerX), centerY(centerY) {}
  void Clamp(float& x, float& y) const {
    detail::ClampInto(x, centerX, radius);
    detail::ClampInto(y, centerY, radius);
  }
};

}  // namespace Kestrova
