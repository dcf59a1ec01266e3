#include "engine/platform/web/web_haptics.hpp"

#include <emscripten.h>

#include <string>

#include "engine/core/log.hpp"

namespace {

// -1: no vibration API here; 0: the browser refused this one; 1: vibrating.
// clang-format off
EM_JS(int, holdline_vibrate, (const int* pattern, int count), {
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return -1;
  // Before the first tap the browser refuses, and says so on the console: do not ask.
  if (navigator.userActivation && !navigator.userActivation.hasBeenActive) return 0;
  var durations = [];
  for (var i = 0; i < count; ++i) durations.push(HEAP32[(pattern >> 2) + i]);
  try {
    return navigator.vibrate(durations) ? 1 : 0;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

namespace engine {

void WebHaptics::Play(HapticType type) {
  if (!available_) return;
  const std::span<const int> pattern = VibrationPattern(type);
  if (pattern.empty()) return;
  if (holdline_vibrate(pattern.data(), static_cast<int>(pattern.size())) < 0) {
    available_ = false;
    log::Info(std::string("Haptics: this browser has no vibration API; ") + HapticTypeName(type) +
              " and later pulses are not felt");
  }
}

}  // namespace engine
