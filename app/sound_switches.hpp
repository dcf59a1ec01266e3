// The window's sound keys: M flips the music and S the sound effects, the same switches as the
// on-screen toggles, kept in the profile.
#pragma once

#include <string>

#include "content/sound_settings.hpp"

namespace app {

using content::SoundChannel;

// Flips the channel's switch. Returns what it is now ("Music off", "Sound effects on"), or an
// empty text when no sound manager is live.
using content::FlipSound;

}  // namespace app
