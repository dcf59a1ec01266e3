// The base of the stations beside the track - the bus stop where passengers board and the drop
// station where they get off. A station is a trigger volume the bus (collider tagged "Player")
// drives into; it owns a row of spawn points and marks itself with an optional sign (shown while
// the bus is away) and two optional outlines (green while the bus is inside, white otherwise).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/template.hpp"

class PassengerBase;

// Labels set per station by the scene; nothing reads them.
enum class StopState : std::int32_t { PickStop = 0, DropStop = 1 };
enum class CameraTypes : std::int32_t { RightCamera = 0, LeftCamera = 1 };

class BusStopBase : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> sponePoint;       // index i is the place of passenger i
  std::vector<engine::Ref<PassengerBase>> availablePessengers;  // in spawn order
  engine::Template pessangerPrefeb;  // a PassengerBase, a collider, look children, an animator
  StopState stopState = StopState::PickStop;
  CameraTypes cameraType = CameraTypes::RightCamera;
  engine::Ref<engine::GameObject> indicationSign;  // optional
  engine::Ref<engine::GameObject> greenOutline;    // optional
  engine::Ref<engine::GameObject> whiteOutline;    // optional

  virtual void SpawnPassenger() = 0;

 protected:
  // Spawn point i; past the end of the list the last one (one log line). Null when the list is
  // empty or the point is gone.
  engine::Transform* SpawnPointAt(int index) const;
  // The sign and outlines while the bus arrives, stands inside and has left.
  void ShowBusArrived();
  void ShowBusInside();
  void ShowBusAway();
};
