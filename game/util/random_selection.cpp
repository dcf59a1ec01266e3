/*
 * Draws the option's integer, passing maxValue + 1 because Range excludes its top.
 */
#include "game/util/random_selection.hpp"

#include "engine/core/random.hpp"

namespace TarnwickUtils {

int RandomSelection::GetValue() const { return engine::Random::Global().Range(minValue, maxValue + 1); }

}  // namespace TarnwickUtils
