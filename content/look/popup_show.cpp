#include "content/look/popup_show.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"

namespace content::look {

namespace {

// Overshoots a little past 1 and settles: the classic pop.
float OutBack(float t) {
  constexpr float c = 1.70158f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

void PopupShow::OnEnable() {
  age_ = 0.0f;
  placed_ = false;
  transform().SetLocalScale(engine::Vec3{0.2f});
}

void PopupShow::Update() {
  engine::Transform& t = transform();
  if (!placed_) {
    base_ = t.localPosition();
    placed_ = true;
  }
  age_ += engine::Time::deltaTime();
  const float pop = OutBack(std::clamp(age_ / popTime, 0.0f, 1.0f));
  t.SetLocalScale(engine::Vec3{std::max(pop, 0.05f)});
  const float drift = std::clamp(age_ / std::max(seconds, 0.01f), 0.0f, 1.0f);
  t.SetLocalPosition(base_ + engine::Vec3{0.0f, rise * drift, 0.0f});
}

}  // namespace content::look
