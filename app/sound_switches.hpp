// The window's sound keys: M flips the music and S the sound effects, through the live sound
// manager's own switches (they last for the run only).
#pragma once

#include <string>

namespace app {

enum class SoundChannel { Music, Effects };

// Flips the channel's mute switch. Returns what it is now ("Music off", "Sound effects on"), or
// an empty text when no sound manager is live.
std::string FlipSound(SoundChannel channel);

}  // namespace app
