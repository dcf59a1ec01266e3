// A trail left behind a moving object (skid marks, streaks). Nothing here draws: the component
// records the recent world positions of its object while `emitting`, and a renderer reads them
// (oldest first) with the width and colour for each point's age.
//
// Points are recorded after the frame's movement (LateUpdate), at most one per
// minVertexDistance travelled, and expire `time` seconds of game time after they were laid.
// They expire whether or not the trail is emitting, so a stopped trail fades away. A pause in
// emitting breaks the trail: the first point after it starts a new segment, which a renderer
// must not join to the point before.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

class FxWorld;

struct TrailSettings {
  float time = 5.0f;               // seconds a point lives; 0 records nothing
  float minVertexDistance = 0.1f;  // travel between two recorded points
  float startWidth = 1.0f;         // width at the newest point
  float endWidth = 0.0f;           // width at a point about to expire
  Color startColor = Color::White();
  Color endColor = {1.0f, 1.0f, 1.0f, 0.0f};
  bool emitting = true;
  int maxPoints = 256;  // the oldest point goes first beyond this
};

struct TrailPoint {
  Vec3 position;
  double laid = 0.0;           // game time it was recorded
  bool startsSegment = false;  // not joined to the point before
};

class TrailRenderer : public Component {
 public:
  // Bad settings are logged and replaced by safe values.
  explicit TrailRenderer(const TrailSettings& settings = {});

  // Switched freely by game code; takes effect at the next recorded point.
  bool emitting = true;

  const TrailSettings& settings() const { return settings_; }
  void SetTime(float seconds);

  int pointCount() const { return static_cast<int>(count_); }
  // Oldest first; index must be below pointCount().
  const TrailPoint& point(int index) const;
  // Age of a point as a fraction of time: 0 newly laid, 1 about to expire.
  float AgeFraction(const TrailPoint& p) const;
  float WidthAt(const TrailPoint& p) const;
  Color ColorAt(const TrailPoint& p) const;
  // Forgets every point (a teleport, a respawn).
  void Clear();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Expire(double now);
  void Record(const Vec3& position, double now, bool startsSegment);

  TrailSettings settings_;
  std::vector<TrailPoint> ring_;  // fixed capacity, no allocation after construction
  std::size_t head_ = 0;          // index of the oldest point
  std::size_t count_ = 0;
  bool breakNext_ = true;  // the next recorded point starts a segment
  FxWorld* world_ = nullptr;
};

}  // namespace engine
