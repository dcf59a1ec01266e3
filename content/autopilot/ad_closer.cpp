#include "content/autopilot/ad_closer.hpp"

#include "engine/services/services.hpp"

namespace content {

bool CloseShownAd(engine::HeadlessDriver& driver) {
  engine::Services* services = driver.engine().FindSystem<engine::Services>();
  const engine::LocalAdNetwork* ads = services ? services->localAds() : nullptr;
  if (!ads || !ads->IsInterstitialShowing()) return false;
  const engine::Input& input = driver.engine().input();
  const engine::Vec2 close =
      engine::LocalAdNetwork::InterstitialLayoutFor(input.ScreenSize()).closeButton.center();
  if (input.RawPointerHeld()) {
    // Our press on the button comes up there; a press from before the ad is let go harmlessly.
    driver.PointerMove(close);
    driver.PointerUp();
  } else if (ads->IsInterstitialClosable()) {
    driver.PointerDown(close);
  }
  return true;
}

}  // namespace content
