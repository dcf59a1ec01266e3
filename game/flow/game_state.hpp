// The state of a run.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t {
  Home = 0,      // the scene has started; the home screen shows and the vehicle waits
  Gameplay = 1,  // the player tapped to play; the run is live
  Complete = 2,  // the level is won
  Fail = 3,      // the level is lost
};
