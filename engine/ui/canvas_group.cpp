#include "engine/ui/canvas_group.hpp"

#include <cmath>
#include <vector>

#include "engine/core/game_object.hpp"

namespace engine {

namespace {
// Calls fn for every enabled group on the object and its ancestors; stops when fn returns false.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  for (const Transform* t = &object.transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (const auto* g = ComponentCast<const CanvasGroup>(c.get()); g && g->enabled() && g->IsAlive())
        if (!fn(*g)) return;
}
}  // namespace

CanvasGroup::CanvasGroup(const CanvasGroupDesc& desc) : desc_(desc) { SetAlpha(desc.alpha); }

void CanvasGroup::SetAlpha(float alpha) {
  desc_.alpha = std::isfinite(alpha) ? std::fmin(std::fmax(alpha, 0.0f), 1.0f) : 1.0f;
}

float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    a *= g.alpha();
    return a > 0.0f;
  });
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable(); });
  return ok;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
  return ok;
}

}  // namespace engine
