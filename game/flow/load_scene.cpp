/*
 * Asks the engine's scene service to load the scene named in sceneName.
 */
#include "game/flow/load_scene.hpp"
#include "engine/core/engine.hpp"

void LoadScene::LoadGivenScene() { engine::Scenes().LoadScene(sceneName); }
