// Animation curves: a value over time through keys joined by cubic Hermite segments.
//
// Each key has a time, a value and the slopes arriving at it (inTangent) and leaving it
// (outTangent). Before the first key the curve holds the first value, after the last key the
// last value. An infinite tangent makes a step: the segment holds its start value.
//
//   auto hop = AnimationCurve({{0, 0, 0, 4}, {0.5f, 1, 0, 0}, {1, 0, -4, 0}});
//   float y = hop.Evaluate(0.25f);
#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys in any order; they are sorted by time, and of keys with the same time the last is kept.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // From (t0, v0) to (t1, v1), flat at both ends (smoothstep-like).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // The value v from t0 to t1 (and everywhere else).
  static AnimationCurve Constant(float t0, float t1, float v);

  // The curve's value at time t; 0 for a curve without keys.
  float Evaluate(float t) const;

  // Inserts a key in time order and returns its index; a key at an existing time replaces it.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  void RemoveKey(int index);  // ignores an index out of range
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  const Keyframe& operator[](int index) const { return keys_[static_cast<std::size_t>(index)]; }

 private:
  std::vector<Keyframe> keys_;  // sorted by time, times distinct
};

}  // namespace engine
