/*
 * Hands out seats and keeps the boarding list as two separate records. Reserving a seat only sets
 * its flag, and AddPassenger only extends the list, so a caller boarding a rider needs both.
 * Leaving is split likewise: DropPassenger shortens the list and DropPessenger clears a flag.
 */
#include "game/passengers/seat_reserver.hpp"
#include "engine/core/engine.hpp"

#include <string>

engine::Transform* SeatReserver::SeatReservedForPessenger() {
  for (std::size_t i = 0; i < seatDatas.size(); ++i) {
    SeatData& seat = seatDatas[i];
    if (seat.canSit) continue;
    seat.canSit = true;
    if (!seat.passenger) {
      engine::log::Error("SeatReserver: seat " + std::to_string(i) +
                         " has no seat object; the rider is left at the world origin");
      return nullptr;
    }
    engine::Transform& object = seat.passenger->transform();
    if (engine::Transform* anchor = object.GetChild(0)) return anchor;
    engine::log::Warning("SeatReserver: seat " + std::to_string(i) +
                         " has no anchor child; the rider sits on the seat object itself");
    return &object;
  }
  engine::log::Warning("SeatReserver: every seat is taken; the rider is left at the world origin");
  return nullptr;
}

void SeatReserver::AddPassenger(engine::Transform* Seatpassenger) {
  passenger.emplace_back(Seatpassenger);
  onSeated.Raise(Seatpassenger);
}

engine::Transform* SeatReserver::DropPassenger() {
  if (passenger.empty()) return nullptr;
  engine::Transform* last = passenger.back().Get();
  // The entry goes even when its transform is already gone.
  passenger.pop_back();
  return last;
}

void SeatReserver::DropPessenger() {
  // With seats 0 to 2 of five taken, the reverse scan skips 4 and 3 and frees 2.
  for (auto it = seatDatas.rbegin(); it != seatDatas.rend(); ++it)
    if (it->canSit) {
      it->canSit = false;
      onSeatFreed.Raise();
      return;
    }
}
