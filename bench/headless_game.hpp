// The game as `holdline --headless --autoplay` plays it, for the benchmarks: the executable's
// game session (embedded levels, real scenes, built-in autopilot, 540x960 at 60 frames a
// second) stepped frame by frame. The profile stays in memory, so no frame waits on the disk.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "app/session.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "game/economy/stored_keys.hpp"

namespace bench {

struct GameOptions {
  int startLevel = 0;  // the profile's stored level (0 is level 1)
  // When set, the game scene is built with this embedded level alone, in place of all of them.
  std::optional<int> aloneLevel{};
  std::uint64_t seed = 1;
};

class HeadlessGame {
 public:
  // Starts at the splash with a fresh profile.
  explicit HeadlessGame(const GameOptions& options = {}) : session_(SessionDesc(options)) {
    if (options.aloneLevel) {
      const auto files = content::EmbeddedLevels();
      const auto i = static_cast<std::size_t>(*options.aloneLevel);
      if (i >= files.size() || !alone_.Load(files.subspan(i, 1))) error = "no embedded level to build alone";
    }
    if (error.empty()) error = session_.error();
    if (!error.empty()) return;
    const int startLevel = options.aloneLevel ? 0 : options.startLevel;
    if (startLevel > 0)
      session_.engine().System<engine::PrefsStore>().SetInt(Dovrane::StoredKeys::LevelNumber, startLevel);
    session_.events().recorded.Add([this](const content::LoggedEvent& e) { See(e); });
    if (!session_.Start()) {
      error = session_.error();
    } else if (!session_.playable()) {
      error = "the game scene is not playable";
    }
  }

  bool ok() const { return error.empty(); }

  // One frame: the autopilot's input, then the engine (GameSession::Step, with the input timed).
  void Frame() {
    const auto start = std::chrono::steady_clock::now();
    session_.FeedInput();
    playerSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    session_.driver().Step();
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
  double seconds() { return engine().time().unscaledTime; }
  int levelEnds() const { return session_.counter().played(); }
  int complete() const { return session_.counter().complete; }
  int levelCount() const { return session_.levels().count(); }
  engine::Engine& engine() { return session_.engine(); }
  // Components of objects switched off (the levels not being played, pooled objects): the
  // engine still holds them.
  int InactiveComponents() {
    int n = 0;
    for (const auto& o : engine().objects())
      if (o && !o->activeInHierarchy()) n += static_cast<int>(o->components().size());
    return n;
  }
  // Colliders the physics reads every step: enabled ones on active objects.
  int ActiveColliders() {
    int n = 0;
    for (const auto& o : engine().objects())
      if (o && o->activeInHierarchy())
        for (const auto& c : o->components())
          if (auto* collider = dynamic_cast<const engine::Collider*>(c.get());
              collider && collider->enabled())
            ++n;
    return n;
  }
  int Components() {
    int n = 0;
    for (const auto& o : engine().objects())
      if (o) n += static_cast<int>(o->components().size());
    return n;
  }

  std::string error;
  double playerSeconds = 0.0;  // wall time spent feeding the autopilot's input
  int levelsStarted = 0;       // "level" events: the game scene's first frame, once per load
  bool playing = false;        // between "Gameplay" and the level's end

 private:
  app::SessionDesc SessionDesc(const GameOptions& options) {
    app::SessionDesc desc;
    desc.seed = options.seed;
    if (options.aloneLevel)
      desc.registerScenes = [this](engine::SceneManager& scenes, const content::LevelLibrary&) {
        return content::RegisterGameScenes(scenes, alone_);
      };
    return desc;
  }
  void See(const content::LoggedEvent& e) {
    if (e.kind == "level") ++levelsStarted;
    if (e.kind != "state") return;
    const std::string state = e.fields.value("state", "");
    if (state == "Gameplay") playing = true;
    if (state == "Complete" || state == "Fail") playing = false;
  }

  engine::LogCapture quiet_;     // before the session: its shutdown still logs
  content::LevelLibrary alone_;  // the one level of Options::aloneLevel; outlives the scenes
  app::GameSession session_;
};

}  // namespace bench
