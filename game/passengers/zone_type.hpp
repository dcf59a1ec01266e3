// The kinds of speed zone on the track, and a zone's authored label.
#pragma once

#include <cstdint>

// In a TopDown zone going too slowly throws riders off; in the others going too fast does.
enum class ZoneType : std::int32_t {
  TopDown = 0,
  Left = 1,
  Right = 2,
  Up = 3,
  GroundHurdle = 4,
};

enum class ZoneState : std::int32_t { Enter = 0, Exit = 1 };
