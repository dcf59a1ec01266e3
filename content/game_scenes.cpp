/*
 * Registers the two scenes and hands back the start scene and the headless pilot.
 */
#include "content/game_scenes.hpp"

#include "content/autopilot/autopilot.hpp"
#include "content/scenes/game_scene.hpp"

namespace content {

GameScenes RegisterGameScenes(engine::SceneManager& scenes, const LevelLibrary& levels) {
  scenes.Register(kSplashScene, [] { BuildSplashScene(); });
  scenes.Register(kGameScene, [&levels] { BuildGameScene(levels); });
  GameScenes result;
  result.playable = true;
  result.firstScene = kSplashScene;
  // Copies of the std::function share this one pilot, and so its state.
  result.autopilot = [pilot = std::make_shared<Autopilot>()](engine::HeadlessDriver& d) { (*pilot)(d); };
  return result;
}

}  // namespace content
