/*
 * Draws the pose afresh on every entry and remembers nothing, so the same pose can come up twice
 * running.
 */
#include "game/passengers/random_sitting.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"

namespace {
constexpr int kSittingPoses = 3;
}

void RandomSitting::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& /*state*/) {
  engine::log::Info("NewState");
  animator.SetInteger("index", engine::Random::Global().Range(0, kSittingPoses));
}
