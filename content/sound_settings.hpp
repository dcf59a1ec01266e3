// The player's music and effects switches, kept in the profile ("MusicOn", "EffectsOn": 1 on, 0
// off; on when absent) and applied to the live sound manager's own mute switches. The on-screen
// toggles and the window's M and S keys all go through here.
#pragma once

#include <string>
#include <string_view>

namespace content {

enum class SoundChannel { Music, Effects };

inline constexpr std::string_view kMusicOnKey = "MusicOn";
inline constexpr std::string_view kEffectsOnKey = "EffectsOn";

bool SoundOn(SoundChannel channel);
// Stores the switch and applies it to the live sound manager, if there is one.
void SetSoundOn(SoundChannel channel, bool on);
// Applies both stored switches to the live sound manager.
void ApplySoundSettings();
// Flips the channel. Returns what it is now ("Music off", "Sound effects on"), or an empty text
// when no sound manager is live (nothing is stored then).
std::string FlipSound(SoundChannel channel);

}  // namespace content
