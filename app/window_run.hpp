// The game in a desktop window: a GameSession run by the engine's window (RunWindow, portrait
// 540x960, resizable, vsync), the mouse as the finger, OpenAL sound with M
// and S as the music and effects switches. --autoplay and --input play in the
// window too: their pointer is then the finger (the mouse does nothing) and the window closes
// once the levels asked for are played. Returns the exit code: 0 closed, 1 no window or the game's data failed,
// 2 a bad input timeline.
#pragma once

#include "app/app_options.hpp"
#include "app/run.hpp"

namespace app {

int RunInWindow(const AppOptions& options, const RunEnvironment& environment = {});

}  // namespace app
