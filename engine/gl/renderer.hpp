// The GL renderer: draws one engine's frame - every enabled camera's view of the mesh renderers
// with the render settings' ambient light, fog and sky, the blob shadows and the effects (trails,
// particles, 3D labels, sprite billboards), then the UI and the simulated ad network's ads - into
// the bound framebuffer. Written to OpenGL ES 3.0 only, so the web build (WebGL 2) shares it.
//
//   GlRenderer renderer;             // with a current GL ES 3.0 context
//   if (!renderer.Init()) ...        // logged; Render then only clears
//   engine.onRender = [&] { renderer.Render(engine, width, height); };
//
// Set the engine input's screen size to the framebuffer's size so cameras and canvases match it.
#pragma once

#include "engine/gl/ad_overlay.hpp"
#include "engine/gl/frame_stats.hpp"
#include "engine/gl/fx_pass.hpp"
#include "engine/gl/scene_pass.hpp"
#include "engine/gl/ui_pass.hpp"

namespace engine {

class Engine;

struct RendererDesc {
  DirectionalLight light{};
  float uiCornerRadius = 24.0f;  // of "rounded" images, canvas units
  AdOverlayDesc ads{};
};

class GlRenderer {
 public:
  GlRenderer() = default;
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders and bakes the font; false (logged) when the context cannot run them.
  [[nodiscard]] bool Init(const RendererDesc& desc = {});
  // Frees the GL objects; the context must still be current.
  void Shutdown();
  bool ready() const { return ready_; }

  // Draws the engine's frame into the bound framebuffer, width x height pixels.
  void Render(Engine& engine, int width, int height);

  DirectionalLight& light() { return desc_.light; }
  const FrameStats& stats() const { return stats_; }  // of the last Render
  const UiPass& ui() const { return ui_; }
  const AdOverlay& ads() const { return ads_; }  // what the last Render showed of the ads

 private:
  RendererDesc desc_;
  ScenePass scene_;
  FxPass fx_;
  UiPass ui_;
  AdOverlay ads_;
  FrameStats stats_;
  bool ready_ = false;
};

}  // namespace engine
