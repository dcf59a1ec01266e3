// The OpenAL back end: makes the audio system's voices audible through an OpenAL device (OpenAL
// Soft on the desktop, the browser's Web Audio through Emscripten's OpenAL on the web).
//
//   AudioSystem::Get().SetBackend(std::make_unique<OpenAlAudio>());
//
// Each clip is uploaded once, as 16-bit PCM, the first time it plays, and its buffer is kept
// until the clip is gone. Voices come from a pool of sources made up front, so playing, updating
// and ending voices allocates nothing once every clip has been heard. Voice ids carry a slot and
// a generation: an id whose voice ended (or was stopped) is ignored, even when its source has
// been reused since.
//
// Without a device (none present, or a named one that cannot be opened) it logs one line and
// plays silence: deviceAvailable() is false and Play returns kNoVoice.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.hpp"

namespace engine {

struct OpenAlAudioDesc {
  std::string deviceName{};  // empty: the system's default output
  int maxVoices = 32;        // sources made up front (1..1024); plays beyond them are silent
};

// What the device says about one voice; for tests and diagnostics.
struct OpenAlVoiceInfo {
  VoiceId id = kNoVoice;
  std::uint64_t clipId = 0;
  bool oneShot = false;
  bool playing = false;  // the source is running
  bool paused = false;
  bool looping = false;
  float gain = 0.0f;
  float offset = 0.0f;  // seconds into the clip
};

class OpenAlAudio final : public AudioBackend {
 public:
  static constexpr int kMaxVoices = 1024;

  // Opens the device and makes the sources; on failure logs one line and stays silent.
  explicit OpenAlAudio(OpenAlAudioDesc desc = {});
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  bool deviceAvailable() const override { return context_ != nullptr; }
  VoiceId Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime, bool oneShot) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Pause(VoiceId voice) override;
  void Resume(VoiceId voice) override;
  void Stop(VoiceId voice) override;
  // Frees the voices whose sources ran out on their own.
  void EndOfFrame() override;

  // The voice as the device has it, or nothing for kNoVoice, an unknown or an ended id.
  std::optional<OpenAlVoiceInfo> Inspect(VoiceId voice) const;
  // Every live voice (allocates: not for the frame loop).
  std::vector<OpenAlVoiceInfo> Voices() const;
  int voiceCapacity() const { return static_cast<int>(slots_.size()); }
  int activeVoiceCount() const;
  int bufferCount() const { return static_cast<int>(buffers_.size()); }
  // The opened device's name; empty without a device.
  const std::string& deviceName() const { return deviceName_; }

 private:
  struct Slot {
    unsigned source = 0;
    std::uint32_t generation = 1;
    bool inUse = false;
    bool oneShot = false;
    std::uint64_t clipId = 0;
  };
  struct Buffer {
    unsigned name = 0;
    std::weak_ptr<const AudioClip> clip;
    int users = 0;  // voices holding it
  };

  void Open(const OpenAlAudioDesc& desc);
  void Close();
  // Makes this back end's context the current one (several may live at once while swapping).
  bool Bind() const;
  Slot* Find(VoiceId voice);
  const Slot* Find(VoiceId voice) const;
  VoiceId IdOf(std::size_t slot) const;
  Buffer* BufferFor(const AudioClipPtr& clip);  // uploads on first use; null when that fails
  void DropUnusedBuffers();
  void Release(Slot& slot);
  void Apply(const Slot& slot, const VoiceParams& params);

  // The ALCdevice and ALCcontext, kept opaque so users of this header need no OpenAL headers.
  void* device_ = nullptr;
  void* context_ = nullptr;
  std::string deviceName_;
  std::vector<Slot> slots_;
  std::unordered_map<std::uint64_t, Buffer> buffers_;  // by clip id
  bool warnedBusy_ = false;
  bool warnedUpload_ = false;
};

}  // namespace engine
