// The seats of the bus, reached through ReferenceManager::instance->seatReserver. Seats are taken
// lowest first and freed highest first, and seated passengers leave last in, first out, so the
// taken seats stay packed from seat 0.
#pragma once

#include <vector>

#include "engine/core/game_object.hpp"
#include "engine/core/event.hpp"

struct SeatData {
  engine::Ref<engine::GameObject> passenger;  // the seat; its first child is the anchor
  bool canSit = false;                        // true while the seat is taken
};

class SeatReserver : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;  // authored; nothing reads it
  std::vector<SeatData> seatDatas;        // in seat order; one for every passenger aboard at once
  std::vector<engine::Ref<engine::Transform>> passenger;  // seated passengers, in boarding order

  // For the scene to bind the bus's rider count to (Bus::AddPessenger, Bus::DropPessenger): raised
  // with each passenger added to the list, and each time a seat is freed.
  engine::Event<engine::Transform*> onSeated;
  engine::Event<> onSeatFreed;

  // Marks the lowest free seat taken and returns its anchor; null (one log line) when every seat
  // is taken. A seat without an anchor child gives the seat object itself (one log line).
  engine::Transform* SeatReservedForPessenger();
  void AddPassenger(engine::Transform* Seatpassenger);
  // Removes and returns the last seated passenger; null when none is seated (or it is gone).
  engine::Transform* DropPassenger();
  // Frees the highest taken seat; nothing when none is taken.
  void DropPessenger();
};
