// The parts of the game scene that many game tests need, built as the scene builds them, so a
// test builds only what it is about by hand:
//   BuildHubs    - "Hub" with the state hub (unless the scene has its own), the event hub and the
//                  registry (wired to the event hub), and the camera rig's animator on
//                  "CameraRig" in the registry;
//   BuildLabel   - a text label with its rectangle under a parent;
//   BuildTally   - the rider tally on "Tally" and its HUD: "Board" (a "Pop" clip) with the total
//                  and current texts;
//   BuildScreens - the four panels under a canvas, the tap-to-play button (not interactable, its
//                  hint hidden, bound to TapToPlay), the level label and the UIManager over them.
#pragma once

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/ui/ui_manager.hpp"

namespace holdline::testing {

struct Hubs {
  GameController* controller = nullptr;
  EventManager* events = nullptr;
  ReferenceManager* registry = nullptr;
  engine::Animator* rig = nullptr;
};

inline Hubs BuildHubs(bool withController = true) {
  engine::GameObject* hub = engine::GameObject::Create("Hub");
  Hubs h;
  if (withController) h.controller = hub->AddComponent<GameController>();
  h.events = hub->AddComponent<EventManager>();
  h.registry = hub->AddComponent<ReferenceManager>();
  h.registry->eventManager = h.events;
  h.rig = engine::GameObject::Create("CameraRig")->AddComponent<engine::Animator>();
  h.registry->CameraRigAnimation = h.rig;
  return h;
}

inline engine::Text* BuildLabel(const char* name, engine::Transform& parent, const std::string& text = "-") {
  engine::GameObject* o = engine::GameObject::Create(name, &parent);
  o->AddComponent<engine::RectTransform>();
  return o->AddComponent<engine::Text>(engine::TextDesc{.text = text});
}

inline PessengerData* BuildTally() {
  using namespace engine;
  GameObject* hud = GameObject::Create("Board");
  auto* board = hud->AddComponent<TweenAnimation>();
  board->AddClip({.id = "Pop", .kind = TweenClipKind::Scale, .to = Vec3{1.2f}, .duration = 0.2f});
  auto* data = GameObject::Create("Tally")->AddComponent<PessengerData>();
  data->capacityBoard = board;
  data->totalPes = GameObject::Create("Total", &hud->transform())->AddComponent<Text>();
  data->currentPes = GameObject::Create("Current", &hud->transform())->AddComponent<Text>();
  return data;
}

inline UIManager* BuildScreens(engine::Transform& canvas) {
  using namespace engine;
  auto panel = [&](const char* name) {
    GameObject* p = GameObject::Create(name, &canvas);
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

  auto* ui = GameObject::Create("UI")->AddComponent<UIManager>();
  ui->homePanel = home;
  ui->gamplayPanel = gameplay;
  ui->competePanel = complete;
  ui->levelFailPanel = fail;
  ui->tapButton = button;
  ui->levelNoText = text;
  button->onClick.Add(ui, &UIManager::TapToPlay);
  return ui;
}

}  // namespace holdline::testing
