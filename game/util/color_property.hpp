// Tints one renderer with a colour of its own without touching the shared material: the tint is
// a per-renderer override. Opaque black stands for "not chosen yet" and is replaced, once, by the
// material's colour.
//
// The engine's mesh renderer has one material and one colour; the colour it was given by the scene
// is taken as the material's main colour (remembered before the first override), and the override
// is written as the renderer's colour.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"
#include "engine/render/mesh_renderer.hpp"

class ColorProperty : public engine::Component {
 public:
  std::string baseColorId = "_Color";           // the shader colour property overridden
  engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};  // the tint
  engine::Ref<engine::MeshRenderer> renderer;   // found on this object when unset
  int materialIndex = 0;                        // the material that gives the starting colour

  // Sets the tint and applies it.
  void ChangeColor(const engine::Color& newColor);
  // Applies the override; see the header comment.
  void SetProperty();

  void OnCreate() override;

 private:
  void Remember(engine::MeshRenderer& target);
  engine::Color MaterialColor() const;

  engine::Ref<engine::MeshRenderer> remembered_;  // the renderer whose material colour is known
  engine::Color materialColor_;
  bool reportedMissing_ = false;
};
