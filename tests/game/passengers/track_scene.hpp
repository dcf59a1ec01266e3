// A small stretch of the game scene for the track's triggers: the hubs and the registry, a popup
// manager with a pool per reaction, the rider tally with its HUD board, the follower manager with
// two skid-mark trails, and the bus: a kinematic body with a box collider tagged "Player", its
// emoji anchor as first child, a body to tilt as second, and a row of seated riders along +x
// (each a figure with a seat child and a small collider tagged "Passenger").
//
// The bus has no track: a test sets the follow speed that the triggers read, and moves the bus by
// its transform. `extra` adds the test's own objects inside the scene build.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/fx/trail_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus_follower_manager.hpp"
#include "game/flow/event_manager.hpp"
#include "game/flow/game_controller.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/vehicle/bus_controller.hpp"
#include "tests/game/passengers/popup_fixture.hpp"
#include "tests/game/scene_parts.hpp"

namespace holdline::testing {

// A behaviour that leaves the follow speed to the test.
struct IdleDrive : Kestrova::CharacterController3::CharacterBehaviour {
  void DoUpdate() override {}
  void DoFixedUpdate() override {}
};

// A template of a bare figure: a root with one child, no physics, so a launch can be measured.
inline engine::Template FigureTemplate(const std::string& name) {
  return engine::Template(
      name, [](engine::GameObject& root) { engine::GameObject::Create("Part", &root.transform()); });
}

class TrackScene : public EngineTest, public PopupScene {
 protected:
  int riders = 4;  // seated and counted aboard
  float riderSpacing = 3.0f;
  std::shared_ptr<Kestrova::CharacterController3::CharacterBehaviour> drive = std::make_shared<IdleDrive>();
  std::function<void()> extra;

  engine::Ref<engine::GameObject> bus, anchor, body;
  engine::Ref<Kestrova::CharacterController3::BusController> controller;
  engine::Ref<engine::SplineFollower> follower;
  engine::Ref<PessengerData> tally;
  engine::Ref<BusFollowerManager> followerManager;
  std::vector<engine::Ref<engine::TrailRenderer>> trails;
  std::vector<engine::Ref<engine::GameObject>> seated;
  std::map<PopupType, std::shared_ptr<Olvesta::PopUpDataHolder>> pools;
  std::vector<GameState> states;  // every state the hub raised

  void SetUp() override {
    engine.scenes().Register("GameScene", [this] { Build(); });
  }
  void Load() { engine.scenes().LoadSceneNow("GameScene"); }

  void SetSpeed(float v) { follower->followSpeed = v; }
  // Popups of this type on screen (the test templates never free themselves).
  int Shown(PopupType type) const {
    const auto& pool = pools.at(type)->pool;
    return pool->Count() - pool->FreeCount();
  }
  int Lost() const { return riders - tally->currentPessenger; }
  // The live objects with this name, in creation order.
  std::vector<engine::GameObject*> Named(const std::string& name) const {
    std::vector<engine::GameObject*> found;
    for (const auto& o : engine.objects())
      if (o && o->IsAlive() && o->name() == name) found.push_back(o.get());
    return found;
  }
  engine::Vec3 SeatPosition(int i) const {
    return seated[static_cast<std::size_t>(i)]->transform().GetChild(0)->position();
  }
  // Builds objects in one bracket, so their fields are set before they are created.
  template <class Fn>
  void Add(Fn&& fn) {
    engine.BeginBuild();
    fn();
    engine.EndBuild();
  }

 private:
  void Build() {
    using namespace engine;
    ReferenceManager* refs = holdline::testing::BuildHubs().registry;
    GameController::onHome.Add([this] { states.push_back(GameState::Home); });
    GameController::onGameplay.Add([this] { states.push_back(GameState::Gameplay); });
    GameController::onLevelComplete.Add([this] { states.push_back(GameState::Complete); });
    GameController::onLevelFail.Add([this] { states.push_back(GameState::Fail); });

    BuildStage();
    camera->transform().SetPosition({0.0f, 5.0f, -30.0f});
    pools.clear();
    std::vector<std::shared_ptr<Olvesta::PopUpDataHolder>> holders;
    for (auto [type, label] : {std::pair{PopupType::Smile, "Smile"}, std::pair{PopupType::Sad, "Sad"},
                               std::pair{PopupType::Cool, "Cool"}, std::pair{PopupType::Happy, "Happy"}}) {
      pools[type] = Holder(type, 16, label);
      holders.push_back(pools[type]);
    }
    AddManager(holders);

    GameObject* busObject = GameObject::Create("Bus");
    bus = busObject;
    anchor = GameObject::Create("EmojiAnchor", &busObject->transform());
    anchor->transform().SetLocalPosition({0.0f, 2.0f, 0.0f});
    body = GameObject::Create("Body", &busObject->transform());
    auto* box = busObject->AddComponent<BoxCollider>();
    box->size = {2.0f, 2.0f, 4.0f};
    busObject->SetTag("Player");
    auto* rb = busObject->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    follower = busObject->AddComponent<SplineFollower>();
    auto* bc = busObject->AddComponent<Kestrova::CharacterController3::BusController>();
    bc->behaviours.push_back(drive);
    controller = bc;
    refs->busController = bc;

    PessengerData* data = holdline::testing::BuildTally();
    seated.clear();
    for (int i = 0; i < riders; ++i) {
      GameObject* rider = GameObject::Create("Rider" + std::to_string(i), &busObject->transform());
      rider->transform().SetLocalPosition({riderSpacing * static_cast<float>(i + 1), 1.0f, 0.0f});
      rider->SetTag("Passenger");
      rider->AddComponent<SphereCollider>()->radius = 0.4f;
      GameObject* seat = GameObject::Create("Seat" + std::to_string(i), &rider->transform());
      seat->transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
      seated.emplace_back(rider);
      data->Pessenger.emplace_back(rider);
    }
    data->TotalPessenger = riders;
    data->currentPessenger = riders;
    refs->pessengerData = data;
    tally = data;

    GameObject* manager = GameObject::Create("Followers");
    auto* fm = manager->AddComponent<BusFollowerManager>();
    trails.clear();
    for (int i = 0; i < 2; ++i) {
      auto* trail = GameObject::Create("Tire" + std::to_string(i), &busObject->transform())
                        ->AddComponent<TrailRenderer>();
      trails.emplace_back(trail);
      fm->tire.emplace_back(trail);
    }
    refs->followerManager = fm;
    followerManager = fm;

    if (extra) extra();
  }
};

}  // namespace holdline::testing
