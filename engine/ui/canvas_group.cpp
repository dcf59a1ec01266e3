/*
 * Stores a group's settings and works out what all groups from an object up to its root add up to.
 * The three queries share one upward climb and differ only in how they combine values and when
 * they stop early.
 */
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

// NaN and infinities become 1, so a stored alpha is always finite and the setter's equality test
// works.
float ClampAlpha(float alpha) {
  return std::isfinite(alpha) ? std::fmin(std::fmax(alpha, 0.0f), 1.0f) : 1.0f;
}
}  // namespace

CanvasGroup::CanvasGroup(const CanvasGroupDesc& desc) : desc_(desc) { desc_.alpha = ClampAlpha(desc.alpha); }

// Changes mark the object, for the event system's walks (see RectTransform's setters).
void CanvasGroup::SetAlpha(float alpha) {
  const float a = ClampAlpha(alpha);
  if (a == desc_.alpha) return;
  desc_.alpha = a;
  transform().MarkChanged();
}

void CanvasGroup::SetInteractable(bool on) {
  if (on == desc_.interactable) return;
  desc_.interactable = on;
  transform().MarkChanged();
}

void CanvasGroup::SetBlocksRaycasts(bool on) {
  if (on == desc_.blocksRaycasts) return;
  desc_.blocksRaycasts = on;
  transform().MarkChanged();
}


float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Two groups at 0.5 give 0.25; at zero the climb ends, as further factors cannot raise it.
    a *= g.alpha();
    return a > 0.0f;
  });
  return a;
}

bool CanvasGroup::InteractableOf(const GameObject& object) {
  bool ok = true;
  // The assignment is also the return value: the first false is kept and ends the climb. With no
  // enabled group the answer stays true.
  ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.interactable(); });
  return ok;
}

bool CanvasGroup::BlocksRaycastsOf(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { return ok = g.blocksRaycasts(); });
  return ok;
}

}  // namespace engine
