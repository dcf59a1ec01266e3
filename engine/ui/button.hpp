// A button: a tap - the pointer going down and coming up over it - raises onClick while it is
// interactable (see Selectable::IsInteractable). Its hit area is the graphics on its object and
// below it that take the pointer.
#pragma once

#include "engine/core/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine {

struct ButtonDesc {
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors{};
};

class Button : public Selectable {
 public:
  explicit Button(const ButtonDesc& desc = {});

  Event<> onClick;

  // Raises onClick when interactable, as a tap would; returns whether it did.
  bool Click();

  void OnPointerUp(Vec2 screen, bool inside) override;
};

}  // namespace engine
