/*
 * Draws random values from the engine's global generator.
 */
#include "game/vehicle/range.hpp"

#include "engine/core/random.hpp"

namespace Kestrova {

float Range::RandomValue() const { return engine::Random::Global().Range(min, max); }
// With from 10, min 2 and max 3, the bounds are 8 and 13.
float RangeBy::RandomValue() const { return engine::Random::Global().Range(from - min, from + max); }

}  // namespace Kestrova
