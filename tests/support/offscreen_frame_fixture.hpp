// Gives a test fixture a hidden GL ES context, an offscreen target and a renderer, and reads back
// the frames the engine draws into it. Tests that draw run through tests/engine/gl/with_display.sh.
//
//   class MyFrameTest : public WithOffscreenFrame<EngineTest> {
//     void SetUp() override { if (!OpenFrame(180, 320)) return; ... }   // skipped without a display
//   };
//   engine::PixelImage image = RenderFrame();
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/gl/render_target.hpp"
#include "engine/gl/renderer.hpp"
#include "tests/support/gl_context_fixture.hpp"

namespace holdline::testing {

template <class Base>
class WithOffscreenFrame : public WithGlContext<Base> {
 protected:
  // Skips the test without a display and fails it (fatally) without a context; true when frames can be drawn.
  bool OpenFrame(int w, int h) {
    if (!this->HasDisplay()) {
      [] { GTEST_SKIP() << "no display; run through with_display.sh"; }();
      return false;
    }
    if (!this->context()) {
      Fail("no GL ES 3.0 context on this display");
      return false;
    }
    if (!renderer.Init()) {
      Fail("the renderer did not start");
      return false;
    }
    opened_ = true;
    return UseScreen(w, h);
  }
  // Draws later frames at another screen size, as a different phone would.
  bool UseScreen(int w, int h) {
    target.Destroy();
    if (!target.Create(w, h)) {
      Fail("no offscreen target of " + std::to_string(w) + " x " + std::to_string(h));
      return false;
    }
    width = w;
    height = h;
    this->driver.SetScreenSize({static_cast<float>(w), static_cast<float>(h)});
    return true;
  }
  void TearDown() override {
    if (opened_) renderer.Shutdown();
    target.Destroy();
  }

  // Every frame from now on is drawn into the target, not only the ones RenderFrame reads.
  void DrawEveryFrame() {
    this->engine.onRender = [this] { Draw(); };
    drawsEveryFrame_ = true;
  }

  // Runs one frame drawn into the target and reads it back.
  engine::PixelImage RenderFrame() {
    if (!drawsEveryFrame_) this->engine.onRender = [this] { Draw(); };
    this->driver.Step();
    if (!drawsEveryFrame_) this->engine.onRender = {};
    target.Bind();
    return engine::ReadPixels(width, height);
  }

  int width = 0, height = 0;  // the size frames are drawn at now
  engine::RenderTarget target;
  engine::GlRenderer renderer;

 private:
  // A fatal failure, so a fixture's HasFatalFailure() stops its own set-up.
  static void Fail(const std::string& why) { [&] { FAIL() << why; }(); }
  void Draw() {
    target.Bind();
    renderer.Render(this->engine, width, height);
  }
  bool opened_ = false;
  bool drawsEveryFrame_ = false;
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
