// A scene for the popup tests: a main camera at the origin looking along +z, a canvas at its
// reference resolution (1080 x 1920 units) with the popup container at its centre, and a popup
// manager with one pool per holder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/passengers/popup_manager.hpp"
#include "tests/support/engine_fixture.hpp"

namespace holdline::testing {

// A popup template like the scene's: a UI element with a PopUp and a revenue label.
inline engine::Template PopupTemplate(const std::string& name, bool withText = true) {
  return engine::Template(name, [withText](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    auto* popup = root.AddComponent<Olvesta::PopUp>();
    if (withText)
      popup->revenueText =
          engine::GameObject::Create("Revenue", &root.transform())->AddComponent<engine::Text>();
  });
}

inline std::shared_ptr<Olvesta::PopUpDataHolder> Holder(PopupType type, int size, const std::string& name) {
  auto h = std::make_shared<Olvesta::PopUpDataHolder>();
  h->poolerName = name + " pool";
  h->popupType = type;
  h->popupTemplate = PopupTemplate(name);
  h->poolSize = size;
  return h;
}

class PopupScene {
 public:
  engine::Camera* camera = nullptr;
  engine::RectTransform* canvasRect = nullptr;
  engine::Ref<engine::GameObject> container;

  // Builds the camera and the canvas; call inside a scene builder or a build bracket.
  void BuildStage() {
    using namespace engine;
    GameObject* cam = GameObject::Create("MainCamera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvasRect = canvas->AddComponent<RectTransform>();
    container = GameObject::Create("Popups", &canvas->transform());
    container->AddComponent<RectTransform>();
  }

  Olvesta::PopupManager* AddManager(std::vector<std::shared_ptr<Olvesta::PopUpDataHolder>> holders,
                                    engine::GameObject* into = nullptr) {
    engine::Engine::Get().BeginBuild();  // fields first, as a scene sets them
    auto* manager = engine::GameObject::Create("PopupManager")->AddComponent<Olvesta::PopupManager>();
    manager->popupPoolers = std::move(holders);
    manager->container = into ? into : container.Get();
    manager->canvasRect = canvasRect;
    engine::Engine::Get().EndBuild();
    return manager;
  }

  // The popups under a container that are showing.
  static std::vector<Olvesta::PopUp*> Showing(engine::GameObject& under) {
    std::vector<Olvesta::PopUp*> all;
    under.GetComponentsInChildren<Olvesta::PopUp>(all, true);
    std::erase_if(all, [](Olvesta::PopUp* p) { return !p->gameObject().activeSelf(); });
    return all;
  }
};

}  // namespace holdline::testing
