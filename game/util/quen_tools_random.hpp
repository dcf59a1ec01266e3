// The toolkit's random draws. All but Shuffle use the engine's generator (integer ranges exclude
// the top, float ranges include both ends).
#pragma once

#include <chrono>
#include <span>
#include <utility>

#include "engine/core/random.hpp"
#include "engine/math/color.hpp"
#include "game/util/random_selection.hpp"

namespace TarnwickUtils::QuenTools {

// A 1 in (100 / chancesPercentage) chance in integer division, not a percentage: 50 is one in
// two, 30 one in three; 0 and everything above 50 always hold.
bool Probability(int chancesPercentage);
// A draw from [min, max) other than value; 0 when min == max, min == value or the range is
// narrower than 2.
int RandomWithExclusiveValue(int min, int max, int value);
// Walks the weights in order; the first whose running sum reaches a uniform draw gives the value.
// -1 when the weights sum to less than the draw.
int GetRandomValue(std::span<const RandomSelection> selections);
// Opaque, with hue, saturation and value each uniform in 0..1.
engine::Color RandomColor();

// Fisher-Yates, with a fresh generator seeded from the clock.
template <class List>
void Shuffle(List& list) {
  engine::Random generator(
      static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  int n = static_cast<int>(list.size());
  while (n > 1) {
    const int k = generator.Range(0, n);
    --n;
    using std::swap;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

}  // namespace TarnwickUtils::QuenTools
