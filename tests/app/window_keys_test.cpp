// A person at the window: the window's keys reach the game, and M and S flip the sound manager's
// switches on top of them. Keys are sent through the window's own key callback, as GLFW would.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/window_run.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/openal_audio.hpp"
#include "engine/core/log.hpp"
#include "game/ui/sound_manager.hpp"
#include "tests/support/file_text.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the app in a real window with a scene of its own, in which one component both presses the
// keys and observes the result. Register builds that scene; KeyPresser sends its key events on
// frame 3, copies what it finds into the file-wide `seen` on frame 4 and then asks the window to
// close, which lets RunInWindow return. The test reads `seen` and the captured output only after
// that return.
struct Seen {
  bool spaceHeld = false;
  bool musicMuted = false;
  bool effectsMuted = false;
  bool openAl = false;
};
Seen seen;

// Presses keys through the window's key callback a few frames in, notes what the game read, and
// closes the window.
class KeyPresser : public engine::Component {
 public:
  void Update() override {
    GLFWwindow* window = glfwGetCurrentContext();
    if (!window) return;
    // GLFW has no getter for the key callback, but setting one returns the one before it; so it is
    // taken out and put straight back.
    const GLFWkeyfun keys = glfwSetKeyCallback(window, nullptr);
    glfwSetKeyCallback(window, keys);
    ++frame_;
    if (frame_ == 3 && keys) {
      // M goes down once and S twice, so the music ends muted and the effects do not. Space is
      // never released, so it still reads as held a frame later.
      keys(window, GLFW_KEY_M, 0, GLFW_PRESS, 0);
      keys(window, GLFW_KEY_M, 0, GLFW_RELEASE, 0);
      keys(window, GLFW_KEY_S, 0, GLFW_PRESS, 0);
      keys(window, GLFW_KEY_S, 0, GLFW_RELEASE, 0);
      keys(window, GLFW_KEY_S, 0, GLFW_PRESS, 0);  // twice: back on
      keys(window, GLFW_KEY_SPACE, 0, GLFW_PRESS, 0);
    }
    if (frame_ == 4) {
      seen.spaceHeld = engine::Input::Current()->KeyHeld(engine::Key::Space);
      // Without a sound manager both flags stay false, and the check on the music fails instead of
      // the run crashing here.
      const Olvesta::SoundManager* sound = Olvesta::SoundManager::Instance.Get();
      seen.musicMuted = sound && sound->bgSoundSource->mute;
      seen.effectsMuted = sound && sound->sFXSoundSource->mute;
      seen.openAl = dynamic_cast<engine::OpenAlAudio*>(&engine::AudioSystem::Get().backend()) != nullptr;
      glfwSetWindowShouldClose(window, GLFW_TRUE);
    }
  }

 private:
  int frame_ = 0;
};

content::GameScenes Register(engine::SceneManager& scenes, const content::LevelLibrary&) {
  scenes.Register("Keys", [] {
    engine::GameObject* o = engine::GameObject::Create("Sound");
    auto* music = o->AddComponent<engine::AudioSource>();
    auto* effects = o->AddComponent<engine::AudioSource>();
    auto* sound = o->AddComponent<Olvesta::SoundManager>();
    sound->bgSoundSource = music;
    sound->sFXSoundSource = effects;
    sound->bgClip = engine::AudioClip::Tone("bg", 440.0f, 0.5f);
    o->AddComponent<KeyPresser>();
  });
  content::GameScenes result;
  result.playable = true;
  result.firstScene = "Keys";
  return result;
}

using holdline::testing::Text;

TEST(WindowKeys, SoundSwitchesSitOnTopOfTheWindowsKeys) {
  engine::LogCapture quiet;
  const fs::path root = fs::temp_directory_path() / ("holdline_keys_" + std::to_string(::getpid()));
  app::AppOptions options;
  options.dataDir = (root / "data").string();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int code = app::RunInWindow(options, {out, err, [](const char*) -> const char* { return nullptr; }, Register});
  const std::string text = Text(out);
  EXPECT_EQ(code, 0) << Text(err);
  // One string for all three lines fixes their order and allows no other output between them.
  EXPECT_NE(text.find("Music off\nSound effects off\nSound effects on\n"), std::string::npos) << text;
  EXPECT_TRUE(seen.musicMuted);
  EXPECT_FALSE(seen.effectsMuted);
  EXPECT_TRUE(seen.spaceHeld) << "space goes on to the game";
  EXPECT_TRUE(seen.openAl) << "the window plays through OpenAL (silently without a device)";
  EXPECT_NE(text.find("Summary: 0 level(s) played"), std::string::npos) << text;
  std::fclose(out);
  std::fclose(err);
  fs::remove_all(root);
}

}  // namespace
