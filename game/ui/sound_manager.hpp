// The game's sound: a looping background track and an effects channel for one-shots, with mute
// switches for both. The first sound manager created survives scene loads and keeps its music
// playing; copies that come with reloaded scenes remove themselves as they are created. The
// switches last for the run only (nothing is stored).
#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"

namespace Olvesta {

class SoundManager : public engine::Component {
  inline static engine::Ref<SoundManager> instance_;

 public:
  // The live sound manager; written only by the manager itself.
  inline static const engine::Ref<SoundManager>& Instance = instance_;

  engine::Ref<engine::AudioSource> bgSoundSource;   // music; keep it on or under the manager's object
  engine::Ref<engine::AudioSource> sFXSoundSource;  // effects
  engine::AudioClipPtr bgClip;
  engine::AudioClipPtr drop;  // a rider gets off, an upgrade is bought
  engine::AudioClipPtr pick;  // a rider gets on
  engine::AudioClipPtr progression;

  // Plays clip once on the effects channel at volume.
  void PlayOneShot(const engine::AudioClipPtr& clip, float volume);
  void SetBgSoundSetting(bool toggle);   // music muted = !toggle
  void SetSfxSoundSetting(bool toggle);  // effects muted = !toggle
  // Enables or disables the effects source itself; the music is left alone.
  void EnableAudio(bool active);

  void OnCreate() override;
  void Start() override;
};

}  // namespace Olvesta
