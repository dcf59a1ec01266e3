// One run of the game from parsed options: the profile, the services, the levels, the scenes,
// the event log and the frame loop. Returns the process exit code: 0 done, 1 the game's data or
// files failed, 2 a bad input timeline.
#pragma once

#include <cstdio>
#include <functional>

#include "app/app_options.hpp"
#include "content/game_scenes.hpp"
#include "content/profile_folder.hpp"

namespace app {

struct RunEnvironment {
  std::FILE* out = stdout;  // events and the summary
  std::FILE* err = stderr;  // what stops the run
  content::EnvReader env;   // the process environment when empty
  // Registers the scenes; content::RegisterGameScenes when empty (tests put in their own).
  using SceneRegistrar =
      std::function<content::GameScenes(engine::SceneManager&, const content::LevelLibrary&)>;
  SceneRegistrar registerScenes;
};

// Runs headless (the only front end built into the executable so far).
int RunHeadless(const AppOptions& options, const RunEnvironment& environment = {});

// True when a window could be opened here (a display is set).
bool HasDisplay(const content::EnvReader& env = {});

}  // namespace app
