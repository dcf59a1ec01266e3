// The desktop front end: a GLFW window with an OpenGL ES 3.0 context made through EGL (so it
// runs under Xvfb with Mesa's llvmpipe too), the mouse as the finger, a few keys and the letters,
// and the frame loop of every front end (front_end.hpp): poll events, beforeFrame,
// engine.Frame(measured dt) which renders through Engine::onRender, afterFrame, swap, until the
// window is closed or the program is done.
//
// Offscreen mode (screenshotFrame above 0) shows no window: it runs that many frames at
// fixedFrameTime into an offscreen framebuffer of the front end's size, saves the last one as a
// PNG and returns - for screenshots on machines without a screen.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/platform/front_end.hpp"

struct GLFWwindow;

namespace engine {

// What only a window has; the rest (title, size, hooks, keys) is the FrontEndDesc.
struct WindowOptions {
  bool resizable = true;
  bool vsync = true;
  float maxFrameTime = 0.1f;  // a longer stall counts as this much, so the game does not jump
  int screenshotFrame = 0;    // above 0: offscreen, save frame N to screenshotPath and return
  std::string screenshotPath = "screenshot.png";
  float fixedFrameTime = 1.0f / 60.0f;  // the frame time of offscreen runs
  RendererDesc renderer{};
};

// Runs the engine in a window until it is closed, the front end's done() holds, or the
// screenshot is saved. Returns 0, or 1 when no window, context or renderer could be made, or the
// screenshot could not be written (each logged). The engine's onRender is restored on return.
int RunWindow(Engine& engine, FrontEndDesc frontEnd, const WindowOptions& options = {});

// A hidden window whose GL ES 3.0 context is current while this lives: offscreen rendering for
// tests, benchmarks and tools. Create returns null (logged) when there is no display or context.
class GlContext {
 public:
  static std::unique_ptr<GlContext> CreateHidden(int width = 64, int height = 64);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;
  GLFWwindow* window() const { return window_; }

 private:
  explicit GlContext(GLFWwindow* window) : window_(window) {}
  GLFWwindow* window_;
};

// Window pixels (from the top left, as the window system reports the mouse) to framebuffer pixels
// from the bottom left, as the engine's input takes them.
Vec2 WindowToFramebuffer(Vec2 windowPoint, Vec2 windowSize, Vec2 framebufferSize);

}  // namespace engine
