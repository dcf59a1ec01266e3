// The bus data that bus stops, drop stations and pay zones read from the vehicle: capacity, the
// riders counted aboard, the counters and door animations, and the points where riders get on and
// off. Stations find it on the collider that enters them.
#pragma once

#include <cstdint>

#include "engine/core/game_object.hpp"

namespace engine {
class Text;
class TweenAnimation;
}  // namespace engine

enum class BusState : std::int32_t { Full = 0, Empty = 1 };

// Abstract: only concrete buses (Bus) are put in a scene. All fields are scene values.
class BusBase : public engine::Component {
 public:
  BusState busState = BusState::Full;                         // declared for the scene; no code reads it
  int pessengerCapacity = 0;                                  // set from the store when the bus starts
  int currentPessenger = 0;                                   // riders counted on the bus
  engine::Ref<engine::Text> availableCapacity;                // counter of riders aboard
  engine::Ref<engine::Text> Totalcapacity;                    // counter of the capacity
  engine::Ref<engine::TweenAnimation> animationCapacityText;  // the counters' "Pop"
  engine::Ref<engine::TweenAnimation> frontDoor;              // "Move" opens, "Off" closes (bus stops)
  engine::Ref<engine::TweenAnimation> backDoor;               // "Move" opens, "Off" closes (drop stations)
  engine::Ref<engine::Transform> cameraFollwer;               // camera follow point; no code reads it
  float speed = 0.0f;                                         // no code reads it
  engine::Ref<engine::Transform> frontGate;                   // where boarding riders walk to
  engine::Ref<engine::Transform> backGate;                    // where leaving riders step out

 protected:
  BusBase() = default;
};
