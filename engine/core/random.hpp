// One seedable generator for the game's random draws. Integer ranges exclude their upper bound,
// float ranges include both ends. The sequence is the same on every platform for a given seed.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
  void Seed(std::uint64_t seed);

  // min <= r < max; returns min when max <= min.
  int Range(int min, int max);
  // min <= r <= max (either order).
  float Range(float min, float max);
  // 0 <= r <= 1.
  float Value();
  std::uint32_t NextU32();

  // The generator of the running engine.
  static Random& Global();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace engine
