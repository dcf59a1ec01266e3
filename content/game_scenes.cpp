#include "content/game_scenes.hpp"

#include "engine/core/game_object.hpp"

namespace content {

// TEMPORARY placeholder, replaced by the scene builders.
GameScenes RegisterGameScenes(engine::SceneManager& scenes, const LevelLibrary& /*levels*/) {
  scenes.Register("Placeholder", [] { engine::GameObject::Create("Placeholder"); });
  GameScenes result;
  result.firstScene = "Placeholder";
  return result;
}

}  // namespace content
