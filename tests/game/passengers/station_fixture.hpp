// A small road scene for the station tests: walkable ground, a main camera looking along +z, a
// canvas with the popup manager (Smile, Sad and Cool pools) and the coin wallet, the registry with
// the bus's seat list, a bus tagged "Player" (kinematic body, doors with "Move"/"Off" clips, front
// and back gates, seats riding along) parked far away, a bus stop at the origin and a drop
// station further up the road. Each test may change the settings before loading; the bus is moved
// by hand into and out of the stations.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_agent.hpp"
#include "engine/nav/nav_area.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus_base.hpp"
#include "game/economy/coins_manager.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/bus_drop.hpp"
#include "game/passengers/bus_stop.hpp"
#include "game/passengers/passenger.hpp"
#include "game/passengers/seat_reserver.hpp"
#include "tests/game/passengers/popup_fixture.hpp"

namespace holdline::testing {

// The bus as the stations see it: only the data they read.
class StandInBus : public BusBase {};

struct StationSettings {
  int stopPoints = 5;  // spawn points of the bus stop; 0: no bus stop
  int dropPoints = 3;  // spawn points of the drop station; 0: no drop station
  int seats = 6;
  int capacity = 3;         // the bus's pessengerCapacity
  int aboard = 0;           // the bus's currentPessenger
  float nearPoint = 2.5f;   // distance of stop spawn point 0 from the bus's front gate
  float farPoints = 12.0f;  // distance of the other stop spawn points
  bool markers = true;      // signs and outlines on both stations
  bool wallet = true;
  float walkSpeed = 4.0f;
  // Replaces the stand-in bus component; gets the bus object, returns its BusBase.
  std::function<BusBase*(engine::GameObject&)> makeBus;
};

// A passenger template as the scene's: a passenger with a disabled trigger capsule, a walking
// agent, four inactive looks (children 0..3) and a rig carrying a controller-less animator.
inline engine::Template PassengerTemplate(float walkSpeed) {
  return engine::Template("Passenger", [walkSpeed](engine::GameObject& root) {
    using namespace engine;
    auto* passenger = root.AddComponent<Passenger>();
    auto* body = root.AddComponent<CapsuleCollider>();
    body->isTrigger = true;
    body->radius = 0.3f;
    body->height = 1.8f;
    body->center = {0.0f, 0.9f, 0.0f};
    body->SetEnabled(false);
    auto* agent = root.AddComponent<NavAgent>();
    agent->speed = walkSpeed;
    passenger->agent = agent;
    for (const char* look : {"FBI", "CowBoy", "Boy", "Girl"})
      GameObject::Create(look, &root.transform())->SetActive(false);
    GameObject::Create("Rig", &root.transform())->AddComponent<Animator>();
  });
}

// One station's markers, so tests can read them back.
struct Markers {
  engine::Ref<engine::GameObject> sign, green, white;
};

class StationTest : public EngineTest {
 protected:
  StationSettings settings;
  PopupScene stage;
  std::shared_ptr<Olvesta::PopUpDataHolder> smiles = Holder(PopupType::Smile, 16, "Smile");
  std::shared_ptr<Olvesta::PopUpDataHolder> sads = Holder(PopupType::Sad, 16, "Sad");
  std::shared_ptr<Olvesta::PopUpDataHolder> cools = Holder(PopupType::Cool, 16, "Cool");

  engine::Ref<engine::GameObject> busObject;
  engine::Ref<BusBase> bus;
  engine::Ref<engine::TweenAnimation> frontDoor, backDoor;
  engine::Ref<SeatReserver> seats;
  engine::Ref<BusStop> stop;
  engine::Ref<BusDrop> drop;
  engine::Ref<CoinsManager> wallet;
  engine::Ref<engine::RectTransform> cash;
  Markers stopMarkers, dropMarkers;

  inline static const engine::Vec3 kAway{-60.0f, 0.0f, 0.0f};
  inline static const engine::Vec3 kAtStop{0.0f, 0.0f, 0.0f};
  inline static const engine::Vec3 kAtDrop{0.0f, 0.0f, 40.0f};
  inline static const engine::Vec3 kFrontGate{1.2f, 0.0f, 2.0f};  // on the bus's right side
  inline static const engine::Vec3 kBackGate{1.2f, 0.0f, -2.0f};

  // Builds the scene now; its components are created at once and start with the next frame.
  void Load() {
    engine.scenes().Register("GameScene", [this] { Build(); });
    engine.scenes().LoadSceneNow("GameScene");
  }

  double Now() { return engine.time().time; }

  // The bus at a place of the road; the physics sees it at the next fixed step.
  void MoveBus(const engine::Vec3& to) { busObject->transform().SetPosition(to); }
  // Moves the bus and runs frames until a physics step has seen it there.
  void DriveBusTo(const engine::Vec3& to) {
    MoveBus(to);
    StepFixed();
  }
  // Runs frames until at least one more physics step has run.
  void StepFixed(int steps = 1) {
    const auto target = engine.time().fixedStepCount + steps;
    while (engine.time().fixedStepCount < target) driver.Step();
  }
  // The finger goes down (up) and a frame polls it, so the next physics step reads it.
  void Hold() {
    driver.PointerDown();
    driver.Step();
  }
  void Release() {
    driver.PointerUp();
    driver.Step();
  }

  // Popups of a type handed out so far (the test templates never free themselves).
  static int Shown(const Olvesta::PopUpDataHolder& holder) {
    return holder.pool ? holder.pool->Count() - holder.pool->FreeCount() : 0;
  }

  std::vector<PassengerBase*> Waiting() const {
    std::vector<PassengerBase*> out;
    for (const auto& p : stop->availablePessengers) out.push_back(p.Get());
    return out;
  }

  // Seats a fresh passenger the way boarding does, without the walk.
  engine::GameObject* SeatPassenger(const std::string& name) {
    engine::GameObject* p =
        PassengerTemplate(settings.walkSpeed).Instantiate(kAway, engine::Quat{1, 0, 0, 0});
    p->SetName(name);
    auto* passenger = p->GetComponent<PassengerBase>();
    passenger->animator = p->GetComponentInChildren<engine::Animator>();
    p->GetComponent<engine::NavAgent>()->SetEnabled(false);
    p->transform().SetParent(seats->SeatReservedForPessenger(), false);
    p->transform().SetLocalPosition(engine::Vec3{0.0f});
    seats->AddPassenger(&p->transform());
    return p;
  }

  engine::Transform& StopPoint(int i) const { return *stop->sponePoint[static_cast<std::size_t>(i)]; }
  engine::Transform& DropPoint(int i) const { return *drop->sponePoint[static_cast<std::size_t>(i)]; }
  engine::Transform& FrontGate() const { return *bus->frontGate; }
  engine::Transform& BackGate() const { return *bus->backGate; }

  int FlyingCoins() const {
    int n = 0;
    for (engine::Transform* c : cash->transform().children()) n += c->gameObject().activeSelf() ? 1 : 0;
    return n;
  }

 private:
  static engine::TweenClip DoorClip(const char* id, float yaw) {
    return engine::TweenClip{
        .id = id, .kind = engine::TweenClipKind::LocalRotate, .to = {0.0f, yaw, 0.0f}, .duration = 0.5f};
  }

  Markers MakeMarkers(engine::Transform& station) {
    if (!settings.markers) return {};
    Markers m;
    m.sign = Make("Sign", &station);
    m.green = Make("GreenOutline", &station);
    m.green->SetActive(false);
    m.white = Make("WhiteOutline", &station);
    return m;
  }

  void Build() {
    using namespace engine;
    Make("Ground")->AddComponent<NavArea>()->SetRectangle({-80.0f, -80.0f}, {80.0f, 80.0f}, 0.0f);

    stage.BuildStage();
    stage.camera->transform().SetPosition({0.0f, 5.0f, -30.0f});
    stage.AddManager({smiles, sads, cools});

    if (settings.wallet) {
      GameObject* canvas = &stage.canvasRect->gameObject();
      GameObject* cashObject = Make("Cash", &canvas->transform());
      cash = cashObject->AddComponent<RectTransform>();
      GameObject* counter = Make("Counter", &canvas->transform());
      counter->transform().SetLocalPosition({400.0f, 800.0f, 0.0f});
      auto* pop = counter->AddComponent<TweenAnimation>(std::vector<TweenClip>{
          TweenClip{.id = "Pop", .kind = TweenClipKind::Scale, .to = Vec3{1.2f}, .duration = 0.01f}});
      GameObject* label = Make("CoinsHud", &canvas->transform());
      label->AddComponent<RectTransform>();
      auto* w = Make("CoinsManager")->AddComponent<CoinsManager>();
      w->coinUIText = label->AddComponent<Text>();
      w->animatedCoinTemplate = Template("Coin", [](GameObject& root) {
        root.AddComponent<RectTransform>();
        root.AddComponent<Image>();
      });
      w->target = &counter->transform();
      w->canvasRect = stage.canvasRect;
      w->cashContainer = cash;
      w->mainCam = stage.camera;
      w->CashAnimation = pop;
      w->maxCoins = 12;
      w->minAnimDuration = w->maxAnimDuration = 1000.0f;  // coins stay near their start
      wallet = w;
    }

    GameObject* b = Make("Bus");
    b->SetTag("Player");
    b->transform().SetPosition(kAway);
    auto* rb = b->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    auto* box = b->AddComponent<BoxCollider>();
    box->size = {2.0f, 2.0f, 6.0f};
    box->center = {0.0f, 1.0f, 0.0f};
    busObject = b;
    BusBase* base = settings.makeBus ? settings.makeBus(*b) : b->AddComponent<StandInBus>();
    base->pessengerCapacity = settings.capacity;
    base->currentPessenger = settings.aboard;
    GameObject* front = Make("FrontDoor", &b->transform());
    frontDoor = front->AddComponent<TweenAnimation>(
        std::vector<TweenClip>{DoorClip("Move", 90.0f), DoorClip("Off", 0.0f)});
    GameObject* back = Make("BackDoor", &b->transform());
    backDoor = back->AddComponent<TweenAnimation>(
        std::vector<TweenClip>{DoorClip("Move", -90.0f), DoorClip("Off", 0.0f)});
    base->frontDoor = frontDoor;
    base->backDoor = backDoor;
    GameObject* fg = Make("FrontGate", &b->transform());
    fg->transform().SetLocalPosition(kFrontGate);
    base->frontGate = &fg->transform();
    GameObject* bg = Make("BackGate", &b->transform());
    bg->transform().SetLocalPosition(kBackGate);
    base->backGate = &bg->transform();
    bus = base;

    GameObject* seatRoot = Make("Seats", &b->transform());
    seats = seatRoot->AddComponent<SeatReserver>();
    for (int i = 0; i < settings.seats; ++i) {
      GameObject* seat = Make("Seat" + std::to_string(i), &seatRoot->transform());
      seat->transform().SetLocalPosition({0.0f, 1.0f, 2.0f - 0.8f * static_cast<float>(i)});
      Make("Anchor", &seat->transform());
      seats->seatDatas.push_back(SeatData{.passenger = seat, .canSit = false});
    }

    auto* registry = Make("ReferenceManager")->AddComponent<ReferenceManager>();
    registry->seatReserver = seats;
    registry->mainBus = base;

    if (settings.stopPoints > 0) {
      GameObject* s = Make("BusStop");
      s->transform().SetPosition(kAtStop);
      auto* volume = s->AddComponent<BoxCollider>();
      volume->isTrigger = true;
      volume->size = {10.0f, 4.0f, 10.0f};
      volume->center = {2.0f, 2.0f, 0.0f};
      auto* st = s->AddComponent<BusStop>();
      // Point 0 stands near the gate; the others wait further off so that walks take a while.
      const Vec3 gate = kAtStop + kFrontGate;
      for (int i = 0; i < settings.stopPoints; ++i) {
        const float off = i == 0 ? settings.nearPoint : settings.farPoints;
        GameObject* point = Make("Spawn" + std::to_string(i), &s->transform());
        point->transform().SetPosition(gate + Vec3{off, 0.0f, -2.0f + 1.0f * static_cast<float>(i)});
        point->transform().SetEulerAngles({0.0f, 270.0f, 0.0f});
        st->sponePoint.emplace_back(&point->transform());
      }
      st->pessangerPrefeb = PassengerTemplate(settings.walkSpeed);
      stopMarkers = MakeMarkers(s->transform());
      st->indicationSign = stopMarkers.sign;
      st->greenOutline = stopMarkers.green;
      st->whiteOutline = stopMarkers.white;
      stop = st;
    }

    if (settings.dropPoints > 0) {
      GameObject* d = Make("BusDrop");
      d->transform().SetPosition(kAtDrop);
      auto* volume = d->AddComponent<BoxCollider>();
      volume->isTrigger = true;
      volume->size = {10.0f, 4.0f, 10.0f};
      volume->center = {2.0f, 2.0f, 0.0f};
      auto* dr = d->AddComponent<BusDrop>();
      for (int i = 0; i < settings.dropPoints; ++i) {
        GameObject* point = Make("Exit" + std::to_string(i), &d->transform());
        point->transform().SetPosition(kAtDrop + Vec3{8.0f, 0.0f, -3.0f + 3.0f * static_cast<float>(i)});
        dr->sponePoint.emplace_back(&point->transform());
      }
      dropMarkers = MakeMarkers(d->transform());
      dr->indicationSign = dropMarkers.sign;
      dr->greenOutline = dropMarkers.green;
      dr->whiteOutline = dropMarkers.white;
      drop = dr;
    }
  }
};

}  // namespace holdline::testing
