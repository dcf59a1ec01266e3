// The base of everything a UI draws (Image, Text): a colour, whether it takes the pointer, and
// what the renderer needs to know about its state. A graphic needs a RectTransform on its object;
// it draws over its parent and under later siblings.
//
//   raycastTarget  the pointer hits it: taps on it go to the button or slider it belongs to (on
//                  its object or above), and it hides whatever lies under it from the pointer
//   blocksPointer  a hit on it counts as "pointer over UI" even when no interactable control
//                  owns it (see EventSystem::IsPointerOverUI)
#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/math/color.hpp"

namespace engine {

class RectTransform;
class Selectable;

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void SetColor(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool on);
  bool blocksPointer() const { return blocksPointer_; }
  void SetBlocksPointer(bool on);

  RectTransform* rectTransform() const;
  // The colour to draw with: colour times the owning control's tint, alpha times the groups' alpha.
  Color DrawColor() const;
  // Drawn this frame: enabled, active, with a rectangle, not fully transparent.
  bool IsDrawn() const;

  // The control whose state tints this graphic (set by the control).
  void SetTintSource(Selectable* source);
  Selectable* tintSource() const { return tintSource_.Get(); }

  void OnCreate() override;

 protected:
  Graphic(const Color& color, bool raycastTarget, bool blocksPointer)
      : color_(color), raycastTarget_(raycastTarget), blocksPointer_(blocksPointer) {}

 private:
  Color color_;
  bool raycastTarget_;
  bool blocksPointer_;
  Ref<Selectable> tintSource_;
};

}  // namespace engine
