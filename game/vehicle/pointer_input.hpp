// The base of the pointer readers: each frame its owner calls Calculate(), which polls the
// engine's primary pointer and raises down, update and up with the screen position (pixels from
// the bottom left, z 0). The frame the pointer goes down raises both down and update. Several
// readers may poll the same pointer in one frame; none owns it.
#pragma once

#include "engine/core/event.hpp"
#include "engine/math/math.hpp"

class PointerInput {
 public:
  engine::Event<engine::Vec3> OnPointerDown;
  engine::Event<engine::Vec3> OnPointerUpdate;
  engine::Event<engine::Vec3> OnPointerUp;

  PointerInput() = default;
  // Subclasses' handlers are bound to the reader itself: a copy would call the original's.
  PointerInput(const PointerInput&) = delete;
  PointerInput& operator=(const PointerInput&) = delete;
  virtual ~PointerInput() = default;

  // Polls the pointer once; does nothing while no engine runs.
  virtual void Calculate();
};

namespace pointer_input {
// The screen size of the running engine, or zero when none runs.
engine::Vec2 ScreenSize();
}  // namespace pointer_input
