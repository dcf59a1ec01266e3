/*
 * Turns the engine's polled pointer state into events and reports the screen size.
 */
#include "game/vehicle/pointer_input.hpp"

#include "engine/input/input.hpp"

void PointerInput::Calculate() {
  const engine::Input* input = engine::Input::Current();
  if (!input) return;
  const engine::Vec3 position(input->PointerPosition(), 0.0f);
  // Down is raised before update, so a handler's start point is set when the same frame's update
  // arrives.
  if (input->PointerDown()) OnPointerDown.Raise(position);
  if (input->PointerHeld()) OnPointerUpdate.Raise(position);
  if (input->PointerUp()) OnPointerUp.Raise(position);
}

namespace pointer_input {
engine::Vec2 ScreenSize() {
  const engine::Input* input = engine::Input::Current();
  return input ? input->ScreenSize() : engine::Vec2(0.0f);
}
}  // namespace pointer_input
