// Where sound ends up: the audio system (audio_system.hpp) drives one back end with voices.
//
// A voice is one clip playing from a start position with a volume, a loop flag and a mute flag.
// The engine is the authority on playback: it advances every voice's position with real time,
// tells the back end when parameters change and stops a non-looping voice at its clip's end. A
// back end only has to make it audible.
//
// Contract for back ends (the OpenAL one, the null ones here):
//   - every call comes from the main thread and must not throw;
//   - Play returns a voice id, or kNoVoice when it cannot play this one (no device, out of
//     voices): the engine then keeps the source's playback going silently;
//   - a back end that cannot open an audio device logs one line saying so, answers
//     deviceAvailable() false and returns kNoVoice from every Play: a missing device means
//     silence, never a crash;
//   - Update/Pause/Resume/Stop with kNoVoice or an unknown or finished id do nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

struct VoiceParams {
  float volume = 1.0f;  // 0..1, already including a one-shot's volume scale
  bool loop = false;
  bool mute = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual bool deviceAvailable() const { return true; }
  // Starts clip at startTime seconds into it. oneShot marks fire-and-forget effects.
  virtual VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime,
                       bool oneShot) = 0;
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  virtual void Pause(VoiceId voice) = 0;
  virtual void Resume(VoiceId voice) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // Once per frame after the voices were updated (a back end may recycle finished voices here).
  virtual void EndOfFrame() {}
};

// Plays nothing, like a machine without a sound card.
class NullAudio final : public AudioBackend {
 public:
  bool deviceAvailable() const override { return false; }
  VoiceId Play(const AudioClipPtr&, const VoiceParams&, float, bool) override { return kNoVoice; }
  void Update(VoiceId, const VoiceParams&) override {}
  void Pause(VoiceId) override {}
  void Resume(VoiceId) override {}
  void Stop(VoiceId) override {}
};

// Plays nothing but remembers what was played and what is playing; what tests assert on. A fresh
// engine's audio system starts with one.
class RecordingAudio final : public AudioBackend {
 public:
  struct Played {
    std::string clip;
    float volume;
    bool loop;
    bool mute;
    bool oneShot;
    float startTime;
  };
  struct Voice {
    VoiceId id;
    std::string clip;
    VoiceParams params;
    bool oneShot;
    bool paused;
  };

  // The last kHistory plays are kept, so a long headless run does not grow without bound.
  static constexpr std::size_t kHistory = 1024;

  VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime, bool oneShot) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;

  const std::deque<Played>& played() const { return played_; }
  int PlayCount(std::string_view clip) const;
  // Voices started and not stopped, in start order.
  const std::vector<Voice>& voices() const { return voices_; }
  const Voice* FindVoice(VoiceId id) const;
  const Voice* FindVoice(std::string_view clip) const;  // the oldest voice of that clip
  int stopCount() const { return stops_; }
  void Clear();

 private:
  Voice* Find(VoiceId id);
  std::deque<Played> played_;
  std::vector<Voice> voices_;
  VoiceId next_ = 0;
  int stops_ = 0;
};

}  // namespace engine
