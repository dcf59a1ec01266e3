// Four-way swipes of the primary pointer: on release, the movement since the pointer went down,
// measured in half-screens, raises one direction when it is longer than `distance`. The larger
// axis wins; a diagonal counts as horizontal.
#pragma once

#include "game/vehicle/pointer_input.hpp"

class SwipeInput : public PointerInput {
 public:
  engine::Event<> OnSwipeLeft;
  engine::Event<> OnSwipeRight;
  engine::Event<> OnSwipeUp;
  engine::Event<> OnSwipeDown;

  // distance: the shortest swipe, in half-screens. Half the screen size is taken now.
  explicit SwipeInput(float distance);

  engine::Vec3 currentPosition() const { return currentPosition_; }
  engine::Vec3 previousPosition() const { return previousPosition_; }
  // The last tested swipe: x and y in half-screens, z unscaled.
  engine::Vec3 deltaChange() const { return deltaChange_; }
  float distance() const { return distance_; }
  float halfScreenHeight() const { return halfScreenHeight_; }
  float halfScreenWidth() const { return halfScreenWidth_; }

 private:
  void OnDown(engine::Vec3 position);
  void OnUpdate(engine::Vec3 position);
  void OnUp(engine::Vec3 position);

  engine::Vec3 currentPosition_{0.0f};   // where the pointer went down
  engine::Vec3 previousPosition_{0.0f};  // where it was last seen
  engine::Vec3 deltaChange_{0.0f};
  float distance_;
  float halfScreenHeight_;
  float halfScreenWidth_;
};
