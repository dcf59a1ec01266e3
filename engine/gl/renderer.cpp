/*
 * Runs the passes of a frame in order: the scene pass draws each camera and calls the effects pass
 * from within, then the UI and the ads are gathered between Begin and Submit and drawn over it.
 * The passes share one FrameStats, reset at the start of Render.
 */
#include "engine/gl/renderer.hpp"

#include "engine/core/engine.hpp"
#include "engine/fx/fx_world.hpp"
#include "engine/fx/sprite_billboard.hpp"
#include "engine/render/blob_shadow.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/render/render_world.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {

bool GlRenderer::Init(const RendererDesc& desc) {
  desc_ = desc;
  ads_ = AdOverlay(desc.ads);
  // The chain stops at the first failure, and fx_ comes last because it borrows the font and
  // texture that ui_ has made.
  ready_ = scene_.Init() && ui_.Init(desc.uiCornerRadius) && fx_.Init(ui_.font(), ui_.fontTexture());
  if (!ready_) Shutdown();
  return ready_;
}

void GlRenderer::Shutdown() {
  scene_.Shutdown();
  fx_.Shutdown();
  ui_.Shutdown();
  ready_ = false;
}

void GlRenderer::Render(Engine& engine, int width, int height) {
  stats_ = {};
  glViewport(0, 0, width, height);
  if (!ready_ || width <= 0 || height <= 0) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }
  RenderWorld& world = engine.System<RenderWorld>();
  MeshLibrary& meshes = engine.System<MeshLibrary>();
  // FindSystem may give null: shadows, effects and events are optional.
  const BlobShadowList* shadows = engine.FindSystem<BlobShadowList>();
  const FxSources effects{engine.FindSystem<FxWorld>(), engine.FindSystem<SpriteBillboardList>()};
  scene_.Draw(world, meshes, shadows, desc_.light, width, height, stats_, &fx_, effects);
  ui_.Begin();
  if (const EventSystem* events = engine.FindSystem<EventSystem>()) ui_.AddDrawList(*events);
  ads_.Add(engine, ui_, width, height);
  ui_.Submit(width, height, stats_);
}

}  // namespace engine
