// --screenshot FILE.png --at SECONDS: plays headless at 60 frames a second (the autopilot, or an
// input timeline) up to that game time - once the --levels asked for are played nobody touches
// the screen, so a complete screen stays up - draws that one frame offscreen at --size (540x960 by
// default) and saves it as a PNG. Needs a display for the GL context (xvfb-run will do).
// Returns the exit code: 0 saved, 1 no GL context, the game's data failed or the PNG could not
// be written, 2 a bad input timeline.
#pragma once

#include "app/app_options.hpp"
#include "app/run.hpp"

namespace app {

int RunScreenshot(const AppOptions& options, const RunEnvironment& environment = {});

}  // namespace app
