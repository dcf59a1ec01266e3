// The scene builders: the splash (build index 0) and the game scene (1) with every level of the
// library. The library must outlive the registered scenes.
#pragma once

#include "content/level_library.hpp"

namespace content {

inline constexpr const char* kSplashScene = "Splash";
inline constexpr const char* kGameScene = "GameScene";

void BuildSplashScene();
void BuildGameScene(const LevelLibrary& levels);

}  // namespace content
