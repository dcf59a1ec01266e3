/*
 * Records where an object has been in a ring buffer of timed points. Each LateUpdate first drops
 * expired points, then adds the current position if the trail is emitting and has moved far
 * enough. head_ and count_ mark the live part of the ring, and breakNext_ carries a pause, a clear
 * or a re-enable over to the next recorded point. Width and colour are not stored but worked out
 * from a point's age when asked for.
 */
#include "engine/fx/trail_renderer.hpp"

#include <cassert>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/fx/fx_world.hpp"

namespace engine {

namespace {

float NonNegative(float value, const char* field, float fallback) {
  if (value >= 0.0f) return value;  // also rejects NaN
  log::Warning(std::string("TrailRenderer: ") + field + " " + std::to_string(value) + " is negative; using " +
               std::to_string(fallback));
  return fallback;
}

}  // namespace

TrailRenderer::TrailRenderer(const TrailSettings& settings) : settings_(settings) {
  const TrailSettings defaults;
  settings_.time = NonNegative(settings.time, "time", defaults.time);
  // With a distance of 0 the spacing test in LateUpdate does not hold a point back, so every
  // emitting frame records one.
  settings_.minVertexDistance = NonNegative(settings.minVertexDistance, "minVertexDistance", 0.0f);
  settings_.startWidth = NonNegative(settings.startWidth, "startWidth", defaults.startWidth);
  settings_.endWidth = NonNegative(settings.endWidth, "endWidth", defaults.endWidth);
  if (settings.maxPoints < 2) {
    log::Warning("TrailRenderer: maxPoints " + std::to_string(settings.maxPoints) + " is below 2; using " +
                 std::to_string(defaults.maxPoints));
    settings_.maxPoints = defaults.maxPoints;
  }
  emitting = settings_.emitting;
  // At least 2 slots by now, so the modulo steps on the ring do not divide by zero.
  ring_.resize(static_cast<std::size_t>(settings_.maxPoints));
}

void TrailRenderer::SetTime(float seconds) { settings_.time = NonNegative(seconds, "time", settings_.time); }

const TrailPoint& TrailRenderer::point(int index) const {
  assert(index >= 0 && static_cast<std::size_t>(index) < count_);
  // Wraps past the end of the storage: with 4 slots and head_ at 3, index 2 is slot (3 + 2) % 4 =
  // 1.
  return ring_[(head_ + static_cast<std::size_t>(index)) % ring_.size()];
}

float TrailRenderer::AgeFraction(const TrailPoint& p) const {
  // A zero lifetime counts as fully aged, which also avoids dividing by zero.
  if (settings_.time <= 0.0f) return 1.0f;
  // The times are subtracted as doubles and only the small difference becomes a float, so
  // precision holds late in a long game.
  return Clamp01(static_cast<float>((Time::time() - p.laid) / settings_.time));
}

float TrailRenderer::WidthAt(const TrailPoint& p) const {
  return Lerp(settings_.startWidth, settings_.endWidth, AgeFraction(p));
}

Color TrailRenderer::ColorAt(const TrailPoint& p) const {
  return Lerp(settings_.startColor, settings_.endColor, AgeFraction(p));
}

void TrailRenderer::Clear() {
  head_ = 0;
  count_ = 0;
  breakNext_ = true;
}

// A trail switched back on must not draw a streak from where the object was switched off.
void TrailRenderer::OnEnable() {
  breakNext_ = true;
  world_ = FxWorld::Current();
  if (world_) world_->Add(this);
}

void TrailRenderer::OnDisable() {
  if (world_) world_->Remove(this);
  world_ = nullptr;
}

void TrailRenderer::LateUpdate() {
  const double now = Time::time();
  // Runs before the emitting check, so a stopped trail goes on fading.
  Expire(now);
  if (!emitting || settings_.time <= 0.0f) {
    breakNext_ = true;
    return;
  }
  const Vec3 here = transform().position();
  if (!breakNext_ && count_ > 0) {
    const TrailPoint& newest = point(static_cast<int>(count_) - 1);
    // Measured from the last recorded point, not the last frame, so slow movement adds up until it
    // is far enough.
    if (Distance(newest.position, here) < settings_.minVertexDistance) return;
  }
  Record(here, now, breakNext_);
  breakNext_ = false;
}

void TrailRenderer::Expire(double now) {
  // Points are laid in time order, so the loop can stop at the first one still young enough.
  while (count_ > 0 && now - ring_[head_].laid >= settings_.time) {
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
}

void TrailRenderer::Record(const Vec3& position, double now, bool startsSegment) {
  if (count_ == ring_.size()) {  // full: the oldest point makes room
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  // The slot just past the newest point; the check above guarantees that it is free.
  ring_[(head_ + count_) % ring_.size()] = {position, now, startsSegment};
  ++count_;
}

}  // namespace engine
