/*
 * Raises onClick when a pointer is released inside the button or Click is called, but only while
 * it is interactable.
 */
#include "engine/ui/button.hpp"

namespace engine {

Button::Button(const ButtonDesc& desc) : Selectable(desc.interactable) {
  SetTransition(desc.transition);
  SetColors(desc.colors);
}

bool Button::Click() {
  if (!IsInteractable()) return false;
  onClick.Raise();
  return true;
}

void Button::OnPointerUp(Vec2 /*screen*/, bool inside) {
  if (inside) Click();
}

}  // namespace engine
