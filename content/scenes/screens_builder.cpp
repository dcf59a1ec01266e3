#include <string>

#include "content/scenes/scene_parts.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/speedometer.hpp"
#include "game/flow/scene_load.hpp"
#include "game/ui/ui_manager.hpp"

namespace content {

using namespace engine;

namespace {

GameObject* PanelObject(const std::string& name, Transform& parent) {
  GameObject* p = GameObject::Create(name, &parent);
  p->AddComponent<RectTransform>(RectTransformDesc{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {0, 0}});
  return p;
}

Text* Label(const std::string& name, Transform& parent, Vec2 at, const std::string& text = {}) {
  GameObject* o = GameObject::Create(name, &parent);
  o->AddComponent<RectTransform>(RectTransformDesc{.anchoredPosition = at, .sizeDelta = {300.0f, 80.0f}});
  return o->AddComponent<Text>(TextDesc{.text = text, .raycastTarget = false});
}

Button* MakeButton(const std::string& name, Transform& parent, Vec2 at, Vec2 size, bool interactable = true) {
  GameObject* o = GameObject::Create(name, &parent);
  o->AddComponent<RectTransform>(RectTransformDesc{.anchoredPosition = at, .sizeDelta = size});
  o->AddComponent<Image>();
  return o->AddComponent<Button>(ButtonDesc{.interactable = interactable});
}

TweenAnimation* Tweens(GameObject& o, bool shake) {
  std::vector<TweenClip> clips{TweenClip{.id = "Pop", .kind = TweenClipKind::Scale, .to = Vec3{1.2f}, .duration = 0.15f}};
  if (shake)
    clips.push_back(TweenClip{.id = "Shake", .kind = TweenClipKind::LocalRotate, .to = {0.0f, 0.0f, 8.0f}, .duration = 0.1f});
  return o.AddComponent<TweenAnimation>(std::move(clips));
}

// A button that reloads the game scene.
Button* ReloadButton(const std::string& name, Transform& parent) {
  Button* b = MakeButton(name, parent, {0.0f, -500.0f}, {600.0f, 220.0f});
  auto* loader = b->gameObject().AddComponent<SceneLoad>();
  loader->sceneName = "GameScene";
  b->onClick.Add(loader, &SceneLoad::ReloadScene);
  return b;
}

}  // namespace

Vec3 CameraOffset(std::string_view state) {
  if (state == "Top") return {0.0f, 40.0f, -5.0f};
  if (state == "Round") return {12.0f, 10.0f, -10.0f};
  if (state == "Runner") return {0.0f, 7.0f, -16.0f};
  if (state == "End") return {0.0f, 8.0f, 14.0f};
  return {0.0f, 6.0f, -12.0f};
}

Screens BuildScreens(Transform& canvas) {
  Screens s;
  s.home = PanelObject("HomePanel", canvas);
  s.gameplay = PanelObject("GameplayPanel", canvas);
  s.complete = PanelObject("CompletePanel", canvas);
  s.fail = PanelObject("FailPanel", canvas);

  // Home: tap to play in the middle, the coins on top, the upgrade slots along the bottom.
  s.tapToPlay = MakeButton("TapToPlay", s.home->transform(), {0.0f, 150.0f}, {900.0f, 900.0f}, false);
  GameObject* hint = GameObject::Create("TapHint", &s.tapToPlay->transform());
  hint->AddComponent<RectTransform>();
  hint->AddComponent<Text>(TextDesc{.text = "Tap to play", .raycastTarget = false});
  hint->SetActive(false);
  s.homeCoins = Label("HomeCoins", s.home->transform(), {380.0f, 880.0f});
  GameObject* upgrades = GameObject::Create("UpgradePanel", &s.home->transform());
  s.upgradeRoot = upgrades->AddComponent<RectTransform>(
      RectTransformDesc{.anchoredPosition = {0.0f, -700.0f}, .sizeDelta = {1080.0f, 300.0f}});
  auto slot = [&](const char* name, float x, Button*& button, Text*& price, Text*& level, TweenAnimation*& tween) {
    button = MakeButton(name, upgrades->transform(), {x, 0.0f}, {300.0f, 260.0f});
    price = Label(std::string(name) + "Price", button->transform(), {0.0f, -80.0f});
    level = Label(std::string(name) + "Level", button->transform(), {0.0f, 60.0f});
    tween = Tweens(button->gameObject(), true);
  };
  slot("Speed", -340.0f, s.speedButton, s.speedPrice, s.speedLevel, s.speedSlot);
  slot("Capacity", 0.0f, s.capacityButton, s.capacityPrice, s.capacityLevel, s.capacitySlot);
  slot("Income", 340.0f, s.incomeButton, s.incomePrice, s.incomeLevel, s.incomeSlot);

  // Gameplay HUD along the top edge, clear of the middle where the player holds.
  s.levelLabel = Label("LevelNo", s.gameplay->transform(), {0.0f, 880.0f});
  GameObject* coinIcon = GameObject::Create("CoinIcon", &s.gameplay->transform());
  s.hudCoinIcon = coinIcon->AddComponent<RectTransform>(
      RectTransformDesc{.anchoredPosition = {300.0f, 880.0f}, .sizeDelta = {64.0f, 64.0f}});
  s.hudCoinPop = Tweens(*coinIcon, false);
  s.hudCoins = Label("HudCoins", s.gameplay->transform(), {420.0f, 880.0f});
  GameObject* board = GameObject::Create("RiderBoard", &s.gameplay->transform());
  board->AddComponent<RectTransform>(RectTransformDesc{.anchoredPosition = {-380.0f, 880.0f}});
  s.riderBoard = Tweens(*board, false);
  s.ridersAboard = Label("RidersAboard", board->transform(), {-60.0f, 0.0f});
  s.ridersTotal = Label("RidersTotal", board->transform(), {60.0f, 0.0f});
  GameObject* busBoard = GameObject::Create("BusBoard", &s.gameplay->transform());
  busBoard->AddComponent<RectTransform>(RectTransformDesc{.anchoredPosition = {-380.0f, 780.0f}});
  s.busBoard = Tweens(*busBoard, false);
  s.busAboard = Label("BusAboard", busBoard->transform(), {-60.0f, 0.0f});
  s.busCapacity = Label("BusCapacity", busBoard->transform(), {60.0f, 0.0f});
  GameObject* meter = GameObject::Create("Speedometer", &s.gameplay->transform());
  meter->AddComponent<RectTransform>(RectTransformDesc{.anchoredPosition = {380.0f, -820.0f}});
  auto* speedometer = meter->AddComponent<Speedometer>();
  speedometer->maxSpeed = tuning::kSpeedometerMax;
  speedometer->minSpeedArrowAngle = tuning::kNeedleAtZero;
  speedometer->maxSpeedArrowAngle = tuning::kNeedleAtMax;
  speedometer->speedLabel = Label("Speed", meter->transform(), {0.0f, -60.0f});
  GameObject* needle = GameObject::Create("Needle", &meter->transform());
  speedometer->arrow = needle->AddComponent<RectTransform>();

  // Complete and fail screens, each with a button that reloads the game scene.
  s.completeCoins = Label("CompleteCoins", s.complete->transform(), {0.0f, 200.0f});
  Label("CompleteTitle", s.complete->transform(), {0.0f, 500.0f}, "Level complete");
  s.nextButton = ReloadButton("NextButton", s.complete->transform());
  Label("FailTitle", s.fail->transform(), {0.0f, 500.0f}, "Level failed");
  s.retryButton = ReloadButton("RetryButton", s.fail->transform());

  auto* ui = GameObject::Create("UIManager")->AddComponent<UIManager>();
  ui->homePanel = s.home;
  ui->gamplayPanel = s.gameplay;
  ui->competePanel = s.complete;
  ui->levelFailPanel = s.fail;
  ui->tapButton = s.tapToPlay;
  ui->levelNoText = s.levelLabel;
  s.tapToPlay->onClick.Add(ui, &UIManager::TapToPlay);
  return s;
}

}  // namespace content
