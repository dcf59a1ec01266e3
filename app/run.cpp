#include "app/run.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <system_error>

#include "app/app_names.hpp"
#include "app/log_filter.hpp"
#include "app/story_printer.hpp"
#include "content/input_timeline.hpp"
#include "engine/core/bounded_file.hpp"
#include "engine/core/log.hpp"
#include "engine/core/outside_text.hpp"
#include "engine/prefs/prefs_file_backend.hpp"

namespace app {

namespace {

const char* ReadEnv(const content::EnvReader& env, const char* name) {
  return env ? env(name) : std::getenv(name);
}

// Paths come from outside: escaped and cut, like every outside text in a line.
std::string Quoted(const std::string& path) { return "'" + engine::OutsideText(path, 200) + "'"; }

}  // namespace

// Why a file cannot be written at path (its folder is missing or not writable), or empty.
std::string OutputFileProblem(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  if (!std::filesystem::exists(folder, ec)) return "the folder " + Quoted(folder.string()) + " does not exist";
  if (!std::filesystem::is_directory(folder, ec)) return Quoted(folder.string()) + " is not a folder";
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return "the folder " + Quoted(folder.string()) + " is not writable: " + std::strerror(errno);
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  return {};
}

namespace {

// Reads and parses a timeline named on the command line; empty (with one line on err) when it
// cannot be used.
std::optional<content::InputTimeline> ReadTimeline(const std::string& path, std::FILE* err) {
  const engine::BoundedRead read = engine::ReadBoundedFile(path, content::kMaxTimelineBytes);
  if (!read.ok()) {
    std::fprintf(err, "holdline: cannot read the input file %s (%s)\n", Quoted(path).c_str(), read.error.c_str());
    return std::nullopt;
  }
  content::TimelineParseResult parsed = content::ParseTimeline(read.text);
  if (!parsed.timeline) {
    std::fprintf(err, "holdline: %s: %s\n", engine::OutsideText(path, 200).c_str(), parsed.error.c_str());
    return std::nullopt;
  }
  return std::move(parsed.timeline);
}

}  // namespace

bool EventsFileFailed(GameSession& session, const AppOptions& options, LogFilter& log, std::FILE* err) {
  if (options.eventsFile.empty() || session.events().fileError().empty()) return false;
  log.Discard();
  std::fprintf(err, "holdline: cannot write the events file %s (%s); it is incomplete\n",
               Quoted(options.eventsFile).c_str(), session.events().fileError().c_str());
  return true;
}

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
  const std::string& timelineFile = options.replayFile.empty() ? options.inputFile : options.replayFile;
  if (!timelineFile.empty()) {
    desc.timeline = ReadTimeline(timelineFile, environment.err);
    if (!desc.timeline) {
      prepared.exitCode = 2;
      return prepared;
    }
    if (!options.replayFile.empty() && !desc.timeline->seed) {
      std::fprintf(environment.err,
                   "holdline: %s is not a recorded run (it has no 'seed' line); play it with --input\n",
                   Quoted(timelineFile).c_str());
      prepared.exitCode = 2;
      return prepared;
    }
    desc.player = Player::Timeline;
  }
  if (!options.recordFile.empty()) {
    if (const std::string problem = OutputFileProblem(options.recordFile); !problem.empty()) {
      std::fprintf(environment.err, "holdline: cannot write the recording %s (%s)\n",
                   Quoted(options.recordFile).c_str(), problem.c_str());
      prepared.exitCode = 1;
      return prepared;
    }
  }
  if (!options.screenshotFile.empty()) {
    if (const std::string problem = OutputFileProblem(options.screenshotFile); !problem.empty()) {
      std::fprintf(environment.err, "holdline: cannot write the screenshot %s (%s)\n",
                   Quoted(options.screenshotFile).c_str(), problem.c_str());
      prepared.exitCode = 1;
      return prepared;
    }
  }
  const auto folder = content::ChooseProfileFolder(options.dataDir, environment.env);
  if (const std::string problem = content::ProfileFolderProblem(folder); problem.empty()) {
    desc.store = content::OpenProfileBackend(folder);
  } else if (!options.dataDir.empty()) {
    // Asked for by name: playing on without it would lose the run's progress unseen.
    std::fprintf(environment.err, "holdline: cannot use the data folder %s (%s)\n", Quoted(folder.string()).c_str(),
                 problem.c_str());
    prepared.exitCode = 1;
    return prepared;
  } else {
    std::fprintf(environment.err,
                 "holdline: progress is not being saved: cannot use the data folder %s (%s)\n",
                 Quoted(folder.string()).c_str(), problem.c_str());
    desc.store = std::make_unique<content::UnsavedProfileBackend>(problem);  // the home screen says so too
  }
  // Keys and ad units come from the settings file in the data folder or the environment.
  desc.services = engine::ServiceSettings::Resolve(kEnvPrefix, folder / "services.json", environment.env).Validated();
  desc.seed = options.seed;
  desc.levels = options.levels;
  desc.sampleSpeed = options.sampleSpeed;
  if (!options.replayFile.empty()) {
    // The recorded run as it was: its seed, screen and starting profile (kept in memory: the
    // player's own profile is not touched), to its recorded end unless --levels says otherwise.
    const content::InputTimeline& run = *desc.timeline;
    desc.seed = run.seed;
    auto text = std::make_shared<std::optional<std::string>>(run.profile);
    desc.store = std::make_unique<engine::MemoryPrefsBackend>(std::move(text));
    if (run.screen) desc.screenSize = *run.screen;
    if (!options.levelsGiven) desc.levels = std::numeric_limits<int>::max() / 2;
  }
  desc.registerScenes = environment.registerScenes;
  prepared.desc = std::move(desc);
  return prepared;
}

int RunHeadless(const AppOptions& options, const RunEnvironment& environment) {
  std::FILE* out = environment.out;
  std::FILE* err = environment.err;
  if (!options.recordFile.empty()) {
    std::fprintf(err, "holdline: --record records play in a window, and there is no display here\n");
    return 2;
  }
  LogFilter log(err, options.verbose ? LogDetail::All : LogDetail::Problems);
  PreparedSession prepared = PrepareSession(options, environment, Player::Autopilot);
  if (!prepared.desc) return prepared.exitCode;

  GameSession session(std::move(*prepared.desc));
  if (!options.eventsFile.empty() && !session.events().UseFile(options.eventsFile)) {
    log.Discard();
    std::fprintf(err, "holdline: cannot write the events file %s (%s)\n", Quoted(options.eventsFile).c_str(),
                 session.events().fileError().c_str());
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
  return EventsFileFailed(session, options, log, err) ? 1 : 0;
}

}  // namespace app
