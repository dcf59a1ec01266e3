// One game session, whatever the front end: the levels, the engine with its profile store,
// services and event log, the scenes, the count of finished levels, and the player (the built-in
// autopilot or an input timeline) fed into the engine before each frame.
//
// The session touches neither the file system nor the environment: the caller hands it the
// store's back end (a profile file natively, local storage on the web) and the service settings.
//
//   app::GameSession session({.store = std::move(backend), .levels = 3});
//   session.events().recorded.Add(print);  // before Start: the first frame records events
//   if (!session.Start()) fail(session.error());
//   while (!session.Done()) session.Step();
//   session.Finish();
//
// It is the library holdline_session (content and the engine, no GL, window or sound device), so
// the web page links it too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/event_log.hpp"
#include "content/game_scenes.hpp"
#include "content/input_timeline.hpp"
#include "content/level_library.hpp"
#include "content/timeline_player.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/headless.hpp"
#include "engine/prefs/prefs_backend.hpp"
#include "engine/services/service_settings.hpp"

namespace app {

// Counts finished levels from the "state" events the game scene writes, and the levels left
// through RETRY or NEXT (a finished level followed by the next "level").
struct LevelCounter {
  int complete = 0;
  int failed = 0;
  int left = 0;
  int played() const { return complete + failed; }
  void See(const content::LoggedEvent& e);

 private:
  bool finished_ = false;  // the level on screen has ended
};

// Registers the scenes; content::RegisterGameScenes when empty (tests put in their own).
using SceneRegistrar = std::function<content::GameScenes(engine::SceneManager&, const content::LevelLibrary&)>;

// Who plays the session.
enum class Player {
  Autopilot,  // the built-in autopilot
  Timeline,   // the input timeline of SessionDesc
  Person,     // nobody is injected: the front end's own input (mouse, touch)
};

struct SessionDesc {
  std::unique_ptr<engine::PrefsBackend> store{};   // the profile's store; null keeps it in memory
  engine::ServiceSettings services{};              // validated by the caller
  std::optional<std::uint64_t> seed{};             // fixes the random draws; empty: a fresh one
  Player player = Player::Autopilot;
  std::optional<content::InputTimeline> timeline{};  // required for Player::Timeline
  int levels = 1;  // levels to play: Complete or Fail each count; with a timeline, each level
                   // left through RETRY or NEXT
  double sampleSpeed = 0.0;                        // seconds between "speed_sample" events; 0: none
  engine::Vec2 screenSize{540.0f, 960.0f};         // pixels; a window sets its own every frame
  SceneRegistrar registerScenes{};
};

class GameSession {
 public:
  // Game time allowed per level before a run gives up (a stuck autopilot must not spin forever).
  static constexpr double kSecondsPerLevel = 600.0;
  // With an input timeline, the run goes on this long after its last release.
  static constexpr double kAfterTimeline = 1.0;

  // Makes the engine and opens the store; the embedded levels are loaded (error() when they fail).
  explicit GameSession(SessionDesc desc);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // Registers the scenes, loads the first one and runs its first frame. False when the levels
  // failed to load (error() says why).
  [[nodiscard]] bool Start();
  const std::string& error() const { return error_; }
  // False while the game scene is only a placeholder.
  bool playable() const { return scenes_.playable; }

  // Feeds the player's input for the coming frame (the autopilot, or what the timeline has due).
  // Front ends that run frames themselves call it before each one, never from inside a frame:
  // the autopilot's taps step frames of their own through driver().
  void FeedInput();
  // One headless frame: FeedInput, then a step of the driver.
  void Step();
  // The levels asked for are played, the timeline is over (at its end, or a second after its
  // last action; never before the game scene), or the time limit passed.
  bool Done() const;
  // Stopped by the time limit before the levels asked for were played.
  bool TimedOut() const;
  // Writes the store now.
  void Finish();
  // A letter key: M flips the music and S the sound effects. Returns what the switch is now
  // ("Music off"), or empty for any other letter (or no sound manager live).
  std::string PressLetter(char letter);

  // "Summary: 1 level(s) played, 1 complete, 0 failed, 19.3 s of game time; coins 2, next level 2"
  std::string SummaryLine() const;

  engine::Engine& engine() { return *engine_; }
  engine::HeadlessDriver& driver() { return *driver_; }
  content::EventLog& events() { return engine_->System<content::EventLog>(); }
  const LevelCounter& counter() const { return counter_; }
  const content::LevelLibrary& levels() const { return levels_; }
  const SessionDesc& desc() const { return desc_; }
  double time() const { return engine_->time().time; }
  // The timeline's clock: unscaled seconds since the start, pauses included.
  double runTime() const { return engine_->time().unscaledTime; }
  // The timeline being played, if any.
  const content::TimelinePlayer* timeline() const { return timeline_ ? &*timeline_ : nullptr; }
  // The seed of the random draws: the one asked for, or the fresh one drawn for this session.
  // The event log's first line names it, so any run can be replayed with --seed.
  std::uint64_t seed() const { return seed_; }

 private:
  SessionDesc desc_;
  content::LevelLibrary levels_;
  std::string error_;
  LevelCounter counter_;  // before the engine: its shutdown may still record events
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
  content::GameScenes scenes_;
  std::optional<content::TimelinePlayer> timeline_;
  bool started_ = false;
  std::uint64_t seed_ = 0;
};

}  // namespace app
