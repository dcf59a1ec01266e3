/*
 * Plays voices on a fixed pool of OpenAL sources. Play claims a free slot, attaches the clip's
 * buffer and hands out an id; later calls resolve that id with Find and make the context current
 * with Bind before touching OpenAL. A slot returns to the pool through Release, reached from Stop
 * or, for sounds that ran out, from EndOfFrame, so the pool refills only if EndOfFrame keeps being
 * called. Voices of one clip share a buffer with a user count, which outlives them so that the
 * clip can be replayed without another upload.
 */
#include "engine/audio/openal/openal_audio.hpp"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "engine/core/log.hpp"

namespace engine {

namespace {

// A voice id is the slot's generation above the slot index plus one, so 0 stays kNoVoice.
constexpr unsigned kSlotBits = 10;
constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1u;
// Generations get the 22 bits above the slot bits, so the limit is 4194304 and the highest one in
// use is 4194303.
constexpr std::uint32_t kGenerationLimit = 1u << (32 - kSlotBits);
static_assert(OpenAlAudio::kMaxVoices <= (1 << kSlotBits));

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

// The finite check comes first because clamp would let a NaN through. Volumes above 1 are cut, so
// 1.5 plays at 1.
float GainOf(const VoiceParams& p) {
  if (p.mute || !std::isfinite(p.volume)) return 0.0f;
  return std::clamp(p.volume, 0.0f, 1.0f);
}

}  // namespace

OpenAlAudio::OpenAlAudio(OpenAlAudioDesc desc) { Open(desc); }

OpenAlAudio::~OpenAlAudio() { Close(); }

// The members are set only once both device and context work. Each failure before that undoes its
// own steps and leaves context_ null, which the other methods take to mean silence.
void OpenAlAudio::Open(const OpenAlAudioDesc& desc) {
  int voices = desc.maxVoices;
  // Asking for 0 gives 1 voice, asking for 5000 gives 1024.
  if (voices < 1 || voices > kMaxVoices) {
    voices = std::clamp(voices, 1, kMaxVoices);
    log::Warning("OpenAL audio: " + std::to_string(desc.maxVoices) + " voices asked for; " +
                 std::to_string(voices) + " are used");
  }
  const std::string shown = desc.deviceName.empty() ? "the default device" : "'" + desc.deviceName + "'";

  // A null name asks OpenAL for the default device.
  ALCdevice* device = alcOpenDevice(desc.deviceName.empty() ? nullptr : desc.deviceName.c_str());
  if (!device) {
    log::Warning("OpenAL audio: no audio device (" + shown + " could not be opened); sound is off");
    return;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    log::Warning("OpenAL audio: " + shown + " opened but gave no audio context; sound is off");
    return;
  }
  device_ = device;
  context_ = context;
  if (const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER)) deviceName_ = name;

  // Every source is made now: a voice later only takes a free one.
  alGetError();
  slots_.reserve(static_cast<std::size_t>(voices));
  for (int i = 0; i < voices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // The first refusal ends the loop and the sources made so far are kept. The pool may thus be
    // smaller than asked, or even empty, in which case Play finds no free slot.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);  // not placed in space: no distance fading
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    slots_.push_back({source, 1, false, false, 0});
  }
  alGetError();
  if (static_cast<int>(slots_.size()) < voices)
    log::Warning("OpenAL audio: the device gave " + std::to_string(slots_.size()) + " of " +
                 std::to_string(voices) + " voices; sounds beyond them are silent");
}

// The order matters: OpenAL will not delete a buffer that is still attached to a source, so the
// sources go first. The context must stop being current before it is destroyed, and goes before
// its device.
void OpenAlAudio::Close() {
  if (!context_) return;
  Bind();
  for (Slot& s : slots_) {
    alSourceStop(s.source);
    alSourcei(s.source, AL_BUFFER, 0);
    alDeleteSources(1, &s.source);
  }
  slots_.clear();
  for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.name);
  buffers_.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(AsContext(context_));
  alcCloseDevice(AsDevice(device_));
  context_ = nullptr;
  device_ = nullptr;
}

// OpenAL calls act on whichever context is current, so this must succeed before any al call on
// this object's sources or buffers. It returns false without a device.
bool OpenAlAudio::Bind() const {
  if (!context_) return false;
  if (alcGetCurrentContext() != AsContext(context_)) alcMakeContextCurrent(AsContext(context_));
  return true;
}

// Slot index 2 in generation 5 gives 5 * 1024 + 3 = 5123.
VoiceId OpenAlAudio::IdOf(std::size_t slot) const {
  return (slots_[slot].generation << kSlotBits) | static_cast<std::uint32_t>(slot + 1);
}

// Undoes IdOf: 5123 splits into 3, meaning slot index 2, and generation 5. Once that voice is
// released the slot is at generation 6, so the old id finds nothing.
OpenAlAudio::Slot* OpenAlAudio::Find(VoiceId voice) {
  const std::uint32_t index = voice & kSlotMask;
  if (index == 0 || index > slots_.size()) return nullptr;
  Slot& s = slots_[index - 1];
  if (!s.inUse || s.generation != (voice >> kSlotBits)) return nullptr;
  return &s;
}

const OpenAlAudio::Slot* OpenAlAudio::Find(VoiceId voice) const {
  return const_cast<OpenAlAudio*>(this)->Find(voice);
}

// The returned pointer stays valid while other clips are added, since an unordered_map does not
// move its elements; only erasing the entry ends it.
OpenAlAudio::Buffer* OpenAlAudio::BufferFor(const AudioClipPtr& owner) {
  const AudioClip& clip = *owner;
  if (const auto it = buffers_.find(clip.id()); it != buffers_.end()) return &it->second;

  DropUnusedBuffers();  // a new clip arrives: let go of the ones that are gone
  // Declared outside the branch because pcm may point into it until alBufferData has copied the
  // samples.
  std::vector<std::int16_t> converted;
  std::span<const std::int16_t> pcm = clip.int16Samples();
  if (clip.format() != SampleFormat::Int16) {
    converted = clip.ToInt16();
    pcm = converted;
  }
  // Clears any older error, so that the checks below report on these calls alone.
  alGetError();
  ALuint name = 0;
  alGenBuffers(1, &name);
  if (alGetError() == AL_NO_ERROR) {
    alBufferData(name, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size_bytes()), clip.sampleRate());
    if (alGetError() == AL_NO_ERROR) return &buffers_.emplace(clip.id(), Buffer{name, owner, 0}).first->second;
    alDeleteBuffers(1, &name);
  }
  // Warns once per back end, not per clip. The failure itself is not remembered, so the next Play
  // of the clip tries the upload again.
  if (!warnedUpload_) {
    warnedUpload_ = true;
    log::Warning("OpenAL audio: clip '" + clip.name() + "' could not be uploaded; it plays silently");
  }
  return nullptr;
}

// Both conditions are needed: a voice can still be playing a clip that nobody else holds, and an
// idle clip that is still alive may be played again.
void OpenAlAudio::DropUnusedBuffers() {
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.users == 0 && it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.name);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

// A one-shot never loops, whatever the params say: a looping source does not reach AL_STOPPED, so
// EndOfFrame would never free its slot.
void OpenAlAudio::Apply(const Slot& slot, const VoiceParams& params) {
  alSourcef(slot.source, AL_GAIN, GainOf(params));
  alSourcei(slot.source, AL_LOOPING, params.loop && !slot.oneShot ? AL_TRUE : AL_FALSE);
}

// The slot is marked in use only after the buffer is there, so every early return leaves the pool
// and the user counts as they were.
VoiceId OpenAlAudio::Play(const AudioClipPtr& clip, const VoiceParams& params, float startTime, bool oneShot) {
  if (!clip || clip->frames() == 0 || !Bind()) return kNoVoice;

  // NaN, infinite and negative start times all become 0.
  double start = std::isfinite(startTime) ? std::max(0.0f, startTime) : 0.0;
  const double length = clip->length();
  if (start >= length) {
    if (!params.loop || oneShot) return kNoVoice;  // nothing left to hear
    // In a 2 s clip, a looping voice asked to start at 5 s starts at 1 s.
    start = std::fmod(start, length);
  }

  const auto free = std::find_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.inUse; });
  if (free == slots_.end()) {
    if (!warnedBusy_) {
      warnedBusy_ = true;
      log::Warning("OpenAL audio: all " + std::to_string(slots_.size()) +
                   " voices are busy; further sounds are silent until one ends");
    }
    return kNoVoice;
  }
  Buffer* buffer = BufferFor(clip);
  if (!buffer) return kNoVoice;

  Slot& slot = *free;
  slot.inUse = true;
  slot.oneShot = oneShot;
  slot.clipId = clip->id();
  ++buffer->users;
  alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer->name));
  Apply(slot, params);
  // Set after the buffer is attached, because the offset is a position within it.
  alSourcef(slot.source, AL_SEC_OFFSET, static_cast<float>(start));  // applied when it starts
  alSourcePlay(slot.source);
  return IdOf(static_cast<std::size_t>(free - slots_.begin()));
}

void OpenAlAudio::Update(VoiceId voice, const VoiceParams& params) {
  const Slot* s = Find(voice);
  if (!s || !Bind()) return;
  Apply(*s, params);
}

void OpenAlAudio::Pause(VoiceId voice) {
  const Slot* s = Find(voice);
  if (!s || !Bind()) return;
  alSourcePause(s->source);
}

void OpenAlAudio::Resume(VoiceId voice) {
  const Slot* s = Find(voice);
  if (!s || !Bind()) return;
  // Starts as stopped, so a failed query resumes nothing.
  ALint state = AL_STOPPED;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  if (state == AL_PAUSED) alSourcePlay(s->source);  // playing a stopped source would restart it
}

void OpenAlAudio::Stop(VoiceId voice) {
  Slot* s = Find(voice);
  if (!s || !Bind()) return;
  Release(*s);
}

// Detaching the buffer before lowering its count lets a count of 0 mean that it can be deleted.
// The new generation makes the old id stale; after the highest it wraps to 1. The caller must have
// called Bind.
void OpenAlAudio::Release(Slot& slot) {
  alSourceStop(slot.source);
  alSourcei(slot.source, AL_BUFFER, 0);
  if (const auto it = buffers_.find(slot.clipId); it != buffers_.end()) --it->second.users;
  slot.inUse = false;
  slot.clipId = 0;
  slot.generation = slot.generation + 1 < kGenerationLimit ? slot.generation + 1 : 1;
}

void OpenAlAudio::EndOfFrame() {
  if (!Bind()) return;
  for (Slot& s : slots_) {
    if (!s.inUse) continue;
    // Starts as playing, so a failed query does not end the voice. Paused voices keep their slots
    // too.
    ALint state = AL_PLAYING;
    alGetSourcei(s.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) Release(s);
  }
}

std::optional<OpenAlVoiceInfo> OpenAlAudio::Inspect(VoiceId voice) const {
  const Slot* s = Find(voice);
  if (!s || !Bind()) return std::nullopt;
  ALint state = AL_STOPPED;
  ALint looping = AL_FALSE;
  ALfloat gain = 0.0f;
  ALfloat offset = 0.0f;
  alGetSourcei(s->source, AL_SOURCE_STATE, &state);
  alGetSourcei(s->source, AL_LOOPING, &looping);
  alGetSourcef(s->source, AL_GAIN, &gain);
  alGetSourcef(s->source, AL_SEC_OFFSET, &offset);
  return OpenAlVoiceInfo{.id = voice,
                         .clipId = s->clipId,
                         .oneShot = s->oneShot,
                         .playing = state == AL_PLAYING,
                         .paused = state == AL_PAUSED,
                         .looping = looping == AL_TRUE,
                         .gain = gain,
                         .offset = offset};
}

std::vector<OpenAlVoiceInfo> OpenAlAudio::Voices() const {
  std::vector<OpenAlVoiceInfo> out;
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].inUse)
      if (auto info = Inspect(IdOf(i))) out.push_back(*info);
  return out;
}

// Includes paused voices, and finished ones that EndOfFrame has not collected yet.
int OpenAlAudio::activeVoiceCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.inUse; }));
}

}  // namespace engine
