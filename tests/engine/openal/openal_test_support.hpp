// Shared set-up of the OpenAL tests: OpenAL Soft's "null" output (a working device that mixes
// into nothing, so no sound hardware is needed) and a wait on the mixer, which runs on its own.
#pragma once

#include <chrono>
#include <thread>

namespace holdline::testing {

inline constexpr const char* kMissingDevice = "holdline-no-such-device";

// Polls pred until it holds or a generous bound passes; returns whether it held. The bound only
// keeps a broken build from hanging; nothing asserts how long it took.
template <class Pred>
bool WaitForMixer(Pred pred) {
  for (int i = 0; i < 400; ++i) {
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return pred();
}

}  // namespace holdline::testing
