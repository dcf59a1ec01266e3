// Attached to the seated state of the passenger's animator: each time the state is entered it
// picks one of three sitting poses through the integer parameter "index".
#pragma once

#include "engine/anim/animator_controller.hpp"

class RandomSitting : public engine::AnimatorStateHook {
 public:
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state) override;
};
