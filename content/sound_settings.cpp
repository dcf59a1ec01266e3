/*
 * Keeps the two sound switches as integers in the preferences, where a missing key reads as on,
 * and copies them to the sound manager when one is live. A flip goes through the same setter as a
 * direct change, so in both the value is stored before it is applied.
 */
#include "content/sound_settings.hpp"

#include "engine/prefs/prefs.hpp"
#include "game/ui/sound_manager.hpp"

namespace content {

namespace {
std::string_view KeyOf(SoundChannel channel) {
  return channel == SoundChannel::Music ? kMusicOnKey : kEffectsOnKey;
}

void Apply(Olvesta::SoundManager& sound, SoundChannel channel, bool on) {
  if (channel == SoundChannel::Music)
    sound.SetBgSoundSetting(on);
  else
    sound.SetSfxSoundSetting(on);
}
}  // namespace

bool SoundOn(SoundChannel channel) { return engine::Prefs::GetInt(KeyOf(channel), 1) != 0; }

void SetSoundOn(SoundChannel channel, bool on) {
  // An absent key already reads as on, so without the key check a first choice of on would not be
  // stored.
  if (SoundOn(channel) != on || !engine::Prefs::HasKey(KeyOf(channel)))
    engine::Prefs::SetInt(KeyOf(channel), on ? 1 : 0);
  if (Olvesta::SoundManager* sound = Olvesta::SoundManager::Instance.Get()) Apply(*sound, channel, on);
}

void ApplySoundSettings() {
  Olvesta::SoundManager* sound = Olvesta::SoundManager::Instance.Get();
  if (!sound) return;
  for (SoundChannel c : {SoundChannel::Music, SoundChannel::Effects}) Apply(*sound, c, SoundOn(c));
}

std::string FlipSound(SoundChannel channel) {
  if (!Olvesta::SoundManager::Instance) return {};
  const bool on = !SoundOn(channel);
  SetSoundOn(channel, on);
  return std::string(channel == SoundChannel::Music ? "Music " : "Sound effects ") + (on ? "on" : "off");
}

}  // namespace content
