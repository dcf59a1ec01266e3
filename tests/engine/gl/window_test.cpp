#include "engine/platform/desktop/window.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/fx/haptics.hpp"
#include "engine/render/camera.hpp"
#include "tests/support/counting_haptics.hpp"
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

class WindowRunTest : public holdline::testing::EngineTest {};

// The offscreen mode renders the asked-for frame to a PNG and hands the engine back untouched.
TEST_F(WindowRunTest, SavesFrameNAndRestoresTheRenderHook) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run through with_display.sh";
  Make("Main Camera")->AddComponent<Camera>();
  int frames = 0;
  engine.onRender = [&] { ++frames; };
  const std::string path = ::testing::TempDir() + "holdline_offscreen.png";
  std::filesystem::remove(path);
  const int result =
      RunWindow(engine, {.size = {90.0f, 160.0f}}, {.screenshotFrame = 3, .screenshotPath = path});
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(Input::Current()->ScreenSize(), Vec2(90, 160));
  ASSERT_TRUE(engine.onRender);
  engine.onRender();
  EXPECT_EQ(frames, 1);  // the old hook is back, and it did not run during the offscreen frames
  std::filesystem::remove(path);
}

using holdline::testing::CountingHaptics;

// On screen the window runs the description's frames and closes by itself once it is done.
TEST_F(WindowRunTest, OnScreenRunsTheHooksAndClosesWhenDone) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display; run through with_display.sh";
  Make("Main Camera")->AddComponent<Camera>();
  int before = 0, after = 0, plays = 0;
  FrontEndDesc desc{.title = "test", .size = {90.0f, 160.0f}};
  desc.beforeFrame = [&] {
    ++before;
    Haptics::Selection();
  };
  desc.afterFrame = [&] { ++after; };
  desc.done = [&] { return after == 3; };
  desc.haptics = std::make_unique<CountingHaptics>(plays);
  const int result = RunWindow(engine, std::move(desc), {.vsync = false});
  EXPECT_EQ(result, 0);
  EXPECT_EQ(before, 3);
  EXPECT_EQ(after, 3);
  EXPECT_EQ(plays, 3);
}

}  // namespace
