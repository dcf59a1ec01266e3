/*
 * Turns the object each frame by deltaTime times Speed: at 90, a 0.5 s frame gives 45 degrees.
 * Other axis values do nothing.
 */
#include "game/util/object_rotator.hpp"
#include "engine/core/engine.hpp"

void ObjectRotator::Update() {
  engine::Vec3 axis;
  switch (_axis) {
    case Axis::X:
      axis = engine::vec3::right;
      break;
    case Axis::Y:
      axis = engine::vec3::up;
      break;
    case Axis::Z:
      axis = engine::vec3::forward;
      break;
    default:
      return;
  }
  transform().Rotate(axis * (engine::Time::deltaTime() * Speed));
}
