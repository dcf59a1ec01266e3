#include "game/flow/load_scene.hpp"

void LoadScene::LoadGivenScene() { engine::Scenes().LoadScene(sceneName); }
