// Audio sources: the component that plays clips on an object.
//
// A source plays one main clip (Play, with loop) and any number of fire-and-forget one-shots
// (PlayOneShot) on top. Playback positions advance with real time, so pausing game time does not
// stop sound; a non-looping clip stops at its end and isPlaying turns false. Volume, mute, loop
// and clip are plain fields: changes reach the back end at the end of the frame's update.
// A disabled source (or one on an inactive object) is silent: disabling stops what it played,
// and Play / PlayOneShot on it do nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/audio_backend.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip) : clip(std::move(clip)) {}
  ~AudioSource() override;

  AudioClipPtr clip;  // the main clip; assigning another one stops the playing one
  bool loop = false;
  bool mute = false;         // keeps playing, silently
  float volume = 1.0f;       // 0..1 (sent clamped)
  bool playOnAwake = false;  // plays clip the first time the source is enabled

  // Plays clip from its start (restarting it when it already plays).
  void Play();
  // Stops the main clip and every one-shot.
  void Stop();
  // Holds the main clip and the one-shots where they are; UnPause (or Play) goes on.
  void Pause();
  void UnPause();
  // Plays c once over whatever plays, at volume x volumeScale; not looped, not stopped by Play.
  void PlayOneShot(const AudioClipPtr& c, float volumeScale = 1.0f);

  // The main clip or a one-shot sounds (false while paused).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip.
  float time() const { return static_cast<float>(main_.position); }
  void SetTime(float seconds);
  int oneShotCount() const { return static_cast<int>(oneShots_.size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  struct Voice {
    AudioClipPtr clip;
    VoiceId id = kNoVoice;
    double position = 0.0;
    float scale = 1.0f;
    VoiceParams sent{};
    std::int64_t startFrame = 0;  // not advanced in the frame it started in
  };

  bool CanSound() const;
  void StartVoice(Voice& v, bool oneShot);
  void StopVoice(Voice& v);
  void StopAll();
  VoiceParams ParamsOf(const Voice& v, bool oneShot) const;
  // Called by the system once per frame with the real time that passed.
  void Advance(double dt, std::int64_t frame, AudioBackend& backend);
  // Moves running voices onto another back end.
  void Migrate(AudioBackend& from, AudioBackend& to);
  AudioBackend* Backend() const;
  void WarnOnce(const char* what);

  Voice main_;
  bool playing_ = false;  // the main clip
  bool paused_ = false;
  bool awoken_ = false;
  bool pendingPlay_ = false;  // Play before the first OnEnable
  bool warned_ = false;
  std::vector<Voice> oneShots_;
  AudioSystem* system_ = nullptr;  // while registered
};

}  // namespace engine
