// What a built-in player does with its hands, the autopilot and the player models alike: holds
// and lets go of the screen, taps a screen's button as a person would (never sooner than
// kTapGap after the last tap, letting go first), and finds the live scene's screens.
#pragma once

#include "engine/core/ref.hpp"
#include "engine/platform/headless.hpp"

class UIManager;

namespace content {

class PlayerHands {
 public:
  static constexpr double kTapGap = 1.5;  // seconds between taps on screens

  void SetHold(engine::HeadlessDriver& driver, bool hold);
  bool holding() const { return holding_; }
  // A full-screen ad took the pointer: whatever was held is held no longer.
  void Forget() { holding_ = false; }
  // Taps the centre of an interactable button (an engine::Button); whether it did.
  bool TapButton(engine::HeadlessDriver& driver, const void* button);
  // The live scene's UI manager, looked up once per scene.
  UIManager* Screens();

 private:
  engine::Ref<UIManager> screens_;
  double lastTap_ = -10.0;
  bool holding_ = false;
};

}  // namespace content
