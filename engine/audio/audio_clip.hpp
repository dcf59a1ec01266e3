// Audio clips: named PCM sound data made in code (the game synthesises its sounds), shared by
// every source that plays them.
//
//   auto beep = AudioClip::Tone("pick", 880.0f, 0.15f);
//   auto music = AudioClip::Create({.name = "bg", .samples = std::move(pcm), .sampleRate = 22050});
//
// Samples are interleaved by channel (left, right, left, ...). A clip never changes once made;
// back ends may cache whatever they upload under its id().
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

enum class SampleFormat : std::uint8_t { Float32, Int16 };

struct AudioClipDesc {
  std::string name = "Clip";
  std::vector<float> samples{};  // -1..1; used unless int16Samples is given
  std::vector<std::int16_t> int16Samples{};
  int sampleRate = 44100;  // frames per second
  int channels = 1;        // 1 or 2
};

class AudioClip;
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioClip {
 public:
  // Checks the description: a bad sample rate or channel count is logged and replaced (44100,
  // 1), samples that do not fill a whole frame are dropped with a log line. Never null.
  static AudioClipPtr Create(AudioClipDesc desc);
  // A sine tone, mono 16-bit at 22050 Hz, with short fades so it does not click.
  static AudioClipPtr Tone(std::string name, float frequency, float seconds, float amplitude = 0.5f);
  static AudioClipPtr Silence(std::string name, float seconds);

  const std::string& name() const { return name_; }
  std::uint64_t id() const { return id_; }  // unique per clip made in this process
  SampleFormat format() const { return format_; }
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  std::size_t frames() const { return frames_; }
  // Length in seconds at normal pitch.
  float length() const { return static_cast<float>(static_cast<double>(frames_) / sampleRate_); }

  // The samples in the clip's own format; the other span is empty.
  std::span<const float> floatSamples() const { return floatSamples_; }
  std::span<const std::int16_t> int16Samples() const { return int16Samples_; }
  // Every sample as 16-bit, converted when the clip holds floats (clamped to -1..1).
  std::vector<std::int16_t> ToInt16() const;

 private:
  AudioClip() = default;

  std::string name_;
  std::uint64_t id_ = 0;
  SampleFormat format_ = SampleFormat::Float32;
  int sampleRate_ = 44100;
  int channels_ = 1;
  std::size_t frames_ = 0;
  std::vector<float> floatSamples_;
  std::vector<std::int16_t> int16Samples_;
};

}  // namespace engine
