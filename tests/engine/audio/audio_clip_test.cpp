/*
 * Checks how an AudioClip gets its length, how a faulty description is mended, and how float
 * samples become 16-bit ones.
 */
#include "engine/audio/audio_clip.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace {

using engine::AudioClip;

TEST(AudioClipTest, LengthFollowsFramesAndRate) {
  // Samples are counted across both channels: 8000 samples / 2 channels = 4000 frames, and 4000
  // frames / 8000 per second = 0.5 s.
  auto stereo = AudioClip::Create(
      {.name = "st", .samples = std::vector<float>(8000, 0.0f), .sampleRate = 8000, .channels = 2});
  EXPECT_EQ(stereo->frames(), 4000u);
  EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
  EXPECT_EQ(stereo->format(), engine::SampleFormat::Float32);
  auto tone = AudioClip::Tone("beep", 440.0f, 0.25f);
  EXPECT_EQ(tone->format(), engine::SampleFormat::Int16);
  EXPECT_NEAR(tone->length(), 0.25f, 1e-4f);
  EXPECT_NE(tone->id(), stereo->id());
}

TEST(AudioClipTest, BadDescriptionIsMendedWithALogLine) {
  engine::LogCapture log;
  // Three samples in two channels make one whole frame, so the third is dropped and frames() is 1.
  auto c = AudioClip::Create({.name = "odd", .samples = {0.1f, 0.2f, 0.3f}, .sampleRate = 0, .channels = 2});
  EXPECT_TRUE(log.Has("Audio clip 'odd': sample rate 0 is invalid; 44100 is used"));
  EXPECT_TRUE(log.Has("Audio clip 'odd': 1 trailing samples do not fill a frame; they are dropped"));
  EXPECT_EQ(c->sampleRate(), 44100);
  EXPECT_EQ(c->frames(), 1u);
  auto m = AudioClip::Create({.name = "surround", .samples = {0.0f}, .channels = 6});
  EXPECT_TRUE(log.Has("Audio clip 'surround': 6 channels are not supported; it is read as mono"));
  EXPECT_EQ(m->channels(), 1);
}

TEST(AudioClipTest, FloatSamplesConvertToInt16Clamped) {
  // The scale is 32767 on both sides, so -1 gives -32767. 2.0 is clamped to full scale, and 0.5 x
  // 32767 = 16383.5 rounds to 16384.
  auto c = AudioClip::Create({.samples = {0.0f, 1.0f, -1.0f, 2.0f, 0.5f}});
  EXPECT_EQ(c->ToInt16(), (std::vector<std::int16_t>{0, 32767, -32767, 32767, 16384}));
}

}  // namespace
