/*
 * Reads the mute flag of the chosen channel's source, sets the opposite through the live sound
 * manager and returns the new state as text.
 */
#include "app/sound_switches.hpp"

#include "game/ui/sound_manager.hpp"

namespace app {

std::string FlipSound(SoundChannel channel) {
  Olvesta::SoundManager* sound = Olvesta::SoundManager::Instance.Get();
  if (!sound) return {};
  const bool music = channel == SoundChannel::Music;
  engine::AudioSource* source = music ? sound->bgSoundSource.Get() : sound->sFXSoundSource.Get();
  // A missing source also gives the empty text, with no setting changed.
  if (!source) return {};
  const bool on = source->mute;  // muted now: it comes on
  if (music)
    sound->SetBgSoundSetting(on);
  else
    sound->SetSfxSoundSetting(on);
  return std::string(music ? "Music " : "Sound effects ") + (on ? "on" : "off");
}

}  // namespace app
