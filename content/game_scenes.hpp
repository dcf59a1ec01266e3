// The scenes the executable registers, and what the headless run needs from them.
// Splash at build index 0, GameScene at 1, and the built-in autopilot.
#pragma once

#include <functional>
#include <string>

#include "content/level_library.hpp"
#include "engine/core/scene_manager.hpp"
#include "engine/platform/headless.hpp"

namespace content {

struct GameScenes {
  bool playable = false;   // false while only the placeholder exists
  std::string firstScene;  // loaded at start-up
  // Called before every headless frame when no input timeline is given: holds and releases
  // like a good player. Empty while nothing is playable.
  std::function<void(engine::HeadlessDriver&)> autopilot;
};

// Registers the scenes built from the level library, which must outlive the scenes.
GameScenes RegisterGameScenes(engine::SceneManager& scenes, const LevelLibrary& levels);

}  // namespace content
