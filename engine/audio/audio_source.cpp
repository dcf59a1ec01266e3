/*
 * Tracks playback positions itself and mirrors them to the back end as voices. OnEnable registers
 * with the audio system, whose per-frame Advance call then moves positions, ends finished voices
 * and sends changed parameters; OnDisable and the destructor stop the voices and unregister. The
 * main clip and the one-shots share one paused flag but end separately. A voice whose id is
 * kNoVoice is still timed, so isPlaying and time work the same without sound.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"

namespace engine {

AudioSource::~AudioSource() {
  if (system_) {
    // Must come before Unregister, which clears system_: without it StopVoice cannot reach the
    // back end.
    StopAll();
    system_->Unregister(*this);
  }
}

AudioBackend* AudioSource::Backend() const { return system_ ? &system_->backend() : nullptr; }

bool AudioSource::CanSound() const { return isActiveAndEnabled() && system_ != nullptr; }

// One flag covers every message, so a source logs at most one of them in its lifetime.
void AudioSource::WarnOnce(const char* what) {
  if (warned_) return;
  warned_ = true;
  log::Warning("AudioSource on '" + gameObject().name() + "': " + what + "; the call is ignored");
}

VoiceParams AudioSource::ParamsOf(const Voice& v, bool oneShot) const {
  // A non-finite volume or scale counts as 0. The product is clamped again because a scale may
  // exceed 1: volume 0.5 at scale 3 gives 1.5, sent as 1.
  const float base = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  const float scale = std::isfinite(v.scale) ? std::max(v.scale, 0.0f) : 0.0f;
  return {std::clamp(base * scale, 0.0f, 1.0f), oneShot ? false : loop, mute};
}

// Callers check CanSound first, as Backend() is null while the source is unregistered.
void AudioSource::StartVoice(Voice& v, bool oneShot) {
  v.sent = ParamsOf(v, oneShot);
  v.startFrame = Engine::Get().time().frameCount;
  v.id = Backend()->Play(v.clip, v.sent, static_cast<float>(v.position), oneShot);
}

void AudioSource::StopVoice(Voice& v) {
  if (v.id != kNoVoice)
    if (AudioBackend* b = Backend()) b->Stop(v.id);
  v.id = kNoVoice;
}

void AudioSource::StopAll() {
  if (playing_) StopVoice(main_);
  for (auto& v : oneShots_) StopVoice(v);
  oneShots_.clear();
  playing_ = false;
  paused_ = false;
  main_.position = 0.0;
}

void AudioSource::Play() {
  if (!clip) return WarnOnce("Play without a clip");
  if (!CanSound()) {
    // Before its first OnEnable (an object still being built) the request waits for it;
    // a disabled source stays silent.
    pendingPlay_ = enabled() && !isActiveAndEnabled() && gameObject().activeInHierarchy();
    return;
  }
  pendingPlay_ = false;
  if (playing_) StopVoice(main_);
  // Clearing paused_ below releases the one-shots too, so their held voices must resume here; the
  // main voice is started anew instead.
  for (auto& v : oneShots_)
    if (paused_ && v.id != kNoVoice) system_->backend().Resume(v.id);
  paused_ = false;
  playing_ = true;
  main_.clip = clip;
  main_.position = 0.0;
  main_.scale = 1.0f;
  StartVoice(main_, false);
}

void AudioSource::Stop() {
  pendingPlay_ = false;
  StopAll();
}

void AudioSource::Pause() {
  if (paused_ || !system_ || (!playing_ && oneShots_.empty())) return;
  paused_ = true;
  if (playing_ && main_.id != kNoVoice) system_->backend().Pause(main_.id);
  for (auto& v : oneShots_)
    if (v.id != kNoVoice) system_->backend().Pause(v.id);
}

void AudioSource::UnPause() {
  if (!paused_ || !system_) return;
  paused_ = false;
  if (playing_ && main_.id != kNoVoice) system_->backend().Resume(main_.id);
  for (auto& v : oneShots_)
    if (v.id != kNoVoice) system_->backend().Resume(v.id);
}

void AudioSource::PlayOneShot(const AudioClipPtr& c, float volumeScale) {
  if (!c) return WarnOnce("PlayOneShot without a clip");
  if (!CanSound()) return;
  oneShots_.push_back({c, kNoVoice, 0.0, volumeScale, {}, 0});
  StartVoice(oneShots_.back(), true);
  // A one-shot added during a pause is held with the rest until UnPause or Play.
  if (paused_) system_->backend().Pause(oneShots_.back().id);
}

bool AudioSource::isPlaying() const { return !paused_ && (playing_ || !oneShots_.empty()); }

void AudioSource::SetTime(float seconds) {
  // The playing clip sets the limit, as the clip field may already hold another one that Advance
  // has not noticed yet.
  const double length = playing_ ? main_.clip->length() : (clip ? clip->length() : 0.0);
  const double t = std::isfinite(seconds) ? std::clamp<double>(seconds, 0.0, length) : 0.0;
  main_.position = t;
  if (playing_ && CanSound()) {  // the back end starts over from there
    StopVoice(main_);
    StartVoice(main_, false);
    if (paused_) system_->backend().Pause(main_.id);
  }
}

void AudioSource::OnEnable() {
  // Registering sets system_, without which CanSound would make the Play below do nothing.
  AudioSystem::Get().Register(*this);
  if ((pendingPlay_ || (playOnAwake && !awoken_)) && clip) Play();
  pendingPlay_ = false;
  awoken_ = true;
}

void AudioSource::OnDisable() {
  if (!system_) return;
  StopAll();
  system_->Unregister(*this);
}

void AudioSource::Advance(double dt, std::int64_t frame, AudioBackend& backend) {
  if (playing_ && main_.clip != clip) {  // the clip was swapped: the old one ends
    StopVoice(main_);
    playing_ = false;
    main_.position = 0.0;
  }
  if (paused_) return;

  if (playing_) {
    Voice& v = main_;
    const double length = v.clip->length();
    if (v.startFrame != frame) v.position += dt;
    // A looping clip of zero length ends here too, since fmod by 0 would give NaN.
    if (v.position >= length && (!loop || length <= 0.0)) {
      StopVoice(v);
      playing_ = false;
      v.position = 0.0;
    } else {
      // Keeps the overshoot so the loop stays in time: position 2.05 in a 2 s clip becomes 0.05.
      if (v.position >= length) v.position = std::fmod(v.position, length);
      const VoiceParams p = ParamsOf(v, false);
      if (p.volume != v.sent.volume || p.loop != v.sent.loop || p.mute != v.sent.mute) {
        v.sent = p;
        backend.Update(v.id, p);
      }
    }
  }

  for (auto& v : oneShots_) {
    if (v.startFrame != frame) v.position += dt;
    if (v.position >= v.clip->length()) {
      StopVoice(v);
      v.clip.reset();  // ended; removed below
      continue;
    }
    const VoiceParams p = ParamsOf(v, true);
    if (p.volume != v.sent.volume || p.mute != v.sent.mute) {
      v.sent = p;
      backend.Update(v.id, p);
    }
  }
  std::erase_if(oneShots_, [](const Voice& v) { return !v.clip; });
}

void AudioSource::Migrate(AudioBackend& from, AudioBackend& to) {
  // The new voice picks up at the current position. startFrame is left alone, so the next Advance
  // does not skip a step because of the move.
  auto move = [&](Voice& v, bool oneShot) {
    if (v.id != kNoVoice) from.Stop(v.id);
    v.sent = ParamsOf(v, oneShot);
    v.id = to.Play(v.clip, v.sent, static_cast<float>(v.position), oneShot);
    if (paused_) to.Pause(v.id);
  };
  if (playing_) move(main_, false);
  for (auto& v : oneShots_) move(v, true);
}

}  // namespace engine
