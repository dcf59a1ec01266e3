#include "content/look/visual.hpp"

#include "content/look/mesh_ids.hpp"
#include "content/tuning/look_tuning.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace content::look {

using namespace engine;

MeshRenderer* AddVisual(Transform& parent, const char* name, const VisualDesc& desc) {
  GameObject* o = GameObject::Create(name, &parent);
  Transform& t = o->transform();
  t.SetLocalPosition(desc.position);
  if (desc.euler != Vec3{0.0f}) t.SetLocalRotation(Euler(desc.euler));
  if (desc.scale != Vec3{1.0f}) t.SetLocalScale(desc.scale);
  return o->AddComponent<MeshRenderer>(
      MeshRendererDesc{.mesh = desc.mesh, .color = desc.color, .material = desc.material});
}

MeshRenderer* AddShadow(Transform& parent, float radius, float lift) {
  return AddVisual(parent, "Shadow",
                   {.mesh = mesh::kShadow,
                    .color = look_tuning::kShadow,
                    .position = {0.0f, lift, 0.0f},
                    .scale = {radius, 1.0f, radius},
                    .material = "Unlit"});
}

}  // namespace content::look
