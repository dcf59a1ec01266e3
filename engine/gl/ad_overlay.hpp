// Draws the simulated ad network's ads over the frame, from its state (no game knowledge): each
// visible banner as a strip across the screen at its position (top, centre or bottom) in its
// background colour, holding a card marked "Ad"; a showing interstitial as a full-screen card
// marked "Ad" with a close button showing the seconds left before it may be closed.
//
// The overlay only draws what the network's model says: where the card and the close button sit
// (LocalAdNetwork::InterstitialLayoutFor) and the countdown, which runs in the model on real time
// and works the same with no renderer. The network takes the taps on the ad itself.
#pragma once

#include "engine/math/color.hpp"
#include "engine/ui/rect.hpp"

namespace engine {

class Engine;
class UiPass;

struct AdOverlayDesc {
  float bannerHeight = 0.14f;                             // of the screen's shorter side
  Color bannerBackground = Color::FromBytes(32, 32, 36);  // when the banner has none of its own
};

class AdOverlay {
 public:
  explicit AdOverlay(const AdOverlayDesc& desc = {});

  // Adds the ads of the engine's ad network (when it is the simulated one) to the UI batch, for a
  // screen of width x height pixels.
  void Add(Engine& engine, UiPass& ui, int width, int height);

  // What the last Add drew.
  bool bannerShown() const { return bannerShown_; }
  bool interstitialShown() const { return interstitialShown_; }
  // The whole seconds the close button showed (0: the close mark).
  int closeCountdown() const { return countdown_; }
  bool closable() const { return interstitialShown_ && countdown_ == 0; }
  // The close button in screen pixels (from the lower left), while an interstitial shows.
  Rect closeButton() const { return closeButton_; }

 private:
  void AddBanner(UiPass& ui, const Rect& card);
  void AddInterstitial(UiPass& ui, Vec2 screen);

  AdOverlayDesc desc_;
  bool bannerShown_ = false;
  bool interstitialShown_ = false;
  int countdown_ = 0;
  Rect closeButton_{};
};

}  // namespace engine
