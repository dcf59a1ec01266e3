// Audio sources driven through frames with the OpenAL back end installed: what a source says is
// what the device plays.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/openal/openal_audio.hpp"
#include "tests/engine/openal/openal_test_support.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::OpenAlAudio;
using engine::OpenAlVoiceInfo;

// Each test installs an OpenAlAudio, or plays first and installs one afterwards, then drives an
// AudioSource through frames and compares what the source reports with the voice list the back end
// returns. The frame driver, the log capture and Make are inherited from EngineTest.
class OpenAlSourceTest : public holdline::testing::EngineTest {
 protected:
  // With 0.1 s frames, step counts read as tenths of a second: Step(4) is 0.4 s, past the 0.3 s of
  // `pick`.
  void SetUp() override { driver.SetFrameTime(0.1f); }

  // The reference is taken before the pointer is moved into AudioSystem, which owns the back end
  // from then on. Use it only until the next Install.
  OpenAlAudio& Install(engine::OpenAlAudioDesc desc = {}) {
    auto backend = std::make_unique<OpenAlAudio>(std::move(desc));
    OpenAlAudio& ref = *backend;
    engine::AudioSystem::Get().SetBackend(std::move(backend));
    return ref;
  }
  // Steps one frame after adding the component, so every test begins with a source that has
  // already been through a frame.
  AudioSource* MakeSource(const engine::AudioClipPtr& c) {
    auto* s = Make("Speaker")->AddComponent<AudioSource>(c);
    driver.Step();
    return s;
  }
  // The one live voice of clip c, or nothing.
  static std::optional<OpenAlVoiceInfo> VoiceOf(const OpenAlAudio& al, const engine::AudioClipPtr& c) {
    std::optional<OpenAlVoiceInfo> found;
    for (const auto& v : al.Voices())
      if (v.clipId == c->id()) {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The search goes on and the last match is returned.
        EXPECT_FALSE(found) << "two voices of " << c->name();
        found = v;
      }
    return found;
  }

  // Two clips with their own ids, so VoiceOf can tell the source's main voice from its one-shot.
  engine::AudioClipPtr music = AudioClip::Tone("music", 330.0f, 2.0f);
  engine::AudioClipPtr pick = AudioClip::Tone("pick", 880.0f, 0.3f);
};

TEST_F(OpenAlSourceTest, WithoutADeviceTheGameGoesOnSilently) {
  OpenAlAudio& al = Install({.deviceName = holdline::testing::kMissingDevice});
  AudioSource* s = MakeSource(pick);
  s->Play();
  s->PlayOneShot(pick);
  EXPECT_TRUE(s->isPlaying());
  driver.Step(2);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-5f);  // the source's clock runs all the same
  // Four frames make 0.4 s, more than the clip's 0.3 s, so the source ends by its own clock with
  // no voice behind it.
  driver.Step(2);
  EXPECT_FALSE(s->isPlaying());
  s->loop = true;
  s->Play();
  // One second is over three lengths of the clip, so only looping can keep it playing.
  driver.Step(10);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(al.activeVoiceCount(), 0);
  EXPECT_EQ(log.Count("OpenAL audio: no audio device ('holdline-no-such-device' could not be opened); sound is off"), 1);
  // The failed open is the sole line in the log: the later plays must not report it again.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(OpenAlSourceTest, SourceSettingsReachItsVoice) {
  OpenAlAudio& al = Install();
  AudioSource* s = MakeSource(music);
  s->loop = true;
  s->volume = 0.6f;
  s->Play();
  // Read without a frame in between, so loop and volume must reach the voice within Play itself.
  auto v = VoiceOf(al, music);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->playing);
  EXPECT_TRUE(v->looping);
  EXPECT_FALSE(v->oneShot);
  EXPECT_FLOAT_EQ(v->gain, 0.6f);

  s->volume = 0.2f;
  s->mute = true;
  driver.Step();
  // Mute wins over the volume of 0.2 set just before it. That volume is kept and comes back at
  // unmute.
  EXPECT_FLOAT_EQ(VoiceOf(al, music)->gain, 0.0f);
  EXPECT_TRUE(VoiceOf(al, music)->playing);  // muted, not stopped
  s->mute = false;
  s->loop = false;
  driver.Step();
  EXPECT_FLOAT_EQ(VoiceOf(al, music)->gain, 0.2f);
  EXPECT_FALSE(VoiceOf(al, music)->looping);
}

TEST_F(OpenAlSourceTest, PauseUnPauseAndStopFollowTheSource) {
  OpenAlAudio& al = Install();
  AudioSource* s = MakeSource(music);
  s->Play();
  s->PlayOneShot(pick, 0.5f);
  ASSERT_EQ(al.activeVoiceCount(), 2);
  EXPECT_FLOAT_EQ(VoiceOf(al, pick)->gain, 0.5f);

  s->Pause();
  driver.Step();
  EXPECT_TRUE(VoiceOf(al, music)->paused);
  EXPECT_TRUE(VoiceOf(al, pick)->paused);
  s->UnPause();
  // No frame is stepped after UnPause or Stop, so both must act on the voices at once.
  EXPECT_TRUE(VoiceOf(al, music)->playing);
  EXPECT_TRUE(VoiceOf(al, pick)->playing);

  s->Stop();
  EXPECT_EQ(al.activeVoiceCount(), 0);
}

TEST_F(OpenAlSourceTest, ANonLoopingClipAndAOneShotEndWithTheSourceClock) {
  OpenAlAudio& al = Install();
  AudioSource* s = MakeSource(music);
  s->Play();
  s->PlayOneShot(pick);
  driver.Step(4);  // past the one-shot's 0.3 s
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_FALSE(VoiceOf(al, pick));
  EXPECT_TRUE(VoiceOf(al, music));
  // Brings the total to 2.4 s, past the 2 s of `music`.
  driver.StepSeconds(2.0f);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(al.activeVoiceCount(), 0);
}

TEST_F(OpenAlSourceTest, DisablingOrDestroyingTheSourceStopsItsVoices) {
  OpenAlAudio& al = Install();
  AudioSource* s = MakeSource(music);
  s->Play();
  s->gameObject().SetActive(false);
  EXPECT_EQ(al.activeVoiceCount(), 0);
  s->gameObject().SetActive(true);
  // The test plays again after reactivation and then wants exactly one voice, so the earlier one
  // must not have come back as well.
  s->Play();
  ASSERT_EQ(al.activeVoiceCount(), 1);
  engine::Destroy(&s->gameObject());
  driver.Step();
  EXPECT_EQ(al.activeVoiceCount(), 0);
}

TEST_F(OpenAlSourceTest, SwappingBackEndsCarriesPlayingVoicesOver) {
  AudioSource* s = MakeSource(music);
  s->loop = true;
  s->Play();
  driver.Step(3);
  OpenAlAudio& al = Install();
  const auto v = VoiceOf(al, music);
  ASSERT_TRUE(v);
  EXPECT_TRUE(v->looping);
  // Three frames put the source at 0.3 s. The bound leaves 0.01 s for rounding and has no upper
  // side, since the mixer runs on its own.
  EXPECT_GE(v->offset, 0.29f);  // from where the source had got to

  OpenAlAudio& next = Install();  // the old OpenAL back end hands over to a new one
  EXPECT_TRUE(VoiceOf(next, music));
  EXPECT_EQ(next.activeVoiceCount(), 1);
}

TEST_F(OpenAlSourceTest, ManyFramesOfOneShotsReuseTheVoicePool) {
  OpenAlAudio& al = Install({.maxVoices = 4});
  // At 1/60 s a frame the 0.3 s clip lasts 18 frames, so up to 18 one-shots overlap on 4 voices.
  driver.SetFrameTime(1.0f / 60.0f);
  AudioSource* s = MakeSource(music);
  for (int i = 0; i < 200; ++i) {
    s->PlayOneShot(pick);
    driver.Step();
    ASSERT_LE(al.activeVoiceCount(), 4);
  }
  // All 200 one-shots share the buffer of `pick`; `music` is only the source's clip and is not
  // played here.
  EXPECT_EQ(al.bufferCount(), 1);
  // More one-shots overlap than there are voices: the extra ones were silent, said once.
  int busyLines = 0;
  for (const auto& line : log.Lines())
    if (line.text.find("voices are busy") != std::string::npos) ++busyLines;
  EXPECT_EQ(busyLines, 1);
}

}  // namespace
