#include "content/look/popup_show.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace content::look {

using engine::Vec2;

namespace {

// Overshoots a little past 1 and settles: the classic pop.
float OutBack(float t) {
  constexpr float c = 1.70158f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

// The shows on screen now, in the order they came up.
std::vector<PopupShow*>& Showing() {
  static std::vector<PopupShow*> showing;
  return showing;
}

}  // namespace

void PopupShow::OnEnable() {
  age_ = 0.0f;
  placed_ = false;
  replaced_ = false;
  transform().SetLocalScale(engine::Vec3{0.2f});
  Showing().push_back(this);
}

void PopupShow::OnDisable() { std::erase(Showing(), this); }

void PopupShow::Update() {
  engine::Transform& t = transform();
  if (!placed_) {
    base_ = t.localPosition();
    placed_ = true;
    // Take the place of the older ones showing close by, under the same parent.
    for (PopupShow* other : Showing())
      if (other != this && other->placed_ && !other->replaced_ && other->transform().parent() == t.parent() &&
          glm::distance(Vec2(other->base_), Vec2(base_)) < crowd) {
        other->replaced_ = true;
        other->replacedAt_ = other->age_;
      }
  }
  age_ += engine::Time::deltaTime();
  float pop = OutBack(std::clamp(age_ / popTime, 0.0f, 1.0f));
  if (replaced_) pop *= 1.0f - std::clamp((age_ - replacedAt_) / std::max(fadeTime, 0.01f), 0.0f, 1.0f);
  t.SetLocalScale(engine::Vec3{std::max(pop, replaced_ ? 0.0f : 0.05f)});
  const float drift = std::clamp(age_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
  t.SetLocalPosition(base_ + engine::Vec3{0.0f, rise * drift, 0.0f});
}

}  // namespace content::look
