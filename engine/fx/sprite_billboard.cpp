/*
 * Validates a billboard's size and corner radius, and enters it in the running engine's list while
 * it is enabled.
 */
#include "engine/fx/sprite_billboard.hpp"

#include <cstdio>
#include <string>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {

namespace {

std::string SizeText(Vec2 size) {
  char text[64];
  std::snprintf(text, sizeof(text), "%g x %g", static_cast<double>(size.x), static_cast<double>(size.y));
  return text;
}

}  // namespace

SpriteBillboard::SpriteBillboard(SpriteBillboardSettings settings) : settings_(std::move(settings)) {
  const Vec2 size = settings_.size;
  // SetSize keeps the stored size when it rejects one, so 1 x 1 goes in first: a given 0 x 2 ends
  // as 1 x 1.
  settings_.size = Vec2(1.0f);
  SetSize(size);
  if (!(settings_.cornerRadius >= 0.0f)) settings_.cornerRadius = 0.0f;
}

void SpriteBillboard::SetSize(Vec2 size) {
  // The negated tests also reject NaN, which x <= 0 would let through.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) {
    log::Warning("SpriteBillboard: size " + SizeText(size) + " is not positive; keeping " +
                 SizeText(settings_.size));
    return;
  }
  settings_.size = size;
}

void SpriteBillboard::OnEnable() {
  list_ = SpriteBillboardList::Current();
  if (list_) list_->Add(this);
}

void SpriteBillboard::OnDisable() {
  // Null when no engine was running at OnEnable.
  if (list_) list_->Remove(this);
  list_ = nullptr;
}

SpriteBillboardList* SpriteBillboardList::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<SpriteBillboardList>() : nullptr;
}

}  // namespace engine
