/*
 * Runs the game scene inside the test process and turns test steps into pointer input and frames.
 * StartProcess builds the engine, puts the headless driver on it and registers scenes made from
 * the library that SetUp loaded; LoadGame starts a process by itself when none is running. The
 * accessors look the live objects up at each call instead of caching them, so they can be used
 * again after a reload. The input helpers share holding_, which keeps presses and releases paired.
 */
#include "tests/e2e/game_scene_fixture.hpp"

#include <unistd.h>

#include <algorithm>

#include "content/game_scenes.hpp"
#include "content/profile_folder.hpp"
#include "content/scenes/game_scene.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/services/services.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/upgrade_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/vehicle_speed.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/support/test_folder.hpp"

namespace holdline::e2e {

namespace fs = std::filesystem;

namespace {

// The phone-sized screen the executable uses.
constexpr engine::Vec2 kScreen{540.0f, 960.0f};

// Made-up ids of the right shapes, so the banner and the interstitial run on the local network.
engine::ServiceSettings TestServices() {
  engine::ServiceSettings s;
  s.adSdkKey = std::string(43, 'a') + std::string(43, '7');
  s.bannerAdUnitId = "0123456789abcdef";
  s.interstitialAdUnitId = "fedcba9876543210";
  return s.Validated();
}

// Scans the current global engine in object order and returns the first match. Inactive objects
// are passed over, so null can also mean that the component is there but hidden.
template <class T>
T* FindComponent() {
  for (const auto& o : engine::Engine::Get().objects())
    if (o && o->IsAlive() && o->activeInHierarchy())
      if (T* c = o->GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace

void GameSceneTest::SetUp() {
  profile = holdline::testing::FreshTestFolder("holdline_e2e_scene_", false);
  // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a library that did
  // not load.
  ASSERT_TRUE(library.Load(FixtureLevelFiles())) << library.error();
}

void GameSceneTest::TearDown() {
  // Stopping saves the store, so it has to come before the folder is removed. The error code
  // overload keeps a failed removal from throwing out of the teardown.
  StopProcess();
  std::error_code ec;
  fs::remove_all(profile, ec);
}

void GameSceneTest::StartProcess(bool persistent) {
  // Without this, the assignment below would construct the new engine while the old one was still
  // alive, and the old store would not have been saved first.
  StopProcess();
  engine_ = std::make_unique<engine::Engine>();
  driver_ = std::make_unique<engine::HeadlessDriver>(*engine_);
  driver_->SetScreenSize(kScreen);
  // The same seed for each process makes runs repeatable: a frame count measured in one process
  // can be used in the next.
  engine::Random::Global().Seed(1234);
  if (persistent) content::OpenProfile(engine_->System<engine::PrefsStore>(), profile);
  engine::Services::Get().Configure(TestServices());
  content::RegisterGameScenes(engine_->scenes(), library);
  // The new driver has had no press yet, whatever the previous one was left holding.
  holding_ = false;
}

void GameSceneTest::StopProcess() {
  if (!engine_) return;
  // The save needs the engine that owns the store. The driver goes before the engine because it
  // was built on a reference to it.
  engine::Prefs::Save();
  driver_.reset();
  engine_.reset();
}

void GameSceneTest::RestartProcess() {
  StopProcess();
  // The default argument applies, so the new process opens the profile even if the last one was
  // started without it.
  StartProcess();
}

void GameSceneTest::LoadGame() {
  if (!engine_) StartProcess();
  engine_->scenes().LoadSceneNow(content::kGameScene);
  driver_->Step();
}

void GameSceneTest::LoadGameWith(const std::function<void()>& setStore) {
  LoadGame();
  setStore();
  // Both loads run in the same engine; the second one builds the scene from the values just
  // stored.
  engine::Prefs::Save();
  LoadGame();
}

double GameSceneTest::Now() const { return engine_->time().time; }

UIManager& GameSceneTest::Ui() {
  UIManager* ui = FindComponent<UIManager>();
  EXPECT_NE(ui, nullptr) << "the game scene has no UIManager";
  return *ui;
}

CoinsManager& GameSceneTest::Wallet() {
  CoinsManager* w = CoinsManager::Instance.Get();
  EXPECT_NE(w, nullptr) << "the game scene has no CoinsManager";
  return *w;
}

UpgradeManager& GameSceneTest::Upgrades() {
  UpgradeManager* u = FindComponent<UpgradeManager>();
  EXPECT_NE(u, nullptr) << "the game scene has no UpgradeManager";
  return *u;
}

PessengerData& GameSceneTest::Riders() {
  PessengerData* p = ReferenceManager::instance ? ReferenceManager::instance->pessengerData.Get() : nullptr;
  EXPECT_NE(p, nullptr) << "the registry has no rider tally";
  return *p;
}

BusBase& GameSceneTest::Bus() {
  BusBase* b = ReferenceManager::instance ? ReferenceManager::instance->mainBus.Get() : nullptr;
  EXPECT_NE(b, nullptr) << "the registry has no main bus";
  return *b;
}

engine::SplineFollower& GameSceneTest::Follower() {
  engine::SplineFollower* f = holdline::VehicleFollower();
  EXPECT_NE(f, nullptr) << "the bus controller drives no spline follower";
  return *f;
}

const content::LevelRoot& GameSceneTest::Level() {
  const content::LevelRoot* root = content::LevelRoot::active.Get();
  EXPECT_NE(root, nullptr) << "no level is active";
  return *root;
}

GameState GameSceneTest::State() {
  GameController* c = FindComponent<GameController>();
  EXPECT_NE(c, nullptr) << "the game scene has no GameController";
  // Falling back to Home keeps a wait for Gameplay from ending as if the run had begun.
  return c ? c->gameState : GameState::Home;
}

double GameSceneTest::Distance() { return Follower().distance(); }
float GameSceneTest::Speed() { return holdline::VehicleSpeed(); }

engine::GameObject* GameSceneTest::Named(std::string_view name) {
  for (const auto& o : engine_->objects())
    if (o && o->IsAlive() && o->activeInHierarchy() && o->name() == name) return o.get();
  return nullptr;
}

engine::Button& GameSceneTest::ButtonNamed(std::string_view name) {
  engine::GameObject* o = Named(name);
  engine::Button* b = o ? o->GetComponentInChildren<engine::Button>() : nullptr;
  EXPECT_NE(b, nullptr) << "no active button named " << name;
  return *b;
}

std::string GameSceneTest::TextOf(const engine::Ref<engine::Text>& label) {
  EXPECT_TRUE(label) << "the scene has no such label";
  return label ? label->text() : std::string();
}

engine::Button& GameSceneTest::ButtonOn(engine::GameObject* panel) {
  engine::Button* b = panel ? panel->GetComponentInChildren<engine::Button>() : nullptr;
  EXPECT_NE(b, nullptr) << "the panel has no active button";
  return *b;
}

void GameSceneTest::Tap(engine::Button& button) {
  const auto* rect = button.gameObject().GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr) << button.name() << " has no rectangle to tap";
  // Lifts a finger left down by Hold first, so that the tap is a press of its own and holding_
  // stays true to the driver.
  Release();
  driver_->Tap(rect->ScreenRect().center());
}

// The assertions leave only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the
// test as well.
void GameSceneTest::Play() {
  engine::Button* play = Ui().tapButton.Get();
  ASSERT_NE(play, nullptr);
  ASSERT_TRUE(StepUntil([&] { return play->interactable(); }, 3.0f)) << "tap to play never woke up";
  Tap(*play);
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Gameplay; }, 1.0f));
}

void GameSceneTest::Hold() {
  if (holding_) return;
  holding_ = true;
  driver_->PointerDown(driver_->ScreenCentre());
}

void GameSceneTest::Release() {
  // Only a press made by Hold is lifted, so calling this twice sends a single pointer up.
  if (!holding_) return;
  holding_ = false;
  driver_->PointerUp();
}

bool GameSceneTest::DriveTo(double distance, float maxSeconds) {
  Hold();
  // The finger stays down on return, even after a timeout. The comparison expects distance to
  // grow; on a backwards level a target ahead is already satisfied at the start.
  return StepUntil([&] { return Distance() >= distance; }, maxSeconds);
}

// Were the slow-down factor 4, a bus at speed 20 would coast 20 / 4 = 5 further, so a target of 40
// would let go at 35.
bool GameSceneTest::ReleaseToStopAt(double distance, float maxSeconds) {
  Hold();
  // Released, the speed falls by a share of itself each step: it coasts speed / rate further.
  const bool reached = StepUntil(
      [&] { return Distance() + Speed() / content::tuning::kSlowDownFactor >= distance; }, maxSeconds);
  Release();
  return reached;
}

bool GameSceneTest::StopAt(double distance, float maxSeconds) {
  const bool reached = ReleaseToStopAt(distance, maxSeconds);
  // The wait comes first in the expression so that the bus comes to rest even when the distance
  // was not reached. The speed shrinks by a share of itself, hence a small threshold and not zero.
  return StepUntil([&] { return Speed() < 0.05f; }, 10.0f) && reached;
}

int GameSceneTest::CountPopups(std::string_view kind, float seconds) {
  // Popups are pooled: one shows when its object turns active.
  std::vector<engine::Ref<engine::GameObject>> shown;
  auto isShown = [&](const engine::GameObject* o) {
    return std::any_of(shown.begin(), shown.end(), [o](const auto& r) { return r.Get() == o; });
  };
  // Counts changes from hidden to active, not objects: a pooled popup seen active, then hidden,
  // then active again adds 2, while one that stays up for many frames adds 1.
  int count = 0;
  StepUntil(
      [&] {
        for (const auto& o : engine_->objects()) {
          if (!o || o->name() != kind) continue;
          const bool active = o->activeInHierarchy();
          if (active && !isShown(o.get())) {
            ++count;
            shown.emplace_back(o.get());
          } else if (!active) {
            // Forgetting a hidden popup is what lets its next showing count again.
            std::erase_if(shown, [&](const auto& r) { return r.Get() == o.get(); });
          }
        }
        // Never satisfied, so the frames run for the whole time given.
        return false;
      },
      seconds);
  return count;
}

std::vector<std::string> GameSceneTest::ProgressCalls() const {
  std::vector<std::string> out;
  for (const auto& c : engine::Services::Get().log().calls()) {
    // Of the ad calls only interstitial shows pass, so banner traffic does not disturb the
    // expected list, which keeps the log's order.
    const bool progress = (c.service == "attribution" && c.call == "SendEvent") ||
                          (c.service == "analytics" && c.call == "LogEvent") ||
                          (c.service == "ads" && c.call == "ShowInterstitial");
    if (progress) out.push_back(c.ToString());
  }
  return out;
}

}  // namespace holdline::e2e
