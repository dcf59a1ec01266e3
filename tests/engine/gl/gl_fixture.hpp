// A hidden GL ES context shared by a test program, an offscreen target and a renderer per test,
// and one frame rendered into pixels to check.
#pragma once

#include <cstdlib>
#include <memory>

#include "engine/gl/render_target.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/platform/desktop/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "tests/engine/ui/ui_fixture.hpp"
#include "tests/support/gl_context_fixture.hpp"

namespace holdline::testing {

class GlTest : public WithGlContext<UiTest> {
 protected:
  static constexpr int kWidth = 180;
  static constexpr int kHeight = 320;

  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display; run through with_display.sh";
    ASSERT_TRUE(context()) << "no GL ES 3.0 context on this display";
    ASSERT_TRUE(target.Create(kWidth, kHeight));
    ASSERT_TRUE(renderer.Init());
    driver.SetScreenSize({kWidth, kHeight});
    engine.onRender = [this] {
      target.Bind();
      renderer.Render(engine, kWidth, kHeight);
    };
  }
  void TearDown() override {
    renderer.Shutdown();
    target.Destroy();
  }

  // Runs one frame and reads what it drew.
  engine::PixelImage RenderFrame() {
    driver.Step();
    target.Bind();
    return engine::ReadPixels(kWidth, kHeight);
  }

  engine::Camera* MakeCamera(engine::Vec3 position, engine::Vec3 euler, const engine::CameraDesc& desc = {}) {
    engine::GameObject* go = Make("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition(position);
    go->transform().SetEulerAngles(euler);
    return go->AddComponent<engine::Camera>(desc);
  }
  engine::MeshRenderer* MakeMesh(const std::string& mesh, engine::Vec3 position, engine::Vec3 scale,
                                 engine::Color color, const std::string& material = "Unlit") {
    engine::GameObject* go = Make(mesh);
    go->transform().SetPosition(position);
    go->transform().SetLocalScale(scale);
    return go->AddComponent<engine::MeshRenderer>(
        engine::MeshRendererDesc{.mesh = mesh, .color = color, .material = material});
  }

  engine::RenderTarget target;
  engine::GlRenderer renderer;
};

// Whether a pixel is within tolerance of a colour (0..255 channels, alpha ignored).
inline bool Near(const engine::PixelImage& image, int x, int y, engine::Color c, int tolerance = 40) {
  for (int ch = 0; ch < 3; ++ch) {
    const float want = (&c.r)[ch] * 255.0f;
    if (std::abs(static_cast<float>(image.Channel(x, y, ch)) - want) > static_cast<float>(tolerance))
      return false;
  }
  return true;
}

inline int Brightness(const engine::PixelImage& image, int x, int y) {
  return image.Channel(x, y, 0) + image.Channel(x, y, 1) + image.Channel(x, y, 2);
}

}  // namespace holdline::testing
