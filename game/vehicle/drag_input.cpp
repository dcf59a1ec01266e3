/*
 * Turns pointer events into a hold flag and movement shares. A press stores the starting position,
 * each update measures from the last position and then moves it on, and a release zeroes the
 * shares.
 */
#include "game/vehicle/drag_input.hpp"

namespace Kestrova::CharacterController3 {

namespace {
// Movement over half a screen side; a screen of no size measures nothing.
float Share(float moved, float side) { return side > 0.0f ? moved / (side * 0.5f) : 0.0f; }
}  // namespace

DragInput::DragInput(float sensitivity) : sensitivity_(sensitivity) {
  OnPointerDown.Add(this, &DragInput::OnDown);
  OnPointerUpdate.Add(this, &DragInput::OnUpdate);
  OnPointerUp.Add(this, &DragInput::OnUp);
}

void DragInput::OnDown(engine::Vec3 position) { prevPosition_ = position; }

void DragInput::OnUpdate(engine::Vec3 position) {
  hold_ = true;
  const engine::Vec2 screen = pointer_input::ScreenSize();
  vertical_ = Share((position.y - prevPosition_.y) * sensitivity_, screen.y);
  // With sensitivity 1 on a screen 1000 wide, a move of 50 to the right gives 50 / 500 = 0.1.
  horizontal_ = Share((position.x - prevPosition_.x) * sensitivity_, screen.x);
  prevPosition_ = position;
}

void DragInput::OnUp(engine::Vec3 /*position*/) {
  hold_ = false;
  vertical_ = 0.0f;
  horizontal_ = 0.0f;
}

}  // namespace Kestrova::CharacterController3
