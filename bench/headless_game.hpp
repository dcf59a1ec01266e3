// The game as `holdline --headless --autoplay` plays it, for the benchmarks: the embedded levels,
// the real scenes and the built-in autopilot on a 540x960 screen at 60 frames a second. The
// profile stays in memory, so no frame waits on the disk.
#pragma once

#include <cstdint>
#include <string>

#include "content/event_log.hpp"
#include "content/game_scenes.hpp"
#include "content/level_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/headless.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/economy/stored_keys.hpp"

namespace bench {

class HeadlessGame {
 public:
  // Starts at the splash with a fresh profile whose stored level is startLevel (0 is level 1).
  explicit HeadlessGame(int startLevel = 0, std::uint64_t seed = 1) {
    driver.SetScreenSize({540.0f, 960.0f});
    engine::Random::Global().Seed(seed);
    if (!levels.LoadEmbedded()) {
      error = levels.error();
      return;
    }
    if (startLevel > 0) engine.System<engine::PrefsStore>().SetInt(Dovrane::StoredKeys::LevelNumber, startLevel);
    engine.System<content::EventLog>().recorded.Add([this](const content::LoggedEvent& e) { See(e); });
    scenes = content::RegisterGameScenes(engine.scenes(), levels);
    if (!scenes.playable || !scenes.autopilot) {
      error = "the game scene is not playable";
      return;
    }
    engine.scenes().LoadSceneNow(scenes.firstScene);
  }

  bool ok() const { return error.empty(); }

  // One frame: the autopilot's input, then the engine.
  void Frame() {
    scenes.autopilot(driver);
    driver.Step();
  }

  // Runs frames until pred holds, at most maxSeconds of frames; returns whether it held.
  template <class Pred>
  bool FramesUntil(Pred pred, double maxSeconds) {
    const double until = seconds() + maxSeconds;
    while (!pred()) {
      if (seconds() >= until) return false;
      Frame();
    }
    return true;
  }

  // Real seconds the frames stand for (what a player would have waited).
  double seconds() { return engine.time().unscaledTime; }
  int levelEnds() const { return complete + failed; }

  // Declared before the engine: its shutdown still logs and records.
  engine::LogCapture quiet;
  content::LevelLibrary levels;
  std::string error;
  int levelsStarted = 0;  // "level" events: the game scene's first frame, once per load
  int complete = 0, failed = 0;
  bool playing = false;  // between "Gameplay" and the level's end
  engine::Engine engine;
  engine::HeadlessDriver driver{engine};
  content::GameScenes scenes;

 private:
  void See(const content::LoggedEvent& e) {
    if (e.kind == "level") {
      ++levelsStarted;
      return;
    }
    if (e.kind != "state") return;
    const std::string state = e.fields.value("state", "");
    if (state == "Gameplay") playing = true;
    if (state == "Complete") ++complete, playing = false;
    if (state == "Fail") ++failed, playing = false;
  }
};

}  // namespace bench
