/*
 * Builds the child objects that carry a mesh or a blob shadow, each placed in its parent's local
 * space. A car's shadow is made of two ordinary shadows, so all shadows share the same cast
 * height, reach and ground layer.
 */
#include "content/look/visual.hpp"

#include <algorithm>

#include "content/look/mesh_ids.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content::look {

using namespace engine;

MeshRenderer* AddVisual(Transform& parent, const char* name, const VisualDesc& desc) {
  GameObject* o = GameObject::Create(name, &parent);
  Transform& t = o->transform();
  t.SetLocalPosition(desc.position);
  // Rotation and scale are set only where they differ from the defaults.
  if (desc.euler != Vec3{0.0f}) t.SetLocalRotation(Euler(desc.euler));
  if (desc.scale != Vec3{1.0f}) t.SetLocalScale(desc.scale);
  return o->AddComponent<MeshRenderer>(
      MeshRendererDesc{.mesh = desc.mesh, .color = desc.color, .material = desc.material});
}

BlobShadow* AddShadow(Transform& parent, float radius, Vec3 at, float opacity) {
  namespace lt = look_tuning;
  // Cast from a little above, so the ray starts clear of the deck the thing stands on.
  GameObject* o = GameObject::Create("Shadow", &parent);
  o->transform().SetLocalPosition(at + Vec3{0.0f, lt::kShadowCastHeight, 0.0f});
  // A negative opacity asks for the tuned default, while 0 is kept as given.
  return o->AddComponent<BlobShadow>(BlobShadowDesc{.radius = radius,
                                                    .opacity = opacity < 0.0f ? lt::kShadowOpacity : opacity,
                                                    .maxDistance = lt::kShadowReach,
                                                    .groundLayers = LayerBit(lt::kShadowDeckLayer)});
}

void AddCarShadow(Transform& car, const Vec3& size) {
  namespace lt = look_tuning;
  const float radius = size.x * lt::kCarShadowWidth;
  // With radius 1 and length 6 the blobs sit at z -2.3 and 2.3, reaching 0.3 past each end. For a
  // car too short for that, such as length 1, the reach is held at 0 and both blobs lie at the
  // centre.
  const float reach = std::max(size.z * 0.5f - radius * 0.7f, 0.0f);
  for (float end : {-1.0f, 1.0f}) AddShadow(car, radius, {0.0f, 0.0f, end * reach}, lt::kCarShadowOpacity);
}

}  // namespace content::look
