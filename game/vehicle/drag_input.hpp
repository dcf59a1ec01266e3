// Whether the screen is held, and how far the pointer moved during the last frame as a share of
// half the screen (times the sensitivity; not clamped). The bus drives by Hold; steering
// behaviours read Horizontal.
#pragma once

#include "game/vehicle/pointer_input.hpp"

namespace Kestrova::CharacterController3 {

class DragInput : public PointerInput {
 public:
  explicit DragInput(float sensitivity);

  float Vertical() const { return vertical_; }
  float Horizontal() const { return horizontal_; }
  // True from the frame the pointer goes down until a polled release.
  bool Hold() const { return hold_; }
  // Lets go as a polled release would, for an owner that saw the pointer lift without polling.
  void Release() { OnUp(prevPosition_); }
  engine::Vec3 prevPosition() const { return prevPosition_; }
  float sensitivity() const { return sensitivity_; }

 private:
  void OnDown(engine::Vec3 position);
  void OnUpdate(engine::Vec3 position);
  void OnUp(engine::Vec3 position);

  float vertical_ = 0.0f;
  float horizontal_ = 0.0f;
  bool hold_ = false;
  engine::Vec3 prevPosition_{0.0f};
  float sensitivity_;
};

}  // namespace Kestrova::CharacterController3
