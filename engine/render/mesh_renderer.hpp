// Draws a named mesh at its object's transform, in one colour, optionally with a named material.
// The renderer draws it while it is enabled, its object is active and visible is set.
#pragma once

#include <string>

#include "engine/core/component.hpp"
#include "engine/math/color.hpp"

namespace engine {

struct MeshRendererDesc {
  std::string mesh{};  // id of a mesh the renderer knows ("cube", "bus"...)
  Color color = Color::White();
  std::string material{};  // empty: the renderer's default lit material
  bool visible = true;
};

class MeshRenderer : public Component {
 public:
  explicit MeshRenderer(MeshRendererDesc desc = {});

  const std::string& mesh() const { return desc_.mesh; }
  void SetMesh(std::string id) { desc_.mesh = std::move(id); }
  Color color() const { return desc_.color; }
  void SetColor(const Color& c) { desc_.color = c; }
  const std::string& material() const { return desc_.material; }
  void SetMaterial(std::string name) { desc_.material = std::move(name); }
  bool visible() const { return desc_.visible; }
  void SetVisible(bool v) { desc_.visible = v; }

  // Whether the renderer draws it this frame.
  bool ShouldDraw() const { return isActiveAndEnabled() && desc_.visible && !desc_.mesh.empty(); }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  MeshRendererDesc desc_;
};

}  // namespace engine
