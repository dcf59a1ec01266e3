// The pieces of the game scene, each built by its own function: the screens, the vehicle with its
// train and riders, and one level's content. Only the game scene's builder uses them.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "content/level_data.hpp"
#include "engine/core/engine.hpp"

namespace engine {
class Button;
class RectTransform;
class SplineFollower;
class Text;
class TweenAnimation;
}  // namespace engine
class Bus;
class BusTilt;
class LevelData;
class PessengerData;
class Speedometer;
class ReferenceManager;
class SeatReserver;

namespace content {

// The camera rig's states, one virtual camera each.
inline constexpr std::array<const char*, 5> kCameraRigStates{"Main", "Top", "Round", "Runner", "End"};
// Where each rig camera sits relative to the bus (heading only).
engine::Vec3 CameraOffset(std::string_view state);

struct Screens {
  Speedometer* gauge = nullptr;
  engine::GameObject* home = nullptr;
  engine::GameObject* gameplay = nullptr;
  engine::GameObject* complete = nullptr;
  engine::GameObject* fail = nullptr;
  engine::Button* tapToPlay = nullptr;
  engine::Button* nextButton = nullptr;
  engine::Button* retryButton = nullptr;
  engine::Text* levelLabel = nullptr;
  engine::Text* homeLevel = nullptr;  // the home screen's level number and name
  engine::Text* unsavedNotice = nullptr;  // the home screen's "progress is not being saved" line
  engine::Text *homeCoins = nullptr, *hudCoins = nullptr, *completeCoins = nullptr;
  engine::RectTransform* hudCoinIcon = nullptr;
  engine::TweenAnimation* hudCoinPop = nullptr;
  engine::Text *ridersTotal = nullptr, *ridersAboard = nullptr;
  engine::TweenAnimation* riderBoard = nullptr;
  engine::Text *busAboard = nullptr, *busCapacity = nullptr;
  engine::TweenAnimation* busBoard = nullptr;
  // The upgrade panel.
  engine::RectTransform* upgradeRoot = nullptr;
  // One card per row of kUpgrades, in its order.
  struct UpgradeCard {
    engine::Button* button = nullptr;
    engine::Text* price = nullptr;
    engine::Text* level = nullptr;
    engine::TweenAnimation* slot = nullptr;
  };
  std::array<UpgradeCard, 3> upgrades{};
};

// The four screens and the UI manager, under the canvas.
Screens BuildScreens(engine::Transform& canvas);

struct Vehicle {
  engine::GameObject* root = nullptr;
  Bus* bus = nullptr;
  BusTilt* tilt = nullptr;  // leans the bus body, with the train behind it left level
  engine::SplineFollower* follower = nullptr;
  SeatReserver* seats = nullptr;
  PessengerData* tally = nullptr;
  std::vector<engine::Ref<engine::GameObject>> coasterCars;  // inactive; the level switches them on
  std::vector<engine::Ref<engine::Transform>> riders;        // two per coaster car, in car order
};

// The bus (controller with its behaviour, follower, collider, body, doors, seats), the follower
// cars, the coaster cars with their riders and the rider tally; registers them in refs.
Vehicle BuildVehicle(ReferenceManager& refs, const Screens& screens);

// One level's content under an inactive root: its tracks, spawners, zones, hurdles, camera
// triggers, stations, pay zones, junctions and end trigger.
LevelData* BuildLevel(const LevelLayout& layout, int index, const Vehicle& vehicle);

}  // namespace content
