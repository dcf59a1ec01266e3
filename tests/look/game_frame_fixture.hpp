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
#include "engine/render/camera.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/offscreen_frame_fixture.hpp"

namespace holdline::testing {

class GameFrameTest : public WithOffscreenFrame<EngineTest> {
 protected:
  static constexpr int kWidth = 540;
  static constexpr int kHeight = 960;

  void SetUp() override {
    if (!OpenFrame(kWidth, kHeight)) return;
    ASSERT_TRUE(library.LoadEmbedded()) << library.error();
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
    engine::PixelImage image = RenderFrame();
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

  content::LevelLibrary library;
  content::GameScenes scenes;
  content::Autopilot pilot;
};

}  // namespace holdline::testing
