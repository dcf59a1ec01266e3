// The browser's haptics back end: each pulse becomes a navigator.vibrate call with the pulse's
// VibrationPattern.
//
//   Haptics::SetBackend(std::make_unique<WebHaptics>());
//
// Browsers without the vibration API (Safari on iPhones among them) get one log line at the
// first pulse and silence after it. Pulses before the player has touched the page are dropped
// quietly (the browser would refuse them with a console complaint), as is any pulse it refuses.
#pragma once

#include "engine/fx/haptics.hpp"

namespace engine {

class WebHaptics final : public HapticsBackend {
 public:
  void Play(HapticType type) override;

  // False once a pulse found no vibration API.
  bool available() const { return available_; }

 private:
  bool available_ = true;
};

}  // namespace engine
