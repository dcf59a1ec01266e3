// A game scene for the wallet tests: the state hub, a main camera at the origin looking along +z,
// a canvas at its reference size with the three balance texts, the coin counter (with its "Pop")
// and the coin container, and a coin wallet whose settings each test may change before loading.
// The scene is registered, so it can be reloaded; the store outlives every load.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "tests/game/scene_parts.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {

struct WalletSettings {
  int maxCoins = 4;
  float minAnimDuration = 0.3f;
  float maxAnimDuration = 0.9f;
  float spread = 40.0f;
  bool isTesting = false;
  bool texts = true;                             // all three balance texts, or none
  engine::Vec3 counterAt{400.0f, 800.0f, 0.0f};  // the counter's local position on the canvas
};

// A coin image as the scene's template makes it; placed away from zero so the pool's reset shows.
inline engine::Template CoinTemplate() {
  return engine::Template("Coin", [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Image>();
    root.transform().SetLocalPosition({7.0f, 8.0f, 9.0f});
    root.transform().SetLocalScale(engine::Vec3{3.0f});
  });
}

// A "Pop" clip short enough to end before the next coin lands.
inline engine::TweenClip PopClip() {
  return engine::TweenClip{
      .id = "Pop", .kind = engine::TweenClipKind::Scale, .to = engine::Vec3{1.2f}, .duration = 0.01f};
}

class WalletTest : public EngineTest {
 protected:
  WalletSettings settings;
  std::function<void()> moreContent;  // runs after the wallet in every build
  int loads = 0;

  engine::Ref<CoinsManager> wallet;
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::RectTransform> canvasRect;
  engine::Ref<engine::RectTransform> container;
  engine::Ref<engine::Transform> counter;
  engine::Ref<engine::TweenAnimation> counterPop;
  engine::Ref<engine::Text> hudText, homeText, completeText;
  int popsEnded = 0;  // "Pop" clips of the counter played to their end

  void SetUp() override {
    ResetHubs();
    engine.scenes().Register("GameScene", [this] { Build(); });
  }
  // The hubs' events are static; every test starts and leaves them empty, whatever a scene's
  // teardown left behind.
  void TearDown() override {
    engine.DestroyAllObjects();
    ResetHubs();
  }
  static void ResetHubs() {
    GameController::changeGameState = {};
    GameController::onHome = {};
    GameController::onGameplay = {};
    GameController::onLevelComplete = {};
    GameController::onLevelFail = {};
    EventManager::onPassengerDrop = {};
    EventManager::onSpeedUpgarde = {};
    EventManager::onCossterDataUpdate = {};
    EventManager::onZoonEnter = {};
    EventManager::onZoonExit = {};
  }

  // Loads the scene now: its components are created at once and start with the next frame.
  void Load() { engine.scenes().LoadSceneNow("GameScene"); }
  // Reloads it the way the game does, through a frame.
  void Reload() {
    engine.scenes().LoadScene("GameScene");
    driver.Step();
  }

  static int Stored() { return Dovrane::ExtendedPrefs::Coins(); }
  static void Store(int coins) { Dovrane::ExtendedPrefs::SetCoins(coins); }

  // The pooled coins under the container, in order.
  std::vector<engine::GameObject*> Coins() const {
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : container->transform().children()) out.push_back(&child->gameObject());
    return out;
  }
  int Flying() const {
    int n = 0;
    for (engine::GameObject* c : Coins()) n += c->activeSelf() ? 1 : 0;
    return n;
  }

  // What the three texts show: HUD, home, complete.
  std::vector<std::string> Texts() const { return {hudText->text(), homeText->text(), completeText->text()}; }

 private:
  void Build() {
    using namespace engine;
    ++loads;
    Make("GameController")->AddComponent<GameController>();
    GameObject* cam = Make("MainCamera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();

    GameObject* canvas = Make("Canvas");
    canvas->AddComponent<Canvas>();
    canvasRect = canvas->AddComponent<RectTransform>();
    hudText = BuildLabel("CoinsHud", canvas->transform());
    homeText = BuildLabel("CoinsHome", canvas->transform());
    completeText = BuildLabel("CoinsComplete", canvas->transform());
    GameObject* counterObject = Make("Counter", &canvas->transform());
    counterObject->transform().SetLocalPosition(settings.counterAt);
    counter = &counterObject->transform();
    counterPop = counterObject->AddComponent<TweenAnimation>(std::vector<TweenClip>{PopClip()});
    counterPop->completed.Add([this](const std::string& id) { popsEnded += id == "Pop" ? 1 : 0; });
    GameObject* cash = Make("Cash", &canvas->transform());
    container = cash->AddComponent<RectTransform>();

    GameObject* walletObject = Make("CoinsManager");
    auto* w = walletObject->AddComponent<CoinsManager>();
    if (settings.texts) {
      w->coinUIText = hudText;
      w->coinUITextHome = homeText;
      w->coinCompleteTextHome = completeText;
    }
    w->animatedCoinTemplate = CoinTemplate();
    w->target = counter;
    w->canvasRect = canvasRect;
    w->cashContainer = container;
    w->mainCam = camera;
    w->CashAnimation = counterPop;
    w->maxCoins = settings.maxCoins;
    w->minAnimDuration = settings.minAnimDuration;
    w->maxAnimDuration = settings.maxAnimDuration;
    w->easeType = Ease::OutQuad;
    w->spread = settings.spread;
    w->isTesting = settings.isTesting;
    wallet = w;
    if (moreContent) moreContent();
  }
};

}  // namespace holdline::testing
