// What is on the player's screen: a point of the world the main camera shows, near enough to be
// read. The reader model decides from this alone, never from where the level file lays things.
#pragma once

#include "engine/math/math.hpp"

namespace content::players {

// Boards, signs and gates further from the camera than this are too small to read.
inline constexpr float kReadingDistance = 70.0f;

// Whether the main camera shows this point within the reading distance.
bool OnScreen(const engine::Vec3& world, float reach = kReadingDistance);

}  // namespace content::players
