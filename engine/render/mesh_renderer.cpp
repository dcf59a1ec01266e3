/*
 * Puts a mesh renderer on the current RenderWorld's list while it is enabled and takes it off when
 * disabled; both steps use the world unchecked, so an engine must be running.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/render_world.hpp"

namespace engine {

MeshRenderer::MeshRenderer(MeshRendererDesc desc) : desc_(std::move(desc)) {}

void MeshRenderer::OnCreate() {
  if (desc_.mesh.empty())
    log::Warning("MeshRenderer on '" + gameObject().name() +
                 "': no mesh id; it draws nothing until one is set");
}

void MeshRenderer::OnEnable() { RenderWorld::Current()->Add(this); }
void MeshRenderer::OnDisable() { RenderWorld::Current()->Remove(this); }

}  // namespace engine
