/*
 * Draws pseudo-random numbers from one 64-bit state. Every draw goes through NextU32 and moves the
 * state on, so results depend on the order of calls.
 */
#include "engine/core/random.hpp"

namespace engine {

void Random::Seed(std::uint64_t seed) {
  // PCG32 (O'Neill): tiny, fast and the same everywhere.
  state_ = 0;
  // The increment must be odd for the generator to reach its full period.
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += seed ^ 0x853c49e6748fea9bULL;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  // The mask turns a shift by 32, undefined for this type, into 0 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened first, since max - min can overflow an int.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(min + static_cast<std::int64_t>(NextU32() % span));
}

float Random::Value() { return static_cast<float>(NextU32() / 4294967295.0); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& Random::Global() {
  static Random random;
  return random;
}

}  // namespace engine
