// Settings for a whole UI subtree: the object it is on and everything below it.
//   alpha           multiplies the drawn opacity (groups above multiply in)
//   interactable    false makes every button and slider below non-interactable
//   blocksRaycasts  false makes every graphic below transparent to the pointer
// A disabled group has no effect.
#pragma once

#include "engine/core/component.hpp"

namespace engine {

class GameObject;

struct CanvasGroupDesc {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
 public:
  explicit CanvasGroup(const CanvasGroupDesc& desc = {});

  float alpha() const { return desc_.alpha; }
  void SetAlpha(float alpha);  // kept within 0..1
  bool interactable() const { return desc_.interactable; }
  void SetInteractable(bool on);
  bool blocksRaycasts() const { return desc_.blocksRaycasts; }
  void SetBlocksRaycasts(bool on);

  // What the groups on an object and its ancestors add up to.
  static float AlphaOf(const GameObject& object);
  static bool InteractableOf(const GameObject& object);
  static bool BlocksRaycastsOf(const GameObject& object);


 private:
  CanvasGroupDesc desc_;
};

}  // namespace engine
