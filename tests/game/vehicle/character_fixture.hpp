// A character for the movement behaviours: a controller that runs one behaviour from its first
// frame, a rigid body, and the visible model (with the animator) as a child. Frames last one
// fixed step, so a frame is a step.
#pragma once

#include <memory>

#include "engine/anim/animator.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/vehicle/character_controller.hpp"
#include "tests/game/vehicle/input_fixture.hpp"

namespace holdline::testing {

class CharacterTest : public InputTest {
 protected:
  Kestrova::CharacterController3::CharacterController* controller = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::Animator* animator = nullptr;

  void SetUp() override { driver.SetFrameTime(0.02f); }

  // Builds the character at position (kinematic unless dynamic) and runs its first frame.
  void MakeCharacter(std::shared_ptr<Kestrova::CharacterController3::CharacterBehaviour> behaviour,
                     engine::Vec3 position = {0, 0, 0}, bool dynamic = false) {
    engine.BeginBuild();
    engine::GameObject* go = Make("Character");
    go->transform().SetPosition(position);
    body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = !dynamic;
    controller = go->AddComponent<Kestrova::CharacterController3::CharacterController>();
    controller->behaviours = {std::move(behaviour)};
    animator = Make("Model", &go->transform())->AddComponent<engine::Animator>();
    engine.EndBuild();
    driver.Step();
  }
  engine::Transform& character() { return controller->transform(); }
  float Value() const { return animator->GetFloat("Value"); }

  // Drags the held pointer by dx pixels in one frame (a frame is one step).
  void DragBy(float dx) {
    pointer_.x += dx;
    driver.PointerMove(pointer_);
    driver.Step();
  }
  void Press() {
    driver.PointerDown(pointer_);
    driver.Step();
  }

  engine::Vec2 pointer_{540, 960};
};

}  // namespace holdline::testing
