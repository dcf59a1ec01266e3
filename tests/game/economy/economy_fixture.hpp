// The wallet scene grown into a small game scene for the purchase and pay-zone tests: the
// gameplay hub, the registry (event hub, main bus, camera rig animator), a
// popup manager with Smile, Sad and Cash pools, the sound manager, and the main bus: tagged
// "Player", with a kinematic body and a box collider, its "Pop" tween, and an anchor child whose
// own child is where paid coins start. Each test adds its own pieces through `content`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/pop_up.hpp"
#include "game/passengers/popup_manager.hpp"
#include "game/ui/sound_manager.hpp"
#include "tests/game/economy/wallet_fixture.hpp"
#include "tests/game/scene_parts.hpp"

namespace holdline::testing {

// A plain bus: the stations and zones only read its data.
class FixtureBus : public BusBase {};

inline std::shared_ptr<Olvesta::PopUpDataHolder> ReactionPool(PopupType type, const std::string& name) {
  auto holder = std::make_shared<Olvesta::PopUpDataHolder>();
  holder->poolerName = name;
  holder->popupType = type;
  holder->popupTemplate = engine::Template(name, [](engine::GameObject& root) {
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<Olvesta::PopUp>();
  });
  holder->poolSize = 6;
  return holder;
}

class EconomyTest : public WalletTest {
 protected:
  std::function<void()> content;  // the test's own pieces, built after the common ones

  engine::Ref<EventManager> events;
  engine::Ref<ReferenceManager> registry;
  engine::Ref<engine::Animator> rig;
  engine::Ref<Olvesta::PopupManager> popups;
  engine::Ref<engine::GameObject> popupContainer;
  engine::Ref<BusBase> mainBus;
  engine::Ref<engine::TweenAnimation> busPop;
  engine::AudioClipPtr drop = engine::AudioClip::Tone("drop", 440.0f, 0.2f);

  void SetUp() override {
    WalletTest::SetUp();
    moreContent = [this] { BuildGame(); };
  }

  // Reactions of this type showing (each name is its type's pool).
  int Showing(const std::string& name) const {
    int n = 0;
    for (engine::Transform* child : popupContainer->transform().children())
      n += child->gameObject().name() == name && child->gameObject().activeSelf() ? 1 : 0;
    return n;
  }
  // One-shots played on the effects channel since the test began.
  static int Sounds() {
    return Olvesta::SoundManager::Instance ? Olvesta::SoundManager::Instance->sFXSoundSource->oneShotCount()
                                           : 0;
  }

  // Puts the main bus at a world position; its collider is seen there at the next physics step.
  void MoveBus(engine::Vec3 position) { mainBus->transform().SetPosition(position); }

 private:
  void BuildGame() {
    using namespace engine;
    const Hubs hubs = BuildHubs(/*withController=*/false);  // the wallet scene has the state hub
    events = hubs.events;
    ReferenceManager* reg = hubs.registry;
    registry = reg;
    rig = hubs.rig;

    GameObject* canvas = &canvasRect->gameObject();
    GameObject* popupsRoot = Make("Popups", &canvas->transform());
    popupsRoot->AddComponent<RectTransform>();
    popupContainer = popupsRoot;
    auto* manager = Make("PopupManager")->AddComponent<Olvesta::PopupManager>();
    manager->popupPoolers = {ReactionPool(PopupType::Smile, "Smile"), ReactionPool(PopupType::Sad, "Sad"),
                             ReactionPool(PopupType::Cash, "Cash")};
    manager->container = popupsRoot;
    manager->canvasRect = canvasRect;
    popups = manager;

    GameObject* soundObject = Make("Sound");
    auto* sound = soundObject->AddComponent<Olvesta::SoundManager>();
    sound->sFXSoundSource = Make("Effects", &soundObject->transform())->AddComponent<AudioSource>();
    sound->bgSoundSource = Make("Music", &soundObject->transform())->AddComponent<AudioSource>();
    sound->drop = drop;

    GameObject* busObject = Make("MainBus");
    busObject->SetTag("Player");
    busObject->transform().SetPosition({0.0f, 0.0f, 50.0f});
    busObject->AddComponent<Rigidbody>()->isKinematic = true;
    busObject->AddComponent<BoxCollider>()->size = Vec3{2.0f};
    mainBus = busObject->AddComponent<FixtureBus>();
    // The pop scales a body of its own, so the points riders and coins use stay put.
    TweenClip pop = PopClip();
    pop.target = &Make("Body", &busObject->transform())->transform();
    busPop = busObject->AddComponent<TweenAnimation>(std::vector<TweenClip>{pop});
    GameObject* anchor = Make("Anchor", &busObject->transform());
    anchor->transform().SetAsFirstSibling();
    anchor->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    Make("CoinStart", &anchor->transform())->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});

    reg->mainBus = mainBus;
    if (content) content();
  }
};

}  // namespace holdline::testing
