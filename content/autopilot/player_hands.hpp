// What a built-in player does with its hands, the autopilot and the player models alike: holds
// and lets go of the screen, taps a screen's button as a person would (never sooner than
// kTapGap after the last tap, letting go first), finds the live scene's screens and works the
// screens around a run the same way; only which upgrades each buys differs.
#pragma once

#include "content/upgrades.hpp"
#include "engine/core/ref.hpp"
#include "engine/platform/headless.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine
class UIManager;

namespace content {

// Which upgrade card a player taps next on the home screen, or null to buy nothing more.
using UpgradePicker = engine::Button* (*)(engine::GameObject& home);

// The card of the cheapest upgrade the stored balance covers (as the cards and the coin counter
// show them), among the rows `wanted` lets through (every row when null); or null.
engine::Button* CheapestAffordableUpgrade(engine::GameObject& home, bool (*wanted)(const UpgradeRow&) = nullptr);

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

  // One frame on the screens around a run: closes a shown ad; at home buys what `picker` names,
  // one card a tap, until it names none (a null picker buys nothing), then taps play; taps NEXT
  // on the complete screen and RETRY on the fail screen. True while the gameplay screen shows:
  // the run is the caller's to drive.
  bool WorkScreens(engine::HeadlessDriver& driver, UpgradePicker picker);

 private:
  engine::Ref<UIManager> screens_;
  double lastTap_ = -10.0;
  bool holding_ = false;
  bool boughtThisVisit_ = false;  // done shopping on this visit of the home screen
};

}  // namespace content
