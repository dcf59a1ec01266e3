// The headless run of the game from parsed options: the profile folder, the service settings,
// the input timeline and the events file are read here, then a GameSession plays to the end.
// Returns the process exit code: 0 done, 1 the game's data or files failed (an explicit --data,
// --events or --screenshot that cannot be used is refused before play), 2 a bad input timeline.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.hpp"
#include "app/session.hpp"
#include "content/profile_folder.hpp"

namespace app {

struct RunEnvironment {
  std::FILE* out = stdout;  // the story and the summary
  std::FILE* err = stderr;  // what stops the run, and the engine's log
  content::EnvReader env;   // the process environment when empty
  using SceneRegistrar = app::SceneRegistrar;
  SceneRegistrar registerScenes;  // content::RegisterGameScenes when empty
};

// Runs headless, without a window.
int RunHeadless(const AppOptions& options, const RunEnvironment& environment = {});

// True when a window could be opened here (a display is set).
bool HasDisplay(const content::EnvReader& env = {});


// The session the options describe, for any native front end: the profile folder's store, the
// services' settings from that folder and the environment, the seed, the player and the levels.
// An input timeline that cannot be read or parsed is reported on err: the result is then empty
// and exitCode says 2.
struct PreparedSession {
  std::optional<SessionDesc> desc;
  int exitCode = 0;
};
PreparedSession PrepareSession(const AppOptions& options, const RunEnvironment& environment, Player defaultPlayer);

// Why a file cannot be written at path (its folder is missing or not writable, or it is a
// folder), or empty.
std::string OutputFileProblem(const std::filesystem::path& path);

class LogFilter;
// True (with one line on err) when the --events file could not take every event, e.g. a full disk.
bool EventsFileFailed(GameSession& session, const AppOptions& options, LogFilter& log, std::FILE* err);

}  // namespace app
