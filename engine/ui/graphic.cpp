#include "engine/ui/graphic.hpp"

#include <typeinfo>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

void Graphic::OnCreate() {
  if (!rectTransform())
    log::Warning("UI graphic on '" + gameObject().name() +
                 "' has no RectTransform; it is neither drawn nor hit");
}

// What the pointer walks read marks the object when it changes (see RectTransform's setters);
// the colour is only drawn, and the draw walk keeps nothing between frames.
void Graphic::SetRaycastTarget(bool on) {
  if (on == raycastTarget_) return;
  raycastTarget_ = on;
  transform().MarkChanged();
}

void Graphic::SetBlocksPointer(bool on) {
  if (on == blocksPointer_) return;
  blocksPointer_ = on;
  transform().MarkChanged();
}


void Graphic::SetTintSource(Selectable* source) { tintSource_ = source; }

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Color Graphic::DrawColor() const {
  Color c = color_;
  if (const Selectable* s = tintSource_.Get()) {
    const Color t = s->TintColor();
    c = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
  }
  c.a *= CanvasGroup::AlphaOf(gameObject());
  return c;
}

bool Graphic::IsDrawn() const { return isActiveAndEnabled() && rectTransform() && DrawColor().a > 0.0f; }

}  // namespace engine
