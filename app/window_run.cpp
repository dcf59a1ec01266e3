#include "app/window_run.hpp"

#include <algorithm>
#include <memory>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/log_filter.hpp"
#include "app/sound_switches.hpp"
#include "app/story_printer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/openal_audio.hpp"
#include "engine/gl/gl_api.hpp"
#include "engine/gl/renderer.hpp"
#include "engine/window/window.hpp"

namespace app {

namespace {

// M and S flip the music and the effects; true when the key was one of them.
bool SoundKey(int key, int action, std::FILE* out) {
  if (key != GLFW_KEY_M && key != GLFW_KEY_S) return false;
  if (action != GLFW_PRESS) return true;
  const std::string said = FlipSound(key == GLFW_KEY_M ? SoundChannel::Music : SoundChannel::Effects);
  if (!said.empty() && out) {
    std::fprintf(out, "%s\n", said.c_str());
    std::fflush(out);
  }
  return true;
}

// The autopilot or a timeline in a window: their pointer is the finger, so this loop steps the
// session's own driver (a player may step frames itself, as the autopilot's taps do) at the time
// each frame measures, and draws every frame. The mouse does nothing; space, M and S work.
int RunInjected(GameSession& session, LogFilter& log, std::FILE* out) {
  const engine::WindowOptions options;
  const std::unique_ptr<engine::GlContext> context = engine::GlContext::CreateHidden(options.width, options.height);
  if (!context) return 1;
  GLFWwindow* window = context->window();
  glfwSetWindowTitle(window, options.title.c_str());
  glfwSetWindowAttrib(window, GLFW_RESIZABLE, GLFW_TRUE);
  glfwShowWindow(window);
  glfwSwapInterval(1);
  static std::FILE* keysOut = nullptr;
  keysOut = out;
  glfwSetWindowUserPointer(window, &session.engine());
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
    if (action == GLFW_REPEAT || SoundKey(key, action, keysOut)) return;
    if (key == GLFW_KEY_SPACE)
      static_cast<engine::Engine*>(glfwGetWindowUserPointer(w))->input().FeedKey(engine::Key::Space, action == GLFW_PRESS);
  });

  engine::GlRenderer renderer;
  if (!renderer.Init()) {
    renderer.Shutdown();
    return 1;
  }
  int width = options.width, height = options.height;
  engine::Engine& engine = session.engine();
  engine.onRender = [&] {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer.Render(engine, width, height);
  };
  double last = glfwGetTime();
  while (!glfwWindowShouldClose(window) && !session.Done()) {
    glfwPollEvents();
    glfwGetFramebufferSize(window, &width, &height);
    if (width > 0 && height > 0) session.driver().SetScreenSize({static_cast<float>(width), static_cast<float>(height)});
    const double now = glfwGetTime();
    session.driver().SetFrameTime(std::clamp(static_cast<float>(now - last), 0.0f, options.maxFrameTime));
    last = now;
    session.Step();
    log.Flush();
    glfwSwapBuffers(window);
  }
  engine.onRender = nullptr;
  glfwSetKeyCallback(window, nullptr);
  renderer.Shutdown();
  return 0;
}

// A person at the window: at the end of every frame the log is written out, and the window's
// keys get the sound switches (taken over on the first frame, once the window's own key
// callback is in place; other keys go on to it).
class WindowPump final : public engine::EngineSystem {
 public:
  GameSession* session = nullptr;
  LogFilter* log = nullptr;
  std::FILE* out = nullptr;

  void EndOfFrame() override {
    if (!session) return;
    if (GLFWwindow* window = glfwGetCurrentContext(); window && window != hooked_) Hook(window);
    if (log) log->Flush();
  }

 private:
  void Hook(GLFWwindow* window) {
    hooked_ = window;
    current_ = this;
    windowKeys_ = glfwSetKeyCallback(window, OnKey);
  }

  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    WindowPump* self = current_;
    if (!self) return;
    if (SoundKey(key, action, self->out)) return;
    if (self->windowKeys_) self->windowKeys_(window, key, scancode, action, mods);
  }

  GLFWwindow* hooked_ = nullptr;
  GLFWkeyfun windowKeys_ = nullptr;
  inline static WindowPump* current_ = nullptr;
};

}  // namespace

int RunInWindow(const AppOptions& options, const RunEnvironment& environment) {
  std::FILE* out = environment.out;
  std::FILE* err = environment.err;
  LogFilter log(err, options.verbose ? LogDetail::All : LogDetail::Problems);
  PreparedSession prepared = PrepareSession(options, environment, Player::Person);
  if (!prepared.desc) return prepared.exitCode;

  GameSession session(std::move(*prepared.desc));
  if (!options.eventsFile.empty() && !session.events().UseFile(options.eventsFile)) {
    std::fprintf(err, "holdline: cannot write the events file '%s'\n", options.eventsFile.c_str());
    return 1;
  }
  // Before the first scene, so the music starts on the device (silence when there is none).
  session.engine().System<engine::AudioSystem>().SetBackend(std::make_unique<engine::OpenAlAudio>());
  StoryPrinter story(session, out);
  if (!session.Start()) {
    std::fprintf(err, "holdline: %s\n", session.error().c_str());
    return 1;
  }
  int result = 1;
  if (session.desc().player == Player::Person) {
    WindowPump& pump = session.engine().System<WindowPump>();
    pump.session = &session;
    pump.log = &log;
    pump.out = out;
    engine::WindowOptions window;
    window.title = "Holdline";
    result = engine::RunWindow(session.engine(), window);
    pump.session = nullptr;
  } else {
    result = RunInjected(session, log, out);
  }
  log.Flush();
  if (result != 0) {
    std::fprintf(err, "holdline: no window could be opened here; try ./play.sh --headless\n");
    return 1;
  }
  session.Finish();
  story.Flush();
  std::fprintf(out, "%s\n", session.SummaryLine().c_str());
  return 0;
}

}  // namespace app
