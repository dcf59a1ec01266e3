// What a bus-stop passenger is doing and which look it wears. A look's number is also the index of
// the passenger's child object that carries it.
#pragma once

#include <cstdint>

enum class PassengerState : std::int32_t {
  Idle = 0,
  Walk = 1,
};

enum class PassengerType : std::int32_t {
  FBI = 0,
  CowBoy = 1,
  Boy = 2,
  Girl = 3,
};
