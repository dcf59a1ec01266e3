// Small helpers the dressing code shares: a child object showing one mesh, and a soft blob shadow
// under something that stands on the ground or on a raised deck.
#pragma once

#include <string>

#include "engine/core/engine.hpp"
#include "engine/math/color.hpp"
#include "engine/math/math.hpp"

namespace engine {
class BlobShadow;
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

// A soft blob shadow of this radius on whatever lies under `at` (local to parent): a raised deck
// of the track, else the ground. The opacity is at its centre.
engine::BlobShadow* AddShadow(engine::Transform& parent, float radius, engine::Vec3 at = engine::Vec3{0.0f},
                              float opacity = -1.0f);

// Soft shadows under a car of this size (width, height, length): two blobs along its length.
void AddCarShadow(engine::Transform& car, const engine::Vec3& size);

}  // namespace content::look
