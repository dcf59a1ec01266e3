// Closes the simulated network's full-screen ad the way a player does: waits out the close
// countdown, then taps the close button (pressed in one frame, released in the next). The
// autopilot calls it before every frame and leaves the pointer alone while it returns true.
#pragma once

#include "engine/platform/headless.hpp"

namespace content {

// True while an interstitial shows and this is handling it (the pointer is the ad's meanwhile);
// false when none shows or the engine runs another ad back end. Feeds at most one pointer event.
bool CloseShownAd(engine::HeadlessDriver& driver);

}  // namespace content
