#include <string>

#include "content/look/meshes.hpp"
#include "content/look/vehicle_look.hpp"
#include "content/scenes/scene_parts.hpp"
#include "content/tuning/look_tuning.hpp"
#include "content/tuning/tuning.hpp"
#include "engine/fx/trail_renderer.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/mesh_library.hpp"
#include "engine/spline/spline_follower.hpp"
#include "engine/tween/tween_animation.hpp"
#include "engine/ui/text.hpp"
#include "game/convoy/bus.hpp"
#include "game/convoy/bus_follower_manager.hpp"
#include "game/passengers/bus_tilt.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/passengers/seat_reserver.hpp"
#include "game/vehicle/bus_behaviour.hpp"
#include "game/vehicle/bus_controller.hpp"

namespace content {

using namespace engine;
namespace tu = tuning;
namespace lt = look_tuning;

namespace {

// Where the follower manager puts the main bus body whenever it moves it (x and y).
constexpr Vec2 kBodyPlace{2.68f, -0.92f};

TweenClip DoorClip(const char* id, float yaw) {
  return TweenClip{.id = id, .kind = TweenClipKind::LocalRotate, .to = {0.0f, yaw, 0.0f}, .duration = 0.4f};
}

GameObject* Child(const std::string& name, GameObject& parent, Vec3 at) {
  GameObject* o = GameObject::Create(name, &parent.transform());
  o->transform().SetLocalPosition(at);
  return o;
}

// A pop that swells and settles back.
TweenClip PopClip(float scale, float seconds) {
  return TweenClip{.id = "Pop",
                   .kind = TweenClipKind::Scale,
                   .to = Vec3{scale},
                   .duration = seconds * 0.5f,
                   .ease = Ease::OutQuad,
                   .loops = 2,
                   .loopType = LoopType::Yoyo};
}

TrailSettings SkidMarks() {
  return TrailSettings{.time = lt::kSkidSeconds,
                       .minVertexDistance = 0.3f,
                       .startWidth = lt::kSkidWidth,
                       .endWidth = lt::kSkidWidth * 0.85f,
                       .startColor = lt::kSkidMark,
                       .endColor = Color{lt::kSkidMark.r, lt::kSkidMark.g, lt::kSkidMark.b, 0.0f},
                       .emitting = false,
                       .maxPoints = 64};
}

}  // namespace

Vehicle BuildVehicle(ReferenceManager& refs, const Screens& screens) {
  if (MeshLibrary* library = MeshLibrary::Current()) look::RegisterLookMeshes(*library);
  Vehicle v;
  GameObject* root = GameObject::Create("Bus");
  v.root = root;
  root->SetTag("Player");
  // The emoji anchor must be the first child: reactions and paid coins start from it.
  Child("EmojiAnchor", *root, {0.0f, 3.0f, 0.0f});
  auto* box = root->AddComponent<BoxCollider>();
  box->size = tu::kBusSize;
  box->center = {0.0f, tu::kBusSize.y * 0.5f, 0.0f};
  auto* body = root->AddComponent<Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  v.follower = root->AddComponent<SplineFollower>();

  auto drive = std::make_shared<Kestrova::CharacterController3::BusBehaviour>();
  drive->moveSpeed = tu::kStartTopSpeed;
  drive->speedUpFactor = tu::kSpeedUpFactor;
  drive->slowDownFactor = tu::kSlowDownFactor;
  auto* controller = root->AddComponent<Kestrova::CharacterController3::BusController>();
  controller->behaviours.push_back(drive);
  refs.busController = controller;

  auto* bus = root->AddComponent<Bus>();
  v.bus = bus;
  bus->availableCapacity = screens.busAboard;
  bus->Totalcapacity = screens.busCapacity;
  bus->animationCapacityText = screens.busBoard;
  // Doors hinged on the right side, each swinging out away from the bus.
  GameObject* frontDoor = Child("FrontDoor", *root, {1.19f, 0.4f, 1.4f});
  look::DressDoor(*frontDoor);
  bus->frontDoor = frontDoor->AddComponent<TweenAnimation>(
      std::vector<TweenClip>{DoorClip("Move", 90.0f), DoorClip("Off", 0.0f)});
  GameObject* backDoor = Child("BackDoor", *root, {1.19f, 0.4f, -1.3f});
  look::DressDoor(*backDoor);
  bus->backDoor = backDoor->AddComponent<TweenAnimation>(
      std::vector<TweenClip>{DoorClip("Move", -90.0f), DoorClip("Off", 0.0f)});
  // Close enough to the side that a passenger arriving at it touches the bus and boards.
  bus->frontGate = &Child("FrontGate", *root, {1.3f, 0.0f, 2.0f})->transform();
  bus->backGate = &Child("BackGate", *root, {1.6f, 0.0f, -2.0f})->transform();
  bus->cameraFollwer = &Child("CameraFollow", *root, lt::kCameraLookAhead)->transform();
  refs.mainBus = bus;

  // The seats, packed from the front.
  GameObject* seatRoot = Child("Seats", *root, {0.0f, 1.2f, 0.0f});
  auto* seats = seatRoot->AddComponent<SeatReserver>();
  for (int i = 0; i < tu::kSeats; ++i) {
    GameObject* seat = Child("Seat" + std::to_string(i), *seatRoot,
                             {i % 2 == 0 ? -0.5f : 0.5f, 0.0f, 2.5f - 0.4f * static_cast<float>(i / 2)});
    GameObject::Create("Anchor", &seat->transform());
    seats->seatDatas.push_back(SeatData{.passenger = seat, .canSit = false});
  }
  refs.seatReserver = seats;
  v.seats = seats;

  // The bus body that pops, the follower cars and the rear part behind them. The follower
  // manager puts the body at local x 2.68, y -0.92 when it adds cars; the mount under it makes
  // that place the middle of the track.
  // The lean turns the body about the middle of the track under it.
  GameObject* lean = Child("BusLean", *root, {0.0f, 0.0f, 0.0f});
  v.tilt = lean->AddComponent<BusTilt>();
  v.tilt->maxTiltAngle = lt::kBusLean;
  v.tilt->tiltSpeed = lt::kBusLeanSeconds;
  GameObject* mount = Child("BusMount", *lean, {-kBodyPlace.x, -kBodyPlace.y, 0.0f});
  GameObject* shell = Child("BusBody", *mount, {kBodyPlace.x, kBodyPlace.y, 0.0f});
  shell->AddComponent<TweenAnimation>(std::vector<TweenClip>{PopClip(lt::kBusPopScale, lt::kBusPopSeconds)});
  look::DressBusBody(*shell);
  auto* followers = GameObject::Create("BusFollowerManager")->AddComponent<BusFollowerManager>();
  followers->mainBus = shell;
  followers->offset = tu::kRearShift;
  followers->busParentOffset = tu::kBusShift;
  followers->TotaBusPart = tu::kFollowerCars;
  for (int i = 0; i < tu::kFollowerCars; ++i) {
    GameObject* car = Child("BusCar" + std::to_string(i), *root,
                            {0.0f, 0.0f, -tu::kCarSpacing * static_cast<float>(i + 1)});
    look::DressBusCar(*car);
    car->SetActive(false);
    followers->BusParts.emplace_back(car);
  }
  GameObject* rear = Child("RearPart", *root, {0.0f, 0.0f, -tu::kCarSpacing});
  look::DressRearPart(*rear);
  followers->backBusPart = rear;
  for (float x : {-1.0f, 1.0f})
    followers->tire.emplace_back(
        Child("Tire", *root, {x, 0.05f, -2.0f})->AddComponent<TrailRenderer>(SkidMarks()));
  refs.followerManager = followers;

  // The coaster cars, each with two riders; the level switches on as many as it needs.
  auto* tally = GameObject::Create("PessengerData")->AddComponent<PessengerData>();
  tally->capacityBoard = screens.riderBoard;
  tally->totalPes = screens.ridersTotal;
  tally->currentPes = screens.ridersAboard;
  const float trainStart = -tu::kCarSpacing * static_cast<float>(tu::kFollowerCars + 1);
  for (int c = 0; c < tu::kCoasterCars; ++c) {
    GameObject* car = Child("Coaster" + std::to_string(c), *root,
                            {0.0f, 0.0f, trainStart - tu::kCarSpacing * static_cast<float>(c)});
    look::DressCoasterCar(*car);
    car->SetActive(false);
    v.coasterCars.emplace_back(car);
    for (int side = 0; side < 2; ++side) {
      GameObject* rider = Child("Rider", *car, {side == 0 ? -0.5f : 0.5f, 1.0f, 0.0f});
      rider->SetTag("Passenger");
      auto* collider = rider->AddComponent<SphereCollider>();
      collider->isTrigger = true;
      collider->radius = 0.4f;
      Child("Seat", *rider, {0.0f, 0.5f, 0.0f});
      look::DressRider(*rider, c * 2 + side);
      v.riders.emplace_back(&rider->transform());
      tally->Pessenger.emplace_back(rider);
    }
  }
  refs.pessengerData = tally;
  v.tally = tally;

  // The train bends along the track behind the bus.
  auto* train = GameObject::Create("Train")->AddComponent<look::TrainFollower>();
  train->leader = v.follower;
  train->leaderBody = &shell->transform();
  train->leaderHalfLength = lt::kBusBody.z * 0.5f;
  for (const auto& car : followers->BusParts)
    train->cars.push_back({&car->transform(), lt::kBusCarBody.z * 0.5f});
  train->cars.push_back({&rear->transform(), lt::kRearBody.z * 0.5f});
  for (const auto& car : v.coasterCars) train->cars.push_back({&car->transform(), lt::kCoasterBody.z * 0.5f});
  return v;
}

}  // namespace content
