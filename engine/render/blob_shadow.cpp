/*
 * Works out where a shadow disc lies and how strong it is from the object's height above the
 * ground. Enabled shadows register in the current engine's list, and Place computes each result
 * afresh without changing the component.
 */
#include "engine/render/blob_shadow.hpp"

#include <algorithm>

#include "engine/core/game_object.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

BlobShadow::BlobShadow(const BlobShadowDesc& desc) : desc_(desc) {
  SetRadius(desc.radius);
  SetOpacity(desc.opacity);
  desc_.maxDistance = std::max(desc_.maxDistance, 0.0f);
}

void BlobShadow::SetRadius(float radius) { desc_.radius = std::max(radius, 0.0f); }
void BlobShadow::SetOpacity(float opacity) { desc_.opacity = Clamp01(opacity); }

bool BlobShadow::Place(Placement& out) const {
  if (desc_.radius <= 0.0f || desc_.opacity <= 0.0f || desc_.maxDistance <= 0.0f) return false;
  const Vec3 from = transform().position();
  RaycastHit hit;
  float height = from.y - desc_.groundHeight;
  out.position = {from.x, desc_.groundHeight, from.z};
  out.normal = vec3::up;
  if (Physics::Raycast(from, vec3::down, desc_.maxDistance, hit, desc_.groundLayers, false)) {
    height = hit.distance;
    out.position = hit.point;
    out.normal = hit.normal;
  }
  // A negative height can come only from the fallback plane, when the object is below
  // groundHeight.
  if (height < 0.0f || height > desc_.maxDistance) return false;
  // With maxDistance 12 and height 6 closeness is 0.5, so a radius of 0.6 becomes 0.48 and an
  // opacity of 0.45 becomes 0.225.
  const float closeness = 1.0f - height / desc_.maxDistance;
  out.position += out.normal * desc_.lift;
  out.radius = desc_.radius * (0.6f + 0.4f * closeness);
  out.opacity = desc_.opacity * closeness;
  return out.opacity > 0.0f;
}

void BlobShadow::OnEnable() { BlobShadowList::Current()->Add(this); }
void BlobShadow::OnDisable() { BlobShadowList::Current()->Remove(this); }

BlobShadowList* BlobShadowList::Current() {
  Engine* engine = Engine::Current();
  return engine ? &engine->System<BlobShadowList>() : nullptr;
}

}  // namespace engine
