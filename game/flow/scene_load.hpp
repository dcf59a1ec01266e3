// Loads a scene by name, or reloads the current one, asynchronously in single mode. Meant for UI
// controls (the complete and fail screens' buttons); the load activates as soon as it is ready.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.hpp"

class SceneLoad : public engine::Component {
 public:
  std::string sceneName;  // may be empty

  // Loads sceneName; an empty name is ignored.
  void LoadScene();
  // Loads sceneName, which first becomes the active scene's name when empty.
  void ReloadScene();

 private:
  void StartLoad();
  std::shared_ptr<engine::AsyncOperation> pending_;  // a load this component started
};
