/*
 * Runs the engine behind a GLFW window, either live on screen or for a fixed count of frames into
 * a render target that ends as a screenshot. RunWindow opens the window, installs the back ends,
 * starts the renderer and picks one of the two loops; each loop sets engine.onRender, through
 * which engine.Frame draws. On screen, input arrives in GLFW callbacks while events are polled,
 * and they find the engine through the window's user pointer. The renderer needs the context, so
 * it is shut down before the window closes.
 */
#include "engine/platform/desktop/window.hpp"

#include <algorithm>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "engine/core/log.hpp"
#include "engine/gl/render_target.hpp"

namespace engine {

namespace {

void OnGlfwError(int code, const char* text) {
  // GLFW's text may be null here, and a std::string cannot be built from a null pointer.
  log::Error("Window: GLFW error " + std::to_string(code) + ": " + (text ? text : ""));
}

// GLFW is started by the first window and stays up until the process ends: ending it unloads
// the GL driver, which (Mesa) leaves allocations behind that leak checkers then cannot name,
// and starting it again costs a display connection and a driver load each time.
bool glfwStarted = false;

bool AcquireGlfw() {
  if (glfwStarted) return true;
  // GLFW allows this before glfwInit, so the reason for a failed start is logged too. The flag
  // stays false after a failure, and the next window tries again.
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    log::Error("Window: GLFW cannot start (no display?); nothing is shown");
    return false;
  }
  glfwStarted = true;
  return true;
}

GLFWwindow* OpenWindow(int width, int height, const char* title, bool visible, bool resizable) {
  if (!AcquireGlfw()) return nullptr;
  // GLFW keeps hints from one window to the next, so they are reset before being set.
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_RESIZABLE, resizable ? GLFW_TRUE : GLFW_FALSE);
  // GLFW rejects sizes below 1.
  GLFWwindow* window = glfwCreateWindow(std::max(width, 1), std::max(height, 1), title, nullptr, nullptr);
  if (!window) {
    log::Error("Window: no window with an OpenGL ES 3.0 context could be made; nothing is shown");
    return nullptr;
  }
  glfwMakeContextCurrent(window);
  return window;
}

void CloseWindow(GLFWwindow* window) {
  // No context is current afterwards; a caller that had another one must make it current again, as
  // RunWindow does.
  glfwMakeContextCurrent(nullptr);
  glfwDestroyWindow(window);
}

// What the window's callbacks reach through its user pointer.
struct WindowState {
  Engine& engine;
  FrontEndDesc& frontEnd;
};

WindowState& StateOf(GLFWwindow* window) { return *static_cast<WindowState*>(glfwGetWindowUserPointer(window)); }
Input& InputOf(GLFWwindow* window) { return StateOf(window).engine.input(); }

// The cursor comes in window units, which differ from framebuffer pixels on scaled displays. Both
// sizes are asked for at each event, so a resize needs no bookkeeping.
Vec2 PointerPosition(GLFWwindow* window, double x, double y) {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window, &ww, &wh);
  glfwGetFramebufferSize(window, &fw, &fh);
  return WindowToFramebuffer({static_cast<float>(x), static_cast<float>(y)},
                             {static_cast<float>(ww), static_cast<float>(wh)},
                             {static_cast<float>(fw), static_cast<float>(fh)});
}

void OnMouseButton(GLFWwindow* window, int button, int action, int /*mods*/) {
  if (button != GLFW_MOUSE_BUTTON_LEFT || (action != GLFW_PRESS && action != GLFW_RELEASE)) return;
  double x = 0, y = 0;
  glfwGetCursorPos(window, &x, &y);
  InputOf(window).FeedPointer(action == GLFW_PRESS, PointerPosition(window, x, y));
}

void OnCursorMove(GLFWwindow* window, double x, double y) {
  InputOf(window).FeedPointerMove(PointerPosition(window, x, y));
}

// Away from the window no release reaches it: a button held as it lost focus lets go now.
void OnFocus(GLFWwindow* window, int focused) {
  if (!focused) InputOf(window).LosePointer();
}

void OnKey(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
  if (action == GLFW_REPEAT) return;
  // GLFW's letter codes are consecutive: GLFW_KEY_D is 3 past GLFW_KEY_A and gives 'D'. Letters go
  // to the front end's hook on press and do not reach FeedKey.
  if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) {
    const auto& onLetter = StateOf(window).frontEnd.onLetter;
    if (action == GLFW_PRESS && onLetter) onLetter(static_cast<char>('A' + (key - GLFW_KEY_A)));
    return;
  }
  Key k;
  switch (key) {
    case GLFW_KEY_SPACE:
      k = Key::Space;
      break;
    case GLFW_KEY_ESCAPE:
      k = Key::Escape;
      break;
    case GLFW_KEY_ENTER:
      k = Key::Enter;
      break;
    case GLFW_KEY_LEFT:
      k = Key::Left;
      break;
    case GLFW_KEY_RIGHT:
      k = Key::Right;
      break;
    case GLFW_KEY_UP:
      k = Key::Up;
      break;
    case GLFW_KEY_DOWN:
      k = Key::Down;
      break;
    default:
      // Returning here means k is set whenever FeedKey is reached.
      return;
  }
  InputOf(window).FeedKey(k, action == GLFW_PRESS);
}

struct Size {
  int width, height;
};
Size SizeOf(const FrontEndDesc& frontEnd) {
  // The cast drops fractions before the lower bound applies: 540.9 gives 540, and 0.5 gives 0,
  // then 1.
  return {std::max(1, static_cast<int>(frontEnd.size.x)), std::max(1, static_cast<int>(frontEnd.size.y))};
}

int RunOnScreen(Engine& engine, FrontEndDesc& frontEnd, GLFWwindow* window, GlRenderer& renderer,
                const WindowOptions& options) {
  // The callbacks reach this local through the user pointer, so it must outlive the polling that
  // runs them.
  WindowState state{engine, frontEnd};
  glfwSetWindowUserPointer(window, &state);
  if (frontEnd.platformPointer) {
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursorMove);
    glfwSetWindowFocusCallback(window, OnFocus);
  }
  glfwSetKeyCallback(window, OnKey);
  glfwSwapInterval(options.vsync ? 1 : 0);

  int width = 0, height = 0;
  // Width and height are captured by reference, so each frame renders at the size read just before
  // it.
  engine.onRender = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer.Render(engine, width, height);
  };
  double last = glfwGetTime();
  while (!glfwWindowShouldClose(window) && !(frontEnd.done && frontEnd.done())) {
    glfwPollEvents();
    glfwGetFramebufferSize(window, &width, &height);
    // A minimised window can report a 0 x 0 framebuffer; the input then keeps its last usable
    // size.
    if (width > 0 && height > 0)
      engine.input().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    const double now = glfwGetTime();
    // With maxFrameTime 0.1, a stall of 2.5 s counts as 0.1 s. As last still moves to now, the
    // other 2.4 s are dropped and not caught up later.
    const float dt = std::clamp(static_cast<float>(now - last), 0.0f, options.maxFrameTime);
    last = now;
    if (frontEnd.beforeFrame) frontEnd.beforeFrame();
    // The hook is given the clamped time, and its answer is used as it is.
    engine.Frame(frontEnd.frameTime ? frontEnd.frameTime(dt) : dt);
    if (frontEnd.afterFrame) frontEnd.afterFrame();
    glfwSwapBuffers(window);
  }
  glfwSetKeyCallback(window, nullptr);
  glfwSetWindowUserPointer(window, nullptr);
  return 0;
}

int RunOffscreen(Engine& engine, FrontEndDesc& frontEnd, GlRenderer& renderer, const WindowOptions& options) {
  RenderTarget target;
  const Size size = SizeOf(frontEnd);
  if (!target.Create(size.width, size.height)) return 1;
  engine.input().SetScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
  engine.onRender = [&] {
    target.Bind();
    renderer.Render(engine, target.width(), target.height());
  };
  // The frame count alone ends this run, as done is not asked: screenshotFrame 3 runs frames 0, 1
  // and 2 and saves the last.
  for (int frame = 0; frame < options.screenshotFrame; ++frame) {
    if (frontEnd.beforeFrame) frontEnd.beforeFrame();
    engine.Frame(options.fixedFrameTime);
    if (frontEnd.afterFrame) frontEnd.afterFrame();
  }
  // Bound again because rendering or afterFrame may have left another framebuffer bound.
  target.Bind();
  const bool saved = SaveScreenshot(options.screenshotPath);
  if (saved)
    log::Info("Window: frame " + std::to_string(options.screenshotFrame) + " saved to " +
              options.screenshotPath);
  return saved ? 0 : 1;
}

}  // namespace

// Scales each axis, then flips y. In a 540 x 960 window with a 1080 x 1920 framebuffer, (100, 200)
// becomes (200, 1920 - 400) = (200, 1520). An empty window side uses scale 1, which avoids
// dividing by zero.
Vec2 WindowToFramebuffer(Vec2 windowPoint, Vec2 windowSize, Vec2 framebufferSize) {
  const Vec2 scale(windowSize.x > 0.0f ? framebufferSize.x / windowSize.x : 1.0f,
                   windowSize.y > 0.0f ? framebufferSize.y / windowSize.y : 1.0f);
  return {windowPoint.x * scale.x, framebufferSize.y - windowPoint.y * scale.y};
}

int RunWindow(Engine& engine, FrontEndDesc frontEnd, const WindowOptions& options) {
  const bool offscreen = options.screenshotFrame > 0;
  // Asking for the current context before GLFW has started would be a GLFW error.
  GLFWwindow* previousContext = glfwStarted ? glfwGetCurrentContext() : nullptr;
  const Size size = SizeOf(frontEnd);
  GLFWwindow* window = OpenWindow(size.width, size.height, frontEnd.title.c_str(), !offscreen, options.resizable);
  if (!window) return 1;
  // Done once the window exists, so a failed opening leaves the engine's back ends as they were.
  InstallBackends(engine, frontEnd);
  int result = 1;
  {
    // The inner scope destroys the renderer while its context still exists. If Init fails, result
    // keeps its 1.
    GlRenderer renderer;
    if (renderer.Init(options.renderer)) {
      auto previous = std::move(engine.onRender);
      result = offscreen ? RunOffscreen(engine, frontEnd, renderer, options)
                         : RunOnScreen(engine, frontEnd, window, renderer, options);
      // The loop's hook refers to locals that are gone by now, so it must be replaced before
      // another frame renders.
      engine.onRender = std::move(previous);
    }
    renderer.Shutdown();
  }
  CloseWindow(window);
  if (previousContext) glfwMakeContextCurrent(previousContext);
  return result;
}

std::unique_ptr<GlContext> GlContext::CreateHidden(int width, int height) {
  GLFWwindow* window = OpenWindow(width, height, "offscreen", false, false);
  // The constructor is private, so std::make_unique could not call it.
  return window ? std::unique_ptr<GlContext>(new GlContext(window)) : nullptr;
}

GlContext::~GlContext() { CloseWindow(window_); }

}  // namespace engine
