#include "app/run.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "content/event_log.hpp"
#include "content/game_scenes.hpp"
#include "content/input_timeline.hpp"
#include "content/level_library.hpp"
#include "content/timeline_player.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/services/services.hpp"

namespace app {

namespace {

// Game time allowed per level before the run gives up (a stuck autopilot must not spin forever).
constexpr double kSecondsPerLevel = 600.0;
// With an input timeline, the run goes on this long after its last release.
constexpr double kAfterTimeline = 1.0;

const char* ReadEnv(const content::EnvReader& env, const char* name) {
  return env ? env(name) : std::getenv(name);
}

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return static_cast<bool>(in) || in.eof();
}

// Counts finished levels from the "state" events the game scene writes.
struct LevelCounter {
  int complete = 0;
  int failed = 0;
  int played() const { return complete + failed; }
  void See(const content::LoggedEvent& e) {
    if (e.kind != "state") return;
    const auto it = e.fields.find("state");
    if (it == e.fields.end() || !it->is_string()) return;
    if (*it == "Complete") ++complete;
    if (*it == "Fail") ++failed;
  }
};

}  // namespace

bool HasDisplay(const content::EnvReader& env) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = ReadEnv(env, name);
    if (v && *v) return true;
  }
  return false;
}

int RunHeadless(const AppOptions& options, const RunEnvironment& environment) {
  std::FILE* out = environment.out;
  std::FILE* err = environment.err;

  // The input timeline is checked before anything starts, so a bad line costs nothing.
  std::optional<content::InputTimeline> timeline;
  if (!options.inputFile.empty()) {
    std::string text;
    if (!ReadFile(options.inputFile, text)) {
      std::fprintf(err, "holdline: cannot read the input file '%s'\n", options.inputFile.c_str());
      return 2;
    }
    content::TimelineParseResult parsed = content::ParseTimeline(text);
    if (!parsed.timeline) {
      std::fprintf(err, "holdline: %s: %s\n", options.inputFile.c_str(), parsed.error.c_str());
      return 2;
    }
    timeline = std::move(parsed.timeline);
  }

  content::LevelLibrary levels;
  if (!levels.LoadEmbedded()) {
    std::fprintf(err, "holdline: %s\n", levels.error().c_str());
    return 1;
  }

  LevelCounter counter;  // before the engine: its shutdown may still record events
  engine::Engine engine;
  engine::HeadlessDriver driver(engine);
  driver.SetScreenSize({540.0f, 960.0f});
  if (options.seed) engine::Random::Global().Seed(*options.seed);

  const auto folder = content::ChooseProfileFolder(options.dataDir, environment.env);
  content::OpenProfile(engine.System<engine::PrefsStore>(), folder);

  auto& events = engine.System<content::EventLog>();
  if (!options.eventsFile.empty() && !events.UseFile(options.eventsFile)) {
    std::fprintf(err, "holdline: cannot write the events file '%s'\n", options.eventsFile.c_str());
    return 1;
  }
  events.recorded.Add([&](const content::LoggedEvent& e) {
    counter.See(e);
    std::fprintf(out, "%s\n", e.Line().c_str());
  });

  // Keys and ad units come from the settings file in the data folder or the environment;
  // Configure masks them in every log.
  const auto settings =
      engine::ServiceSettings::Resolve(folder / "services.json", environment.env).Validated();
  engine::Services::Get().Configure(settings);

  const content::GameScenes scenes = environment.registerScenes
                                         ? environment.registerScenes(engine.scenes(), levels)
                                         : content::RegisterGameScenes(engine.scenes(), levels);
  engine.scenes().LoadSceneNow(scenes.firstScene);
  driver.Step();

  if (!scenes.playable) {
    std::fprintf(out,
                 "Holdline: %d levels loaded, but the game scene is not built yet; nothing to play. "
                 "Profile: %s\n",
                 levels.count(), content::ProfileStoreFile(folder).string().c_str());
    return 0;
  }

  std::optional<content::TimelinePlayer> player;
  if (timeline) player.emplace(driver, std::move(*timeline));
  const double limit = kSecondsPerLevel * options.levels;
  const auto now = [&] { return engine.time().time; };
  while (counter.played() < options.levels && now() < limit) {
    if (player) {
      if (player->finished() && now() > player->endTime() + kAfterTimeline) break;
      player->FeedDue();
    } else if (scenes.autopilot) {
      scenes.autopilot(driver);
    }
    driver.Step();
  }
  engine::Prefs::Save();

  std::fprintf(
      out, "Summary: %d level(s) played, %d complete, %d failed, %.1f s of game time; coins %d, level %d\n",
      counter.played(), counter.complete, counter.failed, now(), engine::Prefs::GetInt("Coins"),
      engine::Prefs::GetInt("LevelNumber"));
  if (counter.played() < options.levels && !player)
    std::fprintf(out, "Stopped after %.0f s of game time without finishing the levels asked for\n", now());
  return 0;
}

}  // namespace app
