/*
 * Plays short clips through the OpenAL back end and reads the state of each voice back through
 * Inspect. Play hands out an id that Update, Pause, Resume and Stop take, or kNoVoice when nothing
 * was started. A voice that runs out by itself keeps its place until EndOfFrame collects it, so
 * tests that wait for an end call that before expecting the voice to be gone. Each test creates
 * its own back end, while the fixture's log shows which problems were reported and how often.
 */
#include "engine/audio/openal/openal_audio.hpp"

#include <gtest/gtest.h>

#include "tests/engine/openal/openal_test_support.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::kNoVoice;
using engine::OpenAlAudio;
using engine::VoiceId;
using engine::VoiceParams;
using holdline::testing::WaitForMixer;

// Counts only the lines with the back end's own prefix, so messages from other parts of the engine
// do not upset the checks for exactly one line.
int OpenAlLines(const engine::LogCapture& log) {
  int n = 0;
  for (const auto& line : log.Lines())
    if (line.text.starts_with("OpenAL audio:")) ++n;
  return n;
}

class OpenAlAudioTest : public holdline::testing::EngineTest {
 protected:
  // Half a second is long enough for a voice to be still playing when it is inspected; the 0.02 s
  // blip is for tests that wait for the end.
  engine::AudioClipPtr tone = AudioClip::Tone("tone", 440.0f, 0.5f);
  engine::AudioClipPtr blip = AudioClip::Tone("blip", 880.0f, 0.02f);
};

TEST_F(OpenAlAudioTest, MissingDeviceLogsOneLineAndPlaysNothing) {
  OpenAlAudio audio({.deviceName = holdline::testing::kMissingDevice});
  EXPECT_FALSE(audio.deviceAvailable());
  EXPECT_TRUE(audio.deviceName().empty());
  EXPECT_EQ(OpenAlLines(log), 1);
  EXPECT_TRUE(log.HasFragment("no audio device"));

  const VoiceId v = audio.Play(tone, {}, 0.0f, false);
  // The calls below pass this id on purpose: callers need not check for a missing device before
  // using what Play returned.
  EXPECT_EQ(v, kNoVoice);
  audio.Update(v, {.volume = 0.5f});
  audio.Pause(v);
  audio.Resume(v);
  audio.Stop(v);
  audio.EndOfFrame();
  EXPECT_EQ(audio.Play(blip, {}, 0.0f, true), kNoVoice);
  EXPECT_EQ(audio.activeVoiceCount(), 0);
  EXPECT_EQ(OpenAlLines(log), 1);  // still the one line
}

TEST_F(OpenAlAudioTest, NullOutputIsAWorkingDevice) {
  OpenAlAudio audio;
  ASSERT_TRUE(audio.deviceAvailable());
  EXPECT_FALSE(audio.deviceName().empty());
  EXPECT_EQ(audio.voiceCapacity(), 32);
  EXPECT_EQ(OpenAlLines(log), 0);
}

// What Play is given, followed by the gain and looping expected on the source. The params are
// volume, loop and mute, in that order.
struct ParamsCase {
  const char* name;
  VoiceParams params;
  bool oneShot;
  float gain;
  bool looping;
};

TEST_F(OpenAlAudioTest, VoiceParametersReachTheSource) {
  const ParamsCase cases[] = {
      {"plain", {1.0f, false, false}, false, 1.0f, false},
      {"quiet loop", {0.25f, true, false}, false, 0.25f, true},
      {"muted keeps running", {0.8f, true, true}, false, 0.0f, true},
      {"one-shot never loops", {0.5f, true, false}, true, 0.5f, false},
      {"volume clamped", {3.0f, false, false}, false, 1.0f, false},
  };
  OpenAlAudio audio;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const VoiceId v = audio.Play(tone, c.params, 0.0f, c.oneShot);
    ASSERT_NE(v, kNoVoice);
    const auto info = audio.Inspect(v);
    ASSERT_TRUE(info);
    // Holds for the muted case too: muting sets the gain to 0 but lets the voice run on.
    EXPECT_TRUE(info->playing);
    EXPECT_EQ(info->clipId, tone->id());
    EXPECT_EQ(info->oneShot, c.oneShot);
    EXPECT_FLOAT_EQ(info->gain, c.gain);
    EXPECT_EQ(info->looping, c.looping);
    audio.Stop(v);
  }
}

TEST_F(OpenAlAudioTest, UpdateChangesVolumeMuteAndLoop) {
  OpenAlAudio audio;
  const VoiceId v = audio.Play(tone, {.volume = 1.0f}, 0.0f, false);
  audio.Update(v, {.volume = 0.3f, .loop = true});
  EXPECT_FLOAT_EQ(audio.Inspect(v)->gain, 0.3f);
  EXPECT_TRUE(audio.Inspect(v)->looping);
  // Mute wins over the volume, so the gain is 0 and not 0.3.
  audio.Update(v, {.volume = 0.3f, .loop = false, .mute = true});
  EXPECT_FLOAT_EQ(audio.Inspect(v)->gain, 0.0f);
  EXPECT_FALSE(audio.Inspect(v)->looping);
}

TEST_F(OpenAlAudioTest, PauseHoldsResumeGoesOnStopEnds) {
  OpenAlAudio audio;
  const VoiceId v = audio.Play(tone, {.loop = true}, 0.0f, false);
  audio.Pause(v);
  EXPECT_TRUE(audio.Inspect(v)->paused);
  // Read after the pause, so it must stay the same until Resume.
  const float held = audio.Inspect(v)->offset;
  audio.EndOfFrame();  // a paused voice is not taken for an ended one
  ASSERT_TRUE(audio.Inspect(v));
  EXPECT_FLOAT_EQ(audio.Inspect(v)->offset, held);

  audio.Resume(v);
  EXPECT_TRUE(audio.Inspect(v)->playing);
  // The mixer moves on in its own time and may not have advanced yet, so an equal offset is
  // accepted.
  EXPECT_GE(audio.Inspect(v)->offset, held);

  audio.Stop(v);
  EXPECT_FALSE(audio.Inspect(v));
  EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(OpenAlAudioTest, StartTimeIsWhereTheVoiceBegins) {
  OpenAlAudio audio;
  const VoiceId v = audio.Play(tone, {}, 0.25f, false);
  EXPECT_GE(audio.Inspect(v)->offset, 0.24f);
  // Past the end: a loop starts where it would have wrapped to, anything else has nothing left.
  const VoiceId looped = audio.Play(tone, {.loop = true}, 1.1f, false);
  // The clip lasts 0.5 s, so a start at 1.1 wraps twice and lands at 0.1; the lower bound leaves a
  // little room for rounding.
  ASSERT_NE(looped, kNoVoice);
  EXPECT_GE(audio.Inspect(looped)->offset, 0.09f);
  EXPECT_LT(audio.Inspect(looped)->offset, 0.5f);
  EXPECT_EQ(audio.Play(tone, {}, 0.6f, false), kNoVoice);
  // A clip without any length has nothing to play, even from time 0.
  EXPECT_EQ(audio.Play(AudioClip::Silence("empty", 0.0f), {}, 0.0f, false), kNoVoice);
}

TEST_F(OpenAlAudioTest, EndedAndUnknownIdsAreIgnoredEvenWhenTheSourceIsReused) {
  // With a single voice, the second Play has to take over the source that the first one used.
  OpenAlAudio audio({.maxVoices = 1});
  const VoiceId first = audio.Play(tone, {}, 0.0f, false);
  audio.Stop(first);
  const VoiceId second = audio.Play(tone, {.volume = 0.5f}, 0.0f, false);
  ASSERT_NE(second, kNoVoice);
  EXPECT_NE(second, first);  // same source, new generation

  audio.Update(first, {.volume = 1.0f});
  audio.Pause(first);
  audio.Stop(first);
  for (VoiceId unknown : {kNoVoice, VoiceId{12345}, ~VoiceId{0}}) {
    audio.Pause(unknown);
    audio.Stop(unknown);
  }
  // Had one of the stale calls reached the shared source, the gain would be 1 or the voice would
  // be paused or gone.
  const auto info = audio.Inspect(second);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->playing);
  EXPECT_FLOAT_EQ(info->gain, 0.5f);
}

TEST_F(OpenAlAudioTest, OutOfVoicesIsSilentWithOneLineUntilOneEnds) {
  OpenAlAudio audio({.maxVoices = 2});
  const VoiceId a = audio.Play(tone, {}, 0.0f, false);
  const VoiceId b = audio.Play(tone, {}, 0.0f, true);
  ASSERT_NE(a, kNoVoice);
  ASSERT_NE(b, kNoVoice);
  EXPECT_EQ(audio.Play(blip, {}, 0.0f, true), kNoVoice);
  EXPECT_EQ(audio.Play(blip, {}, 0.0f, true), kNoVoice);
  // Two plays were refused but only one line was written, so a busy scene does not fill the log.
  EXPECT_EQ(OpenAlLines(log), 1);
  EXPECT_TRUE(log.HasFragment("voices are busy"));

  audio.Stop(a);
  EXPECT_NE(audio.Play(blip, {}, 0.0f, true), kNoVoice);
}

TEST_F(OpenAlAudioTest, BadVoiceCountIsLoggedAndClamped) {
  OpenAlAudio audio({.maxVoices = 0});
  // The count is raised to 1, so the back end still has a voice to play with.
  EXPECT_EQ(audio.voiceCapacity(), 1);
  EXPECT_TRUE(log.HasFragment("0 voices asked for"));
}

TEST_F(OpenAlAudioTest, ClipsUploadOnceAndGoneClipsAreDropped) {
  OpenAlAudio audio;
  audio.Stop(audio.Play(tone, {}, 0.0f, false));
  audio.Stop(audio.Play(tone, {}, 0.0f, false));
  // The second Play found the clip's buffer already there; stopping a voice does not discard it.
  EXPECT_EQ(audio.bufferCount(), 1);

  // 2205 samples at 22050 a second last 0.1 s. This clip is made from float samples given
  // directly, unlike the tones.
  auto floats = AudioClip::Create({.name = "floats", .samples = std::vector<float>(2205, 0.25f), .sampleRate = 22050});
  const VoiceId v = audio.Play(floats, {}, 0.0f, false);
  EXPECT_NE(v, kNoVoice);
  EXPECT_EQ(audio.bufferCount(), 2);

  // This lets go of the test's own reference to the clip. The count below is then tone, floats and
  // blip.
  floats.reset();  // still playing: its buffer stays
  audio.Stop(audio.Play(blip, {}, 0.0f, false));
  EXPECT_EQ(audio.bufferCount(), 3);
  audio.Stop(v);
  // The voice is stopped, so nothing needs the floats buffer and this upload can drop it, leaving
  // tone, blip and other.
  audio.Stop(audio.Play(AudioClip::Tone("other", 220.0f, 0.1f), {}, 0.0f, false));
  EXPECT_EQ(audio.bufferCount(), 3);  // floats went, other came (and goes at the next upload)
}

TEST_F(OpenAlAudioTest, AVoiceThatRanOutIsFreedAtTheEndOfTheFrame) {
  OpenAlAudio audio({.maxVoices = 1});
  const VoiceId v = audio.Play(blip, {}, 0.0f, true);
  // Reading through Inspect is valid while waiting, because a voice that ran out can still be
  // inspected until EndOfFrame.
  ASSERT_TRUE(WaitForMixer([&] { return !audio.Inspect(v)->playing; }));
  EXPECT_EQ(audio.activeVoiceCount(), 1);
  audio.EndOfFrame();
  EXPECT_FALSE(audio.Inspect(v));
  EXPECT_EQ(audio.activeVoiceCount(), 0);
  audio.Stop(v);  // late stop of the ended voice: nothing
  // The only voice is free again, which shows that the late stop did no harm.
  EXPECT_NE(audio.Play(blip, {}, 0.0f, true), kNoVoice);
}

TEST_F(OpenAlAudioTest, ALoopingVoiceGoesRoundPastItsEnd) {
  OpenAlAudio audio;
  const VoiceId looped = audio.Play(blip, {.loop = true}, 0.0f, false);
  const VoiceId once = audio.Play(blip, {}, 0.0f, false);
  // Once the plain one has run out, the looping one has passed its end as well.
  ASSERT_TRUE(WaitForMixer([&] { return !audio.Inspect(once)->playing; }));
  // Has to collect the voice that ran out and leave the looping one alone.
  audio.EndOfFrame();
  EXPECT_FALSE(audio.Inspect(once));
  ASSERT_TRUE(audio.Inspect(looped));
  EXPECT_TRUE(audio.Inspect(looped)->playing);
}

TEST_F(OpenAlAudioTest, TwoBackEndsAtOnceKeepTheirOwnVoices) {
  OpenAlAudio first;
  const VoiceId a = first.Play(tone, {.volume = 0.2f}, 0.0f, false);
  // Created while the first back end is playing, so the checks below show that each still reaches
  // its own source afterwards, even if the two ids happen to be equal.
  OpenAlAudio second;
  const VoiceId b = second.Play(tone, {.volume = 0.7f}, 0.0f, false);
  EXPECT_FLOAT_EQ(first.Inspect(a)->gain, 0.2f);
  EXPECT_FLOAT_EQ(second.Inspect(b)->gain, 0.7f);
  first.Stop(a);
  EXPECT_TRUE(second.Inspect(b)->playing);
}

}  // namespace
