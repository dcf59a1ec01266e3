#include "app/session.hpp"

#include <chrono>
#include <cstdio>
#include <random>

#include "content/sound_settings.hpp"
#include "content/story/zone_watcher.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/services/services.hpp"
#include "game/economy/stored_keys.hpp"

namespace app {

void LevelCounter::See(const content::LoggedEvent& e) {
  if (e.kind == "level" && finished_) {
    finished_ = false;
    ++left;
  }
  if (e.kind != "state") return;
  const auto it = e.fields.find("state");
  if (it == e.fields.end() || !it->is_string()) return;
  if (*it == "Complete") ++complete;
  if (*it == "Fail") ++failed;
  if (*it == "Complete" || *it == "Fail") finished_ = true;
}

namespace {

// Each launch draws anew unless a seed is given: the platform's entropy, mixed with the clock in
// case a platform's entropy is a fixed sequence. 53 bits, so a JSON reader of any language reads
// the logged seed back exactly.
std::uint64_t FreshSeed() {
  std::random_device entropy;
  const auto high = static_cast<std::uint64_t>(entropy()) << 32;
  const auto clock = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  return ((high | entropy()) ^ (clock * 0x9e3779b97f4a7c15ull)) & ((std::uint64_t{1} << 53) - 1);
}

}  // namespace

GameSession::GameSession(SessionDesc desc) : desc_(std::move(desc)) {
  if (desc_.player == Player::Timeline && !desc_.timeline) desc_.player = Player::Person;
  if (!levels_.LoadEmbedded()) error_ = levels_.error();

  engine_ = std::make_unique<engine::Engine>();
  driver_ = std::make_unique<engine::HeadlessDriver>(*engine_);
  driver_->SetScreenSize(desc_.screenSize);
  seed_ = desc_.seed ? *desc_.seed : FreshSeed();
  engine::Random::Global().Seed(seed_);

  if (desc_.store) engine_->System<engine::PrefsStore>().UseBackend(std::move(desc_.store));
  events().recorded.Add([this](const content::LoggedEvent& e) { counter_.See(e); });
  events().speedSampleSeconds = desc_.sampleSpeed;
  // Configure masks the keys and ad units in every log from here on.
  engine_->System<engine::Services>().Configure(desc_.services);
}

GameSession::~GameSession() {
  // The timeline feeds the driver, which drives the engine: they go in that order.
  timeline_.reset();
  driver_.reset();
  engine_.reset();
}

bool GameSession::Start() {
  if (!error_.empty()) return false;
  if (started_) return true;
  started_ = true;
  // A number, not a string: it must survive being read back as --seed.
  events().Record("session", {{"seed", seed_}});
  scenes_ = desc_.registerScenes ? desc_.registerScenes(engine_->scenes(), levels_)
                                 : content::RegisterGameScenes(engine_->scenes(), levels_);
  // Follows every level the run loads, for the story's "zone" and "end" events.
  engine::GameObject* watcher = engine::GameObject::Create("ZoneWatcher");
  engine::DontDestroyOnLoad(watcher);
  watcher->AddComponent<content::ZoneWatcher>();
  if (desc_.player == Player::Timeline) {
    timeline_.emplace(*driver_, std::move(*desc_.timeline));
    timeline_->onLetter = [this](char letter) { PressLetter(letter); };
  }
  engine_->scenes().LoadSceneNow(scenes_.firstScene);
  driver_->Step();
  return true;
}

void GameSession::FeedInput() {
  if (timeline_)
    timeline_->FeedDue();
  else if (desc_.player == Player::Autopilot && scenes_.autopilot)
    scenes_.autopilot(*driver_);
}

void GameSession::Step() {
  FeedInput();
  driver_->Step();
}

bool GameSession::Done() const {
  if (!scenes_.playable) return true;
  if (!timeline_) return counter_.played() >= desc_.levels || TimedOut();
  if (!timeline_->sawGameScene()) return TimedOut();
  if (counter_.left >= desc_.levels) return true;
  if (const auto end = timeline_->endTime(kAfterTimeline)) {
    // An `end` line is a frame's end, written to the microsecond.
    if (timeline_->timeline().end ? runTime() >= *end - 1e-6 : timeline_->finished() && runTime() > *end)
      return true;
  }
  return TimedOut();
}

bool GameSession::TimedOut() const {
  return counter_.played() < desc_.levels && time() >= kSecondsPerLevel * desc_.levels;
}

void GameSession::Finish() { engine_->System<engine::PrefsStore>().Save(); }

std::string GameSession::PressLetter(char letter) {
  if (letter != 'M' && letter != 'S') return {};
  return content::FlipSound(letter == 'M' ? content::SoundChannel::Music : content::SoundChannel::Effects);
}

std::string GameSession::SummaryLine() const {
  engine::PrefsStore& store = engine_->System<engine::PrefsStore>();
  char line[256];
  std::snprintf(
      line, sizeof line,
      "Summary: %d level(s) played, %d complete, %d failed, %.1f s of game time; coins %d, next level %lld",
      counter_.played(), counter_.complete, counter_.failed, time(), store.GetInt(Dovrane::StoredKeys::Coins),
      // Stored from 0, shown from 1; widened, since the store may hold anything until the game checks it.
      static_cast<long long>(store.GetInt(Dovrane::StoredKeys::LevelNumber)) + 1);
  return line;
}

}  // namespace app
