// The base of UI controls the pointer can work (Button, Slider): whether it is interactable and
// how its state tints its target graphic. The event system sends it the pointer.
#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {

class Graphic;

enum class SelectionState : std::uint8_t { Normal, Pressed, Disabled };
enum class Transition : std::uint8_t { None, ColorTint };

struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor = Color::FromBytes(200, 200, 200);
  Color disabledColor = Color::FromBytes(200, 200, 200, 128);
  float colorMultiplier = 1.0f;
};

class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);
  // Interactable, enabled, active, and every canvas group above lets it interact.
  bool IsInteractable() const;

  Transition transition() const { return transition_; }
  void SetTransition(Transition t) { transition_ = t; }
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& c) { colors_ = c; }
  // The graphic tinted by its state: the Graphic on its own object unless set.
  Graphic* targetGraphic() const { return target_.Get(); }
  void SetTargetGraphic(Graphic* graphic);

  SelectionState state() const { return StateGiven(GroupsAllow()); }
  // The state when the canvas groups above do (true) or do not let it interact; for walks that
  // already know.
  SelectionState StateGiven(bool groupsAllow) const;
  // What the target graphic's colour is multiplied by: white unless the transition tints and the
  // control is enabled.
  Color TintColor() const { return TintGiven(GroupsAllow()); }
  Color TintGiven(bool groupsAllow) const;
  bool pressed() const { return pressed_; }

  // From the event system. Down and up come in pairs; drag comes in between when the pointer moves.
  virtual void OnPointerDown(Vec2 /*screen*/) {}
  virtual void OnDrag(Vec2 /*screen*/) {}
  // inside: released over this control.
  virtual void OnPointerUp(Vec2 /*screen*/, bool /*inside*/) {}
  void SetPressed(bool on) { pressed_ = on; }

  void OnCreate() override;
  void OnDisable() override;

 protected:
  explicit Selectable(bool interactable) : interactable_(interactable) {}

 private:
  bool GroupsAllow() const;

  bool interactable_;
  bool pressed_ = false;
  Transition transition_ = Transition::ColorTint;
  ColorBlock colors_;
  Ref<Graphic> target_;
};

}  // namespace engine
