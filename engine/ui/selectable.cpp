/*
 * Derives a control's state from its own switch, its activity, the canvas groups and the press
 * flag, and turns that state into a tint. The target graphic holds a link back to the control,
 * which SetTargetGraphic() keeps matched on both sides.
 */
#include "engine/ui/selectable.hpp"

#include "engine/core/game_object.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

void Selectable::OnCreate() {
  // A target chosen before creation is kept.
  if (!target_) SetTargetGraphic(GetComponent<Graphic>());
}

void Selectable::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  transform().MarkChanged();
}

// Without this, a control switched off during a press would come back looking pressed.
void Selectable::OnDisable() { pressed_ = false; }

void Selectable::SetTargetGraphic(Graphic* graphic) {
  // Clears the link only if it is still ours; another control may have claimed the graphic since.
  if (Graphic* old = target_.Get(); old && old->tintSource() == this) old->SetTintSource(nullptr);
  target_ = graphic;
  if (graphic) graphic->SetTintSource(this);
}

bool Selectable::GroupsAllow() const { return CanvasGroup::InteractableOf(gameObject()); }

bool Selectable::IsInteractable() const { return interactable_ && isActiveAndEnabled() && GroupsAllow(); }

SelectionState Selectable::StateGiven(bool groupsAllow) const {
  // Disabled is tested first, so it wins over a press still held.
  if (!(interactable_ && isActiveAndEnabled() && groupsAllow)) return SelectionState::Disabled;
  return pressed_ ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::TintGiven(bool groupsAllow) const {
  if (transition_ != Transition::ColorTint || !enabled()) return Color::White();
  Color c = colors_.normalColor;
  switch (StateGiven(groupsAllow)) {
    case SelectionState::Normal:
      break;
    case SelectionState::Pressed:
      c = colors_.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors_.disabledColor;
      break;
  }
  const float m = colors_.colorMultiplier;
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

}  // namespace engine
