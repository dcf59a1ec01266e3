/*
 * Checks the sound manager's two channels, looping music and one-shot effects, and that a single
 * manager lives on across scene loads. The scene builder makes a new manager on every load, so a
 * reload creates a copy that has to give way to the first. The tests look at the audio sources for
 * what was set and at the recording back end for what was played. Changes to a source reach a
 * playing voice on the next frame, hence the steps in between.
 */
#include "game/ui/sound_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/audio/audio_system.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;
using Olvesta::SoundManager;

namespace {

class SoundManagerTest : public holdline::testing::EngineTest {
 protected:
  AudioClipPtr bg = AudioClip::Tone("bg", 220.0f, 4.0f);
  AudioClipPtr drop = AudioClip::Tone("drop", 440.0f, 0.2f);
  AudioClipPtr pick = AudioClip::Tone("pick", 880.0f, 0.2f);
  // Counts scene builds and numbers the recorder and the Level object, so that a test can tell the
  // first load from the second.
  int builds = 0;

  void SetUp() override {
    engine.scenes().Register("GameScene", [this] { BuildScene(); });
    engine.scenes().LoadSceneNow("GameScene");
  }

  // Every load brings a sound manager of its own, with a recorder behind it on the same object.
  void BuildScene() {
    ++builds;
    GameObject* root = GameObject::Create("Sound");
    auto* sound = root->AddComponent<SoundManager>();
    root->AddComponent<holdline::testing::Recorder>(journal, "sound" + std::to_string(builds));
    sound->bgSoundSource = GameObject::Create("Music", &root->transform())->AddComponent<AudioSource>();
    sound->sFXSoundSource = GameObject::Create("Effects", &root->transform())->AddComponent<AudioSource>();
    sound->bgClip = bg;
    sound->drop = drop;
    sound->pick = pick;
    // An ordinary object beside the manager, which shows that a reload does replace the rest of
    // the scene.
    GameObject::Create("Level" + std::to_string(builds));
  }

  RecordingAudio& Audio() { return *AudioSystem::Get().recording(); }
  SoundManager& Sound() { return *SoundManager::Instance; }
};

TEST_F(SoundManagerTest, TheBackgroundTrackLoopsFromTheFirstFrame) {
  driver.Step();
  const RecordingAudio::Voice* music = Audio().FindVoice("bg");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->params.loop);
  EXPECT_FALSE(music->oneShot);
  EXPECT_TRUE(Sound().bgSoundSource->isPlaying());
}

TEST_F(SoundManagerTest, OneShotsPlayOnTheEffectsChannel) {
  driver.Step();
  Sound().PlayOneShot(Sound().drop, 1.0f);
  Sound().PlayOneShot(Sound().pick, 0.5f);
  EXPECT_EQ(Audio().PlayCount("drop"), 1);
  EXPECT_EQ(Audio().PlayCount("pick"), 1);
  // Both one-shots are counted, so the second does not cut off or replace the first.
  EXPECT_EQ(Sound().sFXSoundSource->oneShotCount(), 2);
  EXPECT_EQ(Sound().bgSoundSource->oneShotCount(), 0);
  EXPECT_TRUE(Audio().played().back().oneShot);
  EXPECT_FLOAT_EQ(Audio().played().back().volume, 0.5f);
}

TEST_F(SoundManagerTest, MuteSwitchesReachTheirOwnChannel) {
  driver.Step();
  Sound().SetBgSoundSetting(false);
  EXPECT_TRUE(Sound().bgSoundSource->mute);
  EXPECT_FALSE(Sound().sFXSoundSource->mute);
  driver.Step();
  // The source is muted at once, but the playing voice takes over the flag with the frame stepped
  // before this.
  EXPECT_TRUE(Audio().FindVoice("bg")->params.mute);
  Sound().SetBgSoundSetting(true);
  Sound().SetSfxSoundSetting(false);
  EXPECT_FALSE(Sound().bgSoundSource->mute);
  EXPECT_TRUE(Sound().sFXSoundSource->mute);
}

TEST_F(SoundManagerTest, DisablingAudioSilencesEffectsOnly) {
  driver.Step();
  Sound().EnableAudio(false);
  EXPECT_FALSE(Sound().sFXSoundSource->enabled());
  Sound().PlayOneShot(Sound().drop, 1.0f);
  // A one-shot requested while effects are off is dropped, not kept: after enabling, the count
  // rises to 1 and not 2.
  EXPECT_EQ(Audio().PlayCount("drop"), 0);
  EXPECT_TRUE(Sound().bgSoundSource->isPlaying());
  Sound().EnableAudio(true);
  Sound().PlayOneShot(Sound().drop, 1.0f);
  EXPECT_EQ(Audio().PlayCount("drop"), 1);
}

TEST_F(SoundManagerTest, AReloadKeepsTheFirstManagerAndItsMusic) {
  driver.StepSeconds(0.5f);
  SoundManager* first = SoundManager::Instance.Get();
  // Remembers the playing position; a restarted track would fall back towards zero, while an
  // undisturbed one moves past this value.
  const float before = first->bgSoundSource->time();
  ASSERT_GT(before, 0.0f);
  // Leaves just the hooks that run during the reload for the check below.
  journal.lines.clear();

  engine.scenes().LoadScene("GameScene");
  driver.StepSeconds(0.5f);

  EXPECT_EQ(builds, 2);
  EXPECT_EQ(SoundManager::Instance.Get(), first);
  EXPECT_GT(first->bgSoundSource->time(), before);
  // Still the single play from the first load: the copy never started its own track.
  EXPECT_EQ(Audio().PlayCount("bg"), 1);
  EXPECT_EQ(Audio().voices().size(), 1u);
  // The copy went before any of its object's other hooks ran, and took its object with it.
  for (const auto& line : journal.lines) EXPECT_EQ(line.rfind("sound2", 0), std::string::npos) << line;
  int managers = 0;
  // Counts managers over all the objects in the engine, which would also find a copy that is alive
  // but not the Instance.
  for (const auto& o : engine.objects()) managers += o->GetComponent<SoundManager>() ? 1 : 0;
  EXPECT_EQ(managers, 1);
  EXPECT_EQ(Find("Level1"), nullptr);
  EXPECT_NE(Find("Level2"), nullptr);
}

TEST_F(SoundManagerTest, AManagerDestroyedWithItsRunLeavesRoomForTheNext) {
  driver.Step();
  Destroy(&SoundManager::Instance->gameObject());
  driver.Step();
  // Instance must read as empty once its object is gone, or the next scene's manager would take
  // itself for a copy and give way to nothing.
  EXPECT_FALSE(SoundManager::Instance);
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  ASSERT_TRUE(SoundManager::Instance);
  EXPECT_TRUE(SoundManager::Instance->bgSoundSource->isPlaying());
}

}  // namespace
