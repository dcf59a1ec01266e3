#include "app/window_run.hpp"

#include <memory>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/log_filter.hpp"
#include "app/sound_switches.hpp"
#include "app/story_printer.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/openal_audio.hpp"
#include "engine/window/window.hpp"

namespace app {

namespace {

// Runs at the end of every window frame: the injected player's input for the next frame, the
// log, and the window's extra keys. The window's callbacks are taken over on the first frame,
// when the window exists and its own callbacks are in place.
class WindowPump final : public engine::EngineSystem {
 public:
  GameSession* session = nullptr;
  LogFilter* log = nullptr;
  std::FILE* out = nullptr;

  void EndOfFrame() override {
    if (!session) return;
    if (GLFWwindow* window = glfwGetCurrentContext(); window && window != hooked_) Hook(window);
    session->FeedInput();
    if (log) log->Flush();
    // A player of our own closes the window once its levels are played; a person closes it.
    if (hooked_ && session->desc().player != Player::Person && session->Done())
      glfwSetWindowShouldClose(hooked_, GLFW_TRUE);
  }

 private:
  void Hook(GLFWwindow* window) {
    hooked_ = window;
    current_ = this;
    windowKeys_ = glfwSetKeyCallback(window, OnKey);
    if (session->desc().player != Player::Person) {
      // The injected pointer is the finger: the mouse must not move or press it.
      glfwSetMouseButtonCallback(window, nullptr);
      glfwSetCursorPosCallback(window, nullptr);
    }
  }

  static void OnKey(GLFWwindow* window, int key, int scancode, int action, int mods) {
    WindowPump* self = current_;
    if (!self) return;
    if (action == GLFW_PRESS && (key == GLFW_KEY_M || key == GLFW_KEY_S)) {
      const std::string said = FlipSound(key == GLFW_KEY_M ? SoundChannel::Music : SoundChannel::Effects);
      if (!said.empty() && self->out) {
        std::fprintf(self->out, "%s\n", said.c_str());
        std::fflush(self->out);
      }
      return;
    }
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
  LogFilter log(err, options.verbose);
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
  WindowPump& pump = session.engine().System<WindowPump>();
  pump.session = &session;
  pump.log = &log;
  pump.out = out;
  session.FeedInput();

  engine::WindowOptions window;
  window.title = "Holdline";
  const int result = engine::RunWindow(session.engine(), window);
  pump.session = nullptr;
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
