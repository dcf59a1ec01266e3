// The real game scenes on a hidden GL context: the autopilot plays (no drawing while it does) and
// a chosen frame is rendered at phone size into an offscreen target and read back. With
// HOLDLINE_LOOK_SHOTS set to a folder, every rendered frame is also saved there as a PNG.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "content/autopilot/autopilot.hpp"
#include "content/game_scenes.hpp"
#include "content/level_library.hpp"
#include "engine/gl/render_target.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/platform/desktop/window.hpp"
#include "engine/render/camera.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/gl_context_fixture.hpp"

namespace holdline::testing {

class GameFrameTest : public WithGlContext<EngineTest> {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    if (!HasDisplay()) GTEST_SKIP() << "no display; run through with_display.sh";
    ASSERT_TRUE(context()) << "no GL ES 3.0 context on this display";
    ASSERT_TRUE(target.Create(kWidth, kHeight));
    ASSERT_TRUE(renderer.Init());
    driver.SetScreenSize({static_cast<float>(kWidth), static_cast<float>(kHeight)});
    ASSERT_TRUE(library.LoadEmbedded()) << library.error();
  }
  // Renders later frames at another screen size, as a different phone would.
  bool UseScreen(int w, int h) {
    target.Destroy();
    if (!target.Create(w, h)) return false;
    width = w;
    height = h;
    driver.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    return true;
  }
  void TearDown() override {
    renderer.Shutdown();
    target.Destroy();
  }

  // Starts the game from the splash, as the executable does.
  void StartGame() {
    scenes = content::RegisterGameScenes(engine.scenes(), library);
    engine.scenes().LoadSceneNow(scenes.firstScene);
    driver.Step();
  }

  // Steps frames (the autopilot playing when asked) until done() holds; false after maxSeconds.
  bool PlayUntil(const std::function<bool()>& done, float maxSeconds, bool autopilot = true) {
    const double end = engine.time().time + maxSeconds;
    while (engine.time().time < end) {
      if (done()) return true;
      if (autopilot) pilot(driver);
      driver.Step();
    }
    return done();
  }

  // Renders the next frame and reads it back; saved as <name>.png when shots are asked for.
  engine::PixelImage Render(const std::string& name) {
    engine.onRender = [this] {
      target.Bind();
      renderer.Render(engine, width, height);
    };
    driver.Step();
    engine.onRender = {};
    target.Bind();
    engine::PixelImage image = engine::ReadPixels(width, height);
    if (const char* dir = std::getenv("HOLDLINE_LOOK_SHOTS"); dir && *dir) {
      std::filesystem::create_directories(dir);
      engine::WritePng(image, (std::filesystem::path(dir) / (name + ".png")).string());
      const engine::FrameStats& stats = renderer.stats();
      std::printf("[ shot     ] %s.png: %d draw calls, %d instances, %d culled, %d UI quads\n", name.c_str(),
                  stats.drawCalls, stats.instances, stats.culled, stats.uiQuads);
    }
    return image;
  }

  // Where a world point shows on the screen (pixels from the bottom left).
  static engine::Vec2 OnScreen(const engine::Vec3& world) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return {-1.0f, -1.0f};
    const engine::Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }

  int width = kWidth, height = kHeight;  // the size frames are rendered at now
  content::LevelLibrary library;
  content::GameScenes scenes;
  content::Autopilot pilot;
  engine::RenderTarget target;
  engine::GlRenderer renderer;
};

// Whether a pixel is within tolerance of a colour (0..255 channels).
inline bool Near(const engine::PixelImage& image, int x, int y, engine::Color c, int tolerance = 40) {
  for (int ch = 0; ch < 3; ++ch) {
    const float want = (&c.r)[ch] * 255.0f;
    if (std::abs(static_cast<float>(image.Channel(x, y, ch)) - want) > static_cast<float>(tolerance))
      return false;
  }
  return true;
}

}  // namespace holdline::testing
