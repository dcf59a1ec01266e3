#include "game/ui/sound_manager.hpp"
#include "engine/core/engine.hpp"

namespace Olvesta {

void SoundManager::OnCreate() {
  if (instance_) {
    // A copy from a reloaded scene. Destruction waits for the end of the frame, so switch the
    // object off first: none of its other hooks runs and its sources stay silent.
    gameObject().SetActive(false);
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  engine::DontDestroyOnLoad(&gameObject());
}

void SoundManager::Start() {
  if (!bgSoundSource || bgSoundSource->isPlaying()) return;
  bgSoundSource->clip = bgClip;
  bgSoundSource->loop = true;
  bgSoundSource->Play();
}

void SoundManager::PlayOneShot(const engine::AudioClipPtr& clip, float volume) {
  if (sFXSoundSource && clip) sFXSoundSource->PlayOneShot(clip, volume);
}

void SoundManager::SetBgSoundSetting(bool toggle) {
  if (bgSoundSource) bgSoundSource->mute = !toggle;
}

void SoundManager::SetSfxSoundSetting(bool toggle) {
  if (sFXSoundSource) sFXSoundSource->mute = !toggle;
}

void SoundManager::EnableAudio(bool active) {
  if (sFXSoundSource) sFXSoundSource->SetEnabled(active);
}

}  // namespace Olvesta
