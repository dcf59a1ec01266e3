// A small game scene for the screen tests: the state hub, a canvas with the four panels, the
// tap-to-play button (not interactable, hint hidden, bound to TapToPlay as the scene binds it)
// and the level label.
#pragma once

#include "engine/ui/canvas.hpp"
#include "game/flow/game_controller.hpp"
#include "tests/game/scene_parts.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {

class ScreensTest : public EngineTest {
 protected:
  void SetUp() override {
    engine.scenes().Register("GameScene", [this] { BuildScene(); });
    engine.scenes().LoadSceneNow("GameScene");
  }

  void BuildScene() {
    using namespace engine;
    GameObject::Create("Hub")->AddComponent<GameController>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    ui = BuildScreens(canvas->transform());
  }

  // Which panels are active: gameplay, home, complete, fail.
  std::vector<bool> Panels() const {
    return {ui->gamplayPanel->activeSelf(), ui->homePanel->activeSelf(), ui->competePanel->activeSelf(),
            ui->levelFailPanel->activeSelf()};
  }
  engine::Button& TapButton() const { return *ui->tapButton; }
  engine::GameObject& Hint() const { return TapButton().transform().GetChild(0)->gameObject(); }
  void Request(GameState s) { GameController::changeGameState.Raise(s); }

  engine::Ref<UIManager> ui;
};

}  // namespace holdline::testing
