#include "engine/window/window.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/camera.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// The mouse in window pixels from the top left becomes framebuffer pixels from the bottom left.
TEST(WindowInputTest, MousePositionsAreFlippedAndScaledToTheFramebuffer) {
  struct Case {
    Vec2 window, windowSize, framebuffer, expected;
  } cases[] = {
      {{0, 0}, {540, 960}, {540, 960}, {0, 960}},
      {{540, 960}, {540, 960}, {540, 960}, {540, 0}},
      {{100, 200}, {540, 960}, {1080, 1920}, {200, 1520}},
      {{10, 10}, {0, 0}, {0, 0}, {10, -10}},
  };
  for (const Case& c : cases) {
    const Vec2 p = WindowToFramebuffer(c.window, c.windowSize, c.framebuffer);
    EXPECT_FLOAT_EQ(p.x, c.expected.x);
    EXPECT_FLOAT_EQ(p.y, c.expected.y);
  }
}

class OffscreenRunTest : public holdline::testing::EngineTest {};

// The offscreen mode renders the asked-for frame to a PNG and hands the engine back untouched.
TEST_F(OffscreenRunTest, SavesFrameNAndRestoresTheRenderHook) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run through with_display.sh";
  Make("Main Camera")->AddComponent<Camera>();
  int frames = 0;
  engine.onRender = [&] { ++frames; };
  const std::string path = ::testing::TempDir() + "holdline_offscreen.png";
  std::filesystem::remove(path);
  const int result =
      RunWindow(engine, {.width = 90, .height = 160, .screenshotFrame = 3, .screenshotPath = path});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Input::Current()->ScreenSize(), Vec2(90, 160));
  ASSERT_TRUE(engine.onRender);
  engine.onRender();
  EXPECT_EQ(frames, 1);  // the old hook is back, and it did not run during the offscreen frames
  std::filesystem::remove(path);
}

}  // namespace
