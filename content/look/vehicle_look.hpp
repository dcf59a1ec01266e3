// The look of the vehicle: the bus and its doors, the follower cars, the rear part, the coaster
// cars with their seated riders, soft shadows under them; and TrainFollower, which lays the cars
// behind the bus along the track so the train bends through curves instead of sticking out.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"

namespace engine {
class GameObject;
class SplineComputer;
class SplineFollower;
class Transform;
}  // namespace engine

namespace content::look {

// The bus body (the object the follower manager pops and shifts).
void DressBusBody(engine::GameObject& body);
// A door panel hinged at the door object's origin, on the bus's right side.
void DressDoor(engine::GameObject& door);
void DressBusCar(engine::GameObject& car);
void DressRearPart(engine::GameObject& rear);
void DressCoasterCar(engine::GameObject& car);
// A rider seated in a coaster car; index picks the shirt.
void DressRider(engine::GameObject& rider, int index);

// Keeps each active car of the train (in order) a car's length behind the one before it, on the
// track the bus follows; past the track's start it continues straight back. While the bus, the
// track and the cars all stay as they were laid, the cars are left where they are.
class TrainFollower : public engine::Component {
 public:
  engine::Ref<engine::SplineFollower> leader;
  engine::Ref<engine::Transform> leaderBody;  // moved ahead along its local z as cars are added
  float leaderHalfLength = 3.0f;
  struct Car {
    engine::Ref<engine::Transform> car;
    float halfLength = 2.0f;
    std::uint32_t hint = 0;  // where on the track's table it was last frame: the search starts there
  };
  std::vector<Car> cars;  // in train order; inactive ones are skipped
  float gap = 0.5f;

  void LateUpdate() override;

 private:
  // What the cars were last laid from (with laidTrack_).
  struct Laid {
    std::uint64_t revision = 0;  // of the track's curve
    double at = 0.0, dir = 0.0;
    float leaderHalfLength = 0.0f, gap = 0.0f;
    bool operator==(const Laid&) const = default;
  };
  struct LaidCar {
    engine::Ref<engine::Transform> car;
    bool active = false;
    float halfLength = 0.0f;
  };
  bool StillLaid(const engine::SplineComputer& track, const Laid& now) const;

  engine::Ref<engine::SplineComputer> laidTrack_;
  Laid laid_;
  std::vector<LaidCar> laidCars_;
  std::uint64_t laidAt_ = 0;  // the change clock once they were laid; 0: never
};

}  // namespace content::look
