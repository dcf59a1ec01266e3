// A small game scene for the screen tests: the state hub, a canvas with the four panels, the
// tap-to-play button (not interactable, hint hidden, bound to TapToPlay as the scene binds it)
// and the level label.
#pragma once

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/game_controller.hpp"
#include "game/ui/ui_manager.hpp"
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
    auto panel = [&](const char* name) {
      GameObject* p = GameObject::Create(name, &canvas->transform());
      p->AddComponent<RectTransform>();
      return p;
    };
    GameObject* home = panel("Home");
    GameObject* gameplay = panel("Gameplay");
    GameObject* complete = panel("Complete");
    GameObject* fail = panel("Fail");

    GameObject* buttonObject = GameObject::Create("TapToPlay", &home->transform());
    buttonObject->AddComponent<RectTransform>(RectTransformDesc{.sizeDelta = {400.0f, 200.0f}});
    buttonObject->AddComponent<Image>();
    auto* button = buttonObject->AddComponent<Button>(ButtonDesc{.interactable = false});
    GameObject* hint = GameObject::Create("Hint", &buttonObject->transform());
    hint->AddComponent<RectTransform>();
    hint->SetActive(false);

    GameObject* label = GameObject::Create("LevelNo", &gameplay->transform());
    label->AddComponent<RectTransform>();
    auto* text = label->AddComponent<Text>();

    ui = GameObject::Create("UI")->AddComponent<UIManager>();
    ui->homePanel = home;
    ui->gamplayPanel = gameplay;
    ui->competePanel = complete;
    ui->levelFailPanel = fail;
    ui->tapButton = button;
    ui->levelNoText = text;
    button->onClick.Add(ui.Get(), &UIManager::TapToPlay);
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
