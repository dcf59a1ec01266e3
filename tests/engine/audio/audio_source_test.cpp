/*
 * Drives AudioSource components frame by frame and reads what reached a recording back end. A
 * source's fields and calls turn into voices, and the tests compare played(), the log of starts,
 * with voices(), those still sounding. The fixture fixes the frame time, so a playback position
 * follows from the number of steps taken. Field changes and natural ends are checked after a step,
 * while Play, Stop and Pause are checked at once.
 */
#include "engine/audio/audio_source.hpp"

#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::RecordingAudio;

class AudioSourceTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    // One step is 0.1 s, so Step(4) means 0.4 s of sound: the clip half lasts five steps and pick
    // lasts two.
    driver.SetFrameTime(0.1f);
    // rec points at the back end installed here. A test that installs another one has to read
    // through the reference it gets from that call.
    rec = &engine::AudioSystem::Get().Record();
  }
  // Steps one frame before returning, so the source is already enabled and the steps a test takes
  // itself all count towards playback. Without an argument the source has no main clip.
  AudioSource* MakeSource(const engine::AudioClipPtr& c = nullptr) {
    auto* s = Make("Speaker")->AddComponent<AudioSource>(c);
    driver.Step();  // created and enabled
    return s;
  }

  RecordingAudio* rec = nullptr;
  engine::AudioClipPtr half = AudioClip::Silence("half", 0.5f);  // 0.5 s
  engine::AudioClipPtr pick = AudioClip::Tone("pick", 880.0f, 0.2f);
};

TEST_F(AudioSourceTest, PlayStopAndOneShotAreRecorded) {
  AudioSource* s = MakeSource(half);
  s->volume = 0.8f;
  s->loop = true;
  s->Play();
  s->PlayOneShot(pick, 0.5f);
  ASSERT_EQ(rec->played().size(), 2u);
  const auto& music = rec->played()[0];
  EXPECT_EQ(music.clip, "half");
  EXPECT_FLOAT_EQ(music.volume, 0.8f);
  EXPECT_TRUE(music.loop);
  EXPECT_FALSE(music.oneShot);
  const auto& effect = rec->played()[1];
  EXPECT_EQ(effect.clip, "pick");
  EXPECT_FLOAT_EQ(effect.volume, 0.4f);  // volume x scale
  EXPECT_FALSE(effect.loop);             // one-shots never loop
  EXPECT_TRUE(effect.oneShot);
  EXPECT_EQ(rec->voices().size(), 2u);
  EXPECT_TRUE(s->isPlaying());

  s->Stop();
  // Stop ends the main clip and the one-shot together, which is why two voices are counted as
  // stopped.
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(rec->voices().empty());
  EXPECT_EQ(rec->stopCount(), 2);
}

TEST_F(AudioSourceTest, NonLoopingClipStopsAtItsEndWithRealTime) {
  AudioSource* s = MakeSource(half);
  s->Play();
  engine::Time::SetTimeScale(0.0f);  // game time stopped: sound goes on
  // Four steps reach 0.4 s of the 0.5 s clip. The fifth reaches the end, where the source stops
  // and its position goes back to 0.
  driver.Step(4);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.4f, 1e-5f);
  driver.Step();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_TRUE(rec->voices().empty());
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
  AudioSource* s = MakeSource(half);
  s->loop = true;
  s->Play();
  // Seven steps are 0.7 s, and 0.7 - 0.5 leaves 0.2 s into the second pass. The three steps after
  // loop is cleared then reach 0.5 s exactly.
  driver.Step(7);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_NEAR(s->time(), 0.2f, 1e-5f);
  s->loop = false;  // ends at the end of this pass instead
  driver.Step(3);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsEndOnTheirOwnAndLeaveTheMainClip) {
  AudioSource* s = MakeSource(half);
  s->loop = true;
  s->Play();
  s->PlayOneShot(pick);
  s->PlayOneShot(pick);
  EXPECT_EQ(s->oneShotCount(), 2);
  // pick lasts 0.2 s, so two steps finish both one-shots while the looping main clip keeps its
  // voice.
  driver.Step(2);
  EXPECT_EQ(s->oneShotCount(), 0);
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(rec->voices().size(), 1u);
  EXPECT_EQ(rec->PlayCount("pick"), 2);

  // A source with no main clip counts as playing for as long as one of its one-shots sounds.
  AudioSource* sfx = MakeSource();
  sfx->PlayOneShot(pick);
  EXPECT_TRUE(sfx->isPlaying());
  driver.Step(2);
  EXPECT_FALSE(sfx->isPlaying());
}

TEST_F(AudioSourceTest, MuteAndVolumeChangesReachTheVoice) {
  AudioSource* s = MakeSource(half);
  s->loop = true;
  s->mute = true;
  s->Play();
  EXPECT_TRUE(rec->played().back().mute);
  driver.Step();
  EXPECT_TRUE(s->isPlaying());  // muted sources keep playing
  // The fields are plain values, so a frame is stepped before the voice is read again.
  s->mute = false;
  s->volume = 3.0f;  // sent clamped
  driver.Step();
  const auto* voice = rec->FindVoice("half");
  ASSERT_NE(voice, nullptr);
  EXPECT_FALSE(voice->params.mute);
  EXPECT_FLOAT_EQ(voice->params.volume, 1.0f);
  s->volume = 0.25f;
  driver.Step();
  EXPECT_FLOAT_EQ(rec->FindVoice("half")->params.volume, 0.25f);
}

TEST_F(AudioSourceTest, DisabledSourceIsSilent) {
  AudioSource* s = MakeSource(half);
  s->loop = true;
  s->Play();
  s->SetEnabled(false);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(rec->voices().empty());
  // Both calls are made on a disabled source and are dropped: nothing new is recorded and no line
  // is logged.
  s->PlayOneShot(pick);
  s->Play();
  driver.Step();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(rec->played().size(), 1u);
  s->SetEnabled(true);
  s->PlayOneShot(pick);
  // Exactly one pick shows that the one-shot asked for while disabled was not kept for later.
  EXPECT_EQ(rec->PlayCount("pick"), 1);

  s->gameObject().SetActive(false);
  EXPECT_TRUE(rec->voices().empty());
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
  AudioSource* s = MakeSource(half);
  s->Play();
  driver.Step(2);
  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(rec->voices()[0].paused);
  // Ten paused steps add nothing to the position, so 0.3 s remain after UnPause and three steps
  // end the clip.
  driver.Step(10);
  EXPECT_NEAR(s->time(), 0.2f, 1e-5f);
  s->UnPause();
  EXPECT_FALSE(rec->voices()[0].paused);
  driver.Step(3);
  EXPECT_FALSE(s->isPlaying());  // 0.2 + 0.3: the end
}

TEST_F(AudioSourceTest, PlayRestartsAndSwappingTheClipEndsTheOldOne) {
  AudioSource* s = MakeSource(half);
  s->Play();
  driver.Step(3);
  // Playing again starts from 0 and replaces the running voice: two starts are recorded but one
  // voice is left.
  s->Play();
  EXPECT_EQ(s->time(), 0.0f);
  EXPECT_EQ(rec->voices().size(), 1u);
  EXPECT_EQ(rec->PlayCount("half"), 2);
  // Assigning the field makes no call. The next step finds the change and ends the old playback
  // without starting the new clip.
  s->clip = pick;
  driver.Step();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(rec->voices().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndPlayBeforeEnableStartOnceEnabled) {
  auto* building = Make("Music");
  engine::Engine::Get().BeginBuild();
  auto* early = building->AddComponent<AudioSource>(half);
  // The component is not enabled yet, so the request is held until EndBuild. Two starts in all
  // show that neither source starts twice.
  early->Play();  // its object is still being built
  auto* awake = Make("Ambience")->AddComponent<AudioSource>(pick);
  awake->playOnAwake = true;
  engine::Engine::Get().EndBuild();
  EXPECT_TRUE(early->isPlaying());
  EXPECT_TRUE(awake->isPlaying());
  EXPECT_EQ(rec->played().size(), 2u);
}

TEST_F(AudioSourceTest, MissingClipLogsOnceAndDoesNothing) {
  AudioSource* s = MakeSource();
  s->Play();
  s->PlayOneShot(nullptr);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(log.Count("AudioSource on 'Speaker': Play without a clip; the call is ignored"), 1);
  // The total of one line means that the null one-shot is ignored without a message.
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AudioSourceTest, ANewBackEndTakesOverRunningVoicesAndNoDeviceMeansSilence) {
  AudioSource* s = MakeSource(half);
  s->loop = true;
  s->Play();
  driver.Step(2);
  // The running loop is handed to the new recorder as a fresh start at its present position, two
  // steps or 0.2 s in.
  auto& next = engine::AudioSystem::Get().Record();
  ASSERT_EQ(next.played().size(), 1u);
  EXPECT_NEAR(next.played()[0].startTime, 0.2f, 1e-5f);  // played between frames: counts from the next one

  engine::AudioSystem::Get().SetBackend(std::make_unique<engine::NullAudio>());
  s->PlayOneShot(pick);
  // Two more steps bring 0.2 s to 0.4 s with no device behind the source, so the position does not
  // depend on the back end.
  driver.Step(2);
  EXPECT_TRUE(s->isPlaying());  // playback goes on without a device
  EXPECT_NEAR(s->time(), 0.4f, 1e-5f);
}

TEST_F(AudioSourceTest, DestroyedSourceStopsItsVoices) {
  AudioSource* s = MakeSource(half);
  s->loop = true;
  s->Play();
  engine::Destroy(&s->gameObject());
  // Destroy takes effect when a frame is stepped, so the voice and the source count are checked
  // after it.
  driver.Step();
  EXPECT_TRUE(rec->voices().empty());
  EXPECT_EQ(engine::AudioSystem::Get().sourceCount(), 0);
}

}  // namespace
