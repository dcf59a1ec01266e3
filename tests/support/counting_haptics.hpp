// A haptics back end that counts the pulses it is given, for tests that install their own.
#pragma once

#include "engine/fx/haptics.hpp"

namespace holdline::testing {

class CountingHaptics final : public engine::HapticsBackend {
 public:
  explicit CountingHaptics(int& plays) : plays_(plays) {}
  void Play(engine::HapticType) override { ++plays_; }

 private:
  int& plays_;
};

}  // namespace holdline::testing
