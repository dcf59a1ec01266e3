#include "app/run.hpp"

#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "app/app_names.hpp"
#include "app/log_filter.hpp"
#include "app/story_printer.hpp"
#include "content/input_timeline.hpp"
#include "engine/core/log.hpp"
#include "engine/prefs/prefs_file_backend.hpp"

namespace app {

namespace {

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

}  // namespace

bool HasDisplay(const content::EnvReader& env) {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* v = ReadEnv(env, name);
    if (v && *v) return true;
  }
  return false;
}

PreparedSession PrepareSession(const AppOptions& options, const RunEnvironment& environment,
                               Player defaultPlayer) {
  PreparedSession prepared;
  SessionDesc desc;
  desc.player = options.autoplay ? Player::Autopilot : defaultPlayer;
  // The input timeline is checked before anything starts, so a bad line costs nothing.
  if (!options.inputFile.empty()) {
    std::string text;
    if (!ReadFile(options.inputFile, text)) {
      std::fprintf(environment.err, "holdline: cannot read the input file '%s'\n", options.inputFile.c_str());
      prepared.exitCode = 2;
      return prepared;
    }
    content::TimelineParseResult parsed = content::ParseTimeline(text);
    if (!parsed.timeline) {
      std::fprintf(environment.err, "holdline: %s: %s\n", options.inputFile.c_str(), parsed.error.c_str());
      prepared.exitCode = 2;
      return prepared;
    }
    desc.timeline = std::move(parsed.timeline);
    desc.player = Player::Timeline;
  }
  const auto folder = content::ChooseProfileFolder(options.dataDir, environment.env);
  desc.store = content::OpenProfileBackend(folder);
  // Keys and ad units come from the settings file in the data folder or the environment.
  desc.services = engine::ServiceSettings::Resolve(kEnvPrefix, folder / "services.json", environment.env).Validated();
  desc.seed = options.seed;
  desc.levels = options.levels;
  desc.registerScenes = environment.registerScenes;
  prepared.desc = std::move(desc);
  return prepared;
}

int RunHeadless(const AppOptions& options, const RunEnvironment& environment) {
  std::FILE* out = environment.out;
  std::FILE* err = environment.err;
  LogFilter log(err, options.verbose ? LogDetail::All : LogDetail::Problems);
  PreparedSession prepared = PrepareSession(options, environment, Player::Autopilot);
  if (!prepared.desc) return prepared.exitCode;

  GameSession session(std::move(*prepared.desc));
  if (!options.eventsFile.empty() && !session.events().UseFile(options.eventsFile)) {
    std::fprintf(err, "holdline: cannot write the events file '%s'\n", options.eventsFile.c_str());
    return 1;
  }
  StoryPrinter story(session, out);
  if (!session.Start()) {
    std::fprintf(err, "holdline: %s\n", session.error().c_str());
    return 1;
  }
  if (!session.playable()) {
    std::fprintf(out, "Holdline: %d levels loaded, but the game scene is not built yet; nothing to play.\n",
                 session.levels().count());
    return 0;
  }
  // The headless front end: the player fed before each frame, the log written out after it.
  session.driver().Run({.size = session.desc().screenSize,
                        .beforeFrame = [&session] { session.FeedInput(); },
                        .afterFrame = [&log] { log.Flush(); },
                        .done = [&session] { return session.Done(); }},
                       std::numeric_limits<int>::max());
  session.Finish();
  story.Flush();

  std::fprintf(out, "%s\n", session.SummaryLine().c_str());
  if (session.TimedOut())
    std::fprintf(out, "Stopped after %.0f s of game time without finishing the levels asked for\n",
                 session.time());
  return 0;
}

}  // namespace app
