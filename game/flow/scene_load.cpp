#include "game/flow/scene_load.hpp"

void SceneLoad::LoadScene() {
  if (sceneName.empty()) return;
  StartLoad();
}

void SceneLoad::ReloadScene() {
  if (sceneName.empty()) sceneName = engine::Scenes().ActiveSceneName();
  StartLoad();
}

void SceneLoad::StartLoad() {
  // A second tap before the first load has switched in would load the scene twice in a row.
  if (pending_ && !pending_->isDone()) {
    engine::log::Info("SceneLoad: a load is already running; this request is ignored");
    return;
  }
  pending_ = engine::Scenes().LoadSceneAsync(sceneName);
}
