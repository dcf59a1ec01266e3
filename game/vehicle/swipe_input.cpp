/*
 * Follows a pointer press from down to release and raises at most one swipe event for it. The
 * constructor binds the three handlers, which share the start and latest positions; the direction
 * is decided in OnUp().
 */
#include "game/vehicle/swipe_input.hpp"

#include <cmath>

namespace {
// The engine's vector equality: the difference's squared length below 1e-10.
bool IsZero(const engine::Vec3& v) { return engine::SqrMagnitude(v) < 1e-10f; }
}  // namespace

SwipeInput::SwipeInput(float distance)
    : distance_(distance),
      halfScreenHeight_(pointer_input::ScreenSize().y * 0.5f),
      halfScreenWidth_(pointer_input::ScreenSize().x * 0.5f) {
  OnPointerDown.Add(this, &SwipeInput::OnDown);
  OnPointerUpdate.Add(this, &SwipeInput::OnUpdate);
  OnPointerUp.Add(this, &SwipeInput::OnUp);
}

void SwipeInput::OnDown(engine::Vec3 position) {
  currentPosition_ = position;
  previousPosition_ = position;
}

void SwipeInput::OnUpdate(engine::Vec3 position) { previousPosition_ = position; }

void SwipeInput::OnUp(engine::Vec3 position) {
  previousPosition_ = position;
  // A start or end at the screen's bottom left corner counts as no position, and the swipe is
  // dropped.
  if (IsZero(currentPosition_) || IsZero(previousPosition_)) return;
  // A reader made without a screen cannot measure swipes.
  if (halfScreenWidth_ <= 0.0f || halfScreenHeight_ <= 0.0f) return;
  // On a screen 1080 pixels wide, a move of 270 pixels becomes 270 / 540 = 0.5 in x.
  engine::Vec3 d = previousPosition_ - currentPosition_;
  d.x /= halfScreenWidth_;
  d.y /= halfScreenHeight_;
  deltaChange_ = d;
  if (engine::Magnitude(d) <= distance_) return;
  if (std::abs(d.y) > std::abs(d.x)) {
    if (d.y > 0.0f)
      OnSwipeUp.Raise();
    else
      OnSwipeDown.Raise();
  } else {
    if (d.x > 0.0f)
      OnSwipeRight.Raise();
    else
      OnSwipeLeft.Raise();
  }
}
