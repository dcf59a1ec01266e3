/*
 * Starts one relative tween and keeps no handle to it, so nothing here stops or repeats it.
 */
#include "game/passengers/hurdle_animation.hpp"
#include "engine/core/engine.hpp"

#include "engine/tween/tweens.hpp"

void HurdleAnimation::Start() {
  if (!rotatingObject) {
    engine::log::Warning("HurdleAnimation " + name() + ": no rotatingObject; nothing turns");
    return;
  }
  engine::Tweens::Rotate(rotatingObject->transform(), taregt, rotatingSpeed).SetRelative();
}
