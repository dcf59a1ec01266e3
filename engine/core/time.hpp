// Game time, read anywhere through Time's static functions while an engine runs.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;           // scaled; the fixed step inside FixedUpdate
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame is slowed down to this much game time
  double time = 0.0;                // scaled seconds since start
  double unscaledTime = 0.0;        // real seconds since start
  double fixedTime = 0.0;
  std::int64_t frameCount = 0;
  std::int64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  // 0 pauses game time, and with it routines and tweens on game time.
  static void SetTimeScale(float scale);
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup() { return unscaledTime(); }
  static std::int64_t frameCount();
};

}  // namespace engine
