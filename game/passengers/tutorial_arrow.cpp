/*
 * Starts a single tween per arrow; its completion callback holds a Ref and tests it, so an arrow
 * destroyed while shrinking is not touched again.
 */
#include "game/passengers/tutorial_arrow.hpp"
#include "engine/core/engine.hpp"

#include "engine/physics/collider.hpp"
#include "engine/tween/tweens.hpp"

namespace {
constexpr float kShrinkTime = 1.0f;
}

void TutorialArrow::OnTriggerEnter(engine::Collider& other) {
  if (shrinking_ || !other.CompareTag("Player")) return;
  shrinking_ = true;
  engine::Ref<TutorialArrow> self = this;
  engine::Tweens::Scale(transform(), engine::Vec3{0.0f}, kShrinkTime).OnComplete([self] {
    if (self) engine::Destroy(self.Get());
  });
}
