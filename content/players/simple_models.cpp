/*
 * Turns the time since the run began into a repeating beat of holding and letting go.
 */
#include "content/players/simple_models.hpp"

#include <cmath>

namespace content::players {

void Rhythm::Drive(engine::HeadlessDriver& driver, double now, double since) {
  // With phase 1.5, one second into the run gives 2.5, let go; at 1.5 s it wraps to 0 and holds.
  const double beat = std::fmod(now - since + phase_, kHoldSeconds + kReleaseSeconds);
  SetHold(driver, beat < kHoldSeconds);
}

}  // namespace content::players
