// The real game scene built from the fixture levels, driven frame by frame through the headless
// driver the way a player would: taps on the buttons' screen positions, holding and releasing the
// screen. A "process" is one engine on the test's own profile folder; restarting the process
// keeps the folder, so whatever the store wrote survives as it would between two runs.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/level_library.hpp"
#include "content/scenes/level_root.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/headless.hpp"
#include "game/flow/game_state.hpp"
#include "tests/e2e/fixture_levels.hpp"

namespace engine {
class Button;
class SplineFollower;
class Text;
}  // namespace engine
class BusBase;
class CoinsManager;
class PessengerData;
class UIManager;
class UpgradeManager;

namespace holdline::e2e {

class GameSceneTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Process lifetime. Start makes an engine whose store lives in the profile folder (when
  // persistent) and registers the game's scenes built from the fixture library; nothing loads yet.
  void StartProcess(bool persistent = true);
  void StopProcess();
  void RestartProcess();

  // Loads the game scene at once and runs its first frame.
  void LoadGame();
  // A first run on this profile (the scene seeds the store), then setStore changes the store and
  // the game scene loads again: the state a player reaches after earlier sessions.
  void LoadGameWith(const std::function<void()>& setStore);

  engine::Engine& engine() { return *engine_; }
  engine::HeadlessDriver& driver() { return *driver_; }
  double Now() const;

  // Runs frames until pred holds or maxSeconds of game time pass; whether it held.
  template <class Pred>
  bool StepUntil(Pred pred, float maxSeconds) {
    return driver_->StepUntil(pred, maxSeconds);
  }
  void StepSeconds(float seconds) { driver_->StepSeconds(seconds); }

  // The live scene. Each asserts (in the test) that the part is there.
  UIManager& Ui();
  CoinsManager& Wallet();
  UpgradeManager& Upgrades();
  PessengerData& Riders();
  BusBase& Bus();
  engine::SplineFollower& Follower();
  const content::LevelRoot& Level();
  GameState State();
  double Distance();  // along the active track
  float Speed();

  // The first live component of this type in the active level's content, or null.
  template <class T>
  T* FindInLevel() {
    const content::LevelRoot* root = content::LevelRoot::active.Get();
    return root ? root->gameObject().GetComponentInChildren<T>(true) : nullptr;
  }
  // The first active object of this name anywhere, or null.
  engine::GameObject* Named(std::string_view name);
  // The button on an active object of that name or below it.
  engine::Button& ButtonNamed(std::string_view name);
  // What a label of the scene shows; empty (and a failure) when it is absent.
  std::string TextOf(const engine::Ref<engine::Text>& label);
  // The first button on a panel.
  engine::Button& ButtonOn(engine::GameObject* panel);

  // Input. A tap goes down and up at the centre of the button's rectangle on the screen.
  void Tap(engine::Button& button);
  // Waits for the tap-to-play button to wake up, taps it and expects the Gameplay state.
  void Play();
  void Hold();
  void Release();
  // Holds until the bus has covered this distance; whether it did within maxSeconds.
  bool DriveTo(double distance, float maxSeconds = 30.0f);
  // Holds, then lets go where coasting brings the bus to a stop at this distance; whether it got
  // there within maxSeconds. Returns at the release.
  bool ReleaseToStopAt(double distance, float maxSeconds = 30.0f);
  // The same, then waits until the bus stands.
  bool StopAt(double distance, float maxSeconds = 30.0f);

  // Runs frames for this long and counts the reaction popups of this kind ("Smile", "Sad",
  // "Cool", "Happy", "Cash") that came up meanwhile.
  int CountPopups(std::string_view kind, float seconds);

  // Calls the service back ends recorded, as "service.call {args}", for the calls that report the
  // game's progress: attribution events, analytics events and interstitial shows.
  std::vector<std::string> ProgressCalls() const;

  engine::LogCapture log;  // before the engine: its shutdown still writes
  std::filesystem::path profile;
  content::LevelLibrary library;

 private:
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::HeadlessDriver> driver_;
  bool holding_ = false;
};

}  // namespace holdline::e2e
