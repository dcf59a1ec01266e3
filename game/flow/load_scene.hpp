// Loads a named scene at once (at the start of the next frame), in single mode. Meant for UI
// controls.
#pragma once

#include <string>

#include "engine/core/component.hpp"

class LoadScene : public engine::Component {
 public:
  std::string sceneName = "GameScene";

  void LoadGivenScene();
};
