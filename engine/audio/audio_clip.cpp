/*
 * Turns a description or a generated tone into an immutable clip. Tone and Silence build 16-bit
 * mono samples and hand them to Create, which replaces bad rates and channel counts, trims the
 * data to whole frames and assigns the id. The samples end up in one of two vectors, chosen by
 * format, and ToInt16 hides that difference from callers.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.hpp"

namespace engine {

namespace {
std::uint64_t NextClipId() {
  static std::uint64_t next = 0;
  return ++next;
}
}  // namespace

AudioClipPtr AudioClip::Create(AudioClipDesc desc) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(desc.name);
  clip->id_ = NextClipId();
  const std::string where = "Audio clip '" + clip->name_ + "': ";

  if (desc.sampleRate <= 0 || desc.sampleRate > 384000) {
    log::Warning(where + "sample rate " + std::to_string(desc.sampleRate) + " is invalid; 44100 is used");
    desc.sampleRate = 44100;
  }
  if (desc.channels != 1 && desc.channels != 2) {
    log::Warning(where + std::to_string(desc.channels) + " channels are not supported; it is read as mono");
    desc.channels = 1;
  }
  clip->sampleRate_ = desc.sampleRate;
  clip->channels_ = desc.channels;

  // Any 16-bit data wins over float samples given with it; when both are empty the result is a
  // Float32 clip of 0 frames.
  const bool int16 = !desc.int16Samples.empty();
  const std::size_t count = int16 ? desc.int16Samples.size() : desc.samples.size();
  // The channel count is 1 or 2 by now, so the division is valid: 7 stereo samples keep 6, giving
  // 3 frames.
  const std::size_t whole = count - count % static_cast<std::size_t>(desc.channels);
  if (whole != count)
    log::Warning(where + std::to_string(count - whole) +
                 " trailing samples do not fill a frame; they are dropped");
  clip->frames_ = whole / static_cast<std::size_t>(desc.channels);
  if (int16) {
    clip->format_ = SampleFormat::Int16;
    desc.int16Samples.resize(whole);
    clip->int16Samples_ = std::move(desc.int16Samples);
  } else {
    clip->format_ = SampleFormat::Float32;
    desc.samples.resize(whole);
    clip->floatSamples_ = std::move(desc.samples);
  }
  return clip;
}

AudioClipPtr AudioClip::Tone(std::string name, float frequency, float seconds, float amplitude) {
  constexpr int kRate = 22050;
  const auto frames = static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
  // Limited to half the clip so the two fades cannot overlap. With 0 or 1 frames it is 0, and the
  // check below then skips the division.
  const std::size_t fade = std::min<std::size_t>(frames / 2, kRate / 200);  // 5 ms
  const float a = std::clamp(amplitude, 0.0f, 1.0f);
  std::vector<std::int16_t> pcm(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // With fade at 110, sample 55 gets 0.5, and the first and last samples get exactly 0.
    float envelope = 1.0f;
    if (fade > 0)
      envelope = std::min({1.0f, static_cast<float>(i) / fade, static_cast<float>(frames - 1 - i) / fade});
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / kRate;
    pcm[i] = static_cast<std::int16_t>(std::lround(32767.0 * a * envelope * std::sin(phase)));
  }
  return Create(
      {.name = std::move(name), .int16Samples = std::move(pcm), .sampleRate = kRate, .channels = 1});
}

AudioClipPtr AudioClip::Silence(std::string name, float seconds) {
  constexpr int kRate = 22050;
  const auto frames = static_cast<std::size_t>(std::max(0.0f, seconds) * kRate);
  return Create(
      {.name = std::move(name), .int16Samples = std::vector<std::int16_t>(frames, 0), .sampleRate = kRate});
}

std::vector<std::int16_t> AudioClip::ToInt16() const {
  if (format_ == SampleFormat::Int16) return int16Samples_;
  std::vector<std::int16_t> out(floatSamples_.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // NaN would pass through clamp, so non-finite samples become silence first. The scale is
    // symmetric: -1 gives -32767, not -32768.
    const float s = std::isfinite(floatSamples_[i]) ? std::clamp(floatSamples_[i], -1.0f, 1.0f) : 0.0f;
    out[i] = static_cast<std::int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

}  // namespace engine
