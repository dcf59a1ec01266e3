// A collider's setting (centre, size, radius, trigger...): it reads as its value, and the only
// way to change it is to assign the whole value, which moves ColliderValues::Clock(). A physics
// step that skips colliders whose transforms did not change looks at their values again only
// when that clock moved. A vector's x, y and z read as floats and cannot be assigned one by one.
#pragma once

#include <cstdint>

#include "engine/math/math.hpp"

namespace engine {

class ColliderValues {
 public:
  // Bumped by every assignment to any collider's setting.
  static std::uint64_t Clock() { return clock_; }

 protected:
  static void Changed() { ++clock_; }

 private:
  inline static std::uint64_t clock_ = 0;
};

template <class T>
class ColliderValue : ColliderValues {
 public:
  ColliderValue(const T& value = T{}) : value_(value) {}  // NOLINT: reads and builds as a T
  ColliderValue(const ColliderValue&) = default;
  ColliderValue& operator=(const T& value) {
    value_ = value;
    Changed();
    return *this;
  }
  ColliderValue& operator=(const ColliderValue& other) { return *this = other.value_; }
  operator const T&() const { return value_; }  // NOLINT
  const T& value() const { return value_; }

 private:
  T value_;
};

template <>
class ColliderValue<Vec3> : ColliderValues {
 public:
  // One coordinate: reads as a float.
  class Coordinate {
   public:
    operator float() const { return value_; }  // NOLINT

   private:
    friend class ColliderValue<Vec3>;
    float value_ = 0.0f;
  };
  Coordinate x, y, z;

  ColliderValue(const Vec3& value = Vec3(0.0f)) { Set(value); }  // NOLINT
  ColliderValue(const ColliderValue&) = default;
  ColliderValue& operator=(const Vec3& value) {
    Set(value);
    Changed();
    return *this;
  }
  ColliderValue& operator=(const ColliderValue& other) { return *this = other.value(); }
  operator Vec3() const { return value(); }  // NOLINT
  Vec3 value() const { return {x.value_, y.value_, z.value_}; }
  friend bool operator==(const ColliderValue& a, const Vec3& b) { return a.value() == b; }

 private:
  void Set(const Vec3& v) {
    x.value_ = v.x;
    y.value_ = v.y;
    z.value_ = v.z;
  }
};

}  // namespace engine
