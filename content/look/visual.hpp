// Small helpers the dressing code shares: a child object showing one mesh, and a soft shadow
// disc under something that stands on the ground.
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {
class MeshRenderer;
}

namespace content::look {

struct VisualDesc {
  std::string mesh;
  engine::Color color = engine::Color::White();
  engine::Vec3 position{0.0f};  // local to the parent
  engine::Vec3 euler{0.0f};     // local, degrees
  engine::Vec3 scale{1.0f};
  std::string material{};  // "Unlit" for flat colours that ignore the light
};

// A new child of parent named `name` carrying a MeshRenderer as described.
engine::MeshRenderer* AddVisual(engine::Transform& parent, const char* name, const VisualDesc& desc);

// A soft dark disc of this radius on the ground under parent's origin (parent local y = lift).
engine::MeshRenderer* AddShadow(engine::Transform& parent, float radius, float lift = 0.04f);

}  // namespace content::look
