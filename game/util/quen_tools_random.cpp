/*
 * Turns draws from the engine's global generator into chances, picks and colours. Each call
 * advances that shared generator, so the order of calls affects later results.
 */
#include "game/util/quen_tools_random.hpp"

#include <cstdlib>

namespace TarnwickUtils::QuenTools {

bool Probability(int chancesPercentage) {
  // Zero is caught before the division. 30 gives n = 3, so one of the draws 0, 1 and 2 succeeds.
  const int n = chancesPercentage == 0 ? 0 : 100 / chancesPercentage;
  return engine::Random::Global().Range(0, n) == 0;  // an empty range yields 0
}

int RandomWithExclusiveValue(int min, int max, int value) {
  // A width of at least 2 leaves another number to draw, so the loop below can end.
  if (min == max || min == value || std::abs(min - max) < 2) return 0;
  engine::Random& random = engine::Random::Global();
  int drawn = random.Range(min, max);
  while (drawn == value) drawn = random.Range(min, max);
  return drawn;
}

int GetRandomValue(std::span<const RandomSelection> selections) {
  const float v = engine::Random::Global().Range(0.0f, 1.0f);
  float sum = 0.0f;
  for (const RandomSelection& s : selections) {
    // With weights 0.2, 0.5 and 0.3, a draw of 0.6 passes 0.2 and stops at 0.7, the second option.
    sum += s.probability;
    if (v <= sum) return s.GetValue();
  }
  return -1;
}

engine::Color RandomColor() {
  engine::Random& random = engine::Random::Global();
  const float h = random.Value();
  const float s = random.Value();
  const float v = random.Value();
  return engine::HSVToRGB(h, s, v);
}

}  // namespace TarnwickUtils::QuenTools
