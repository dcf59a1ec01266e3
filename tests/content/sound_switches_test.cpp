// The window's M and S keys flip the sound manager's music and effects switches.
#include <gtest/gtest.h>

#include "app/sound_switches.hpp"
#include "engine/audio/audio_source.hpp"
#include "game/ui/sound_manager.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

// One object carries both audio sources and the manager that points at them, so a test can read
// the mute flags straight after a flip.
class SoundSwitches : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    engine::GameObject* object = Make("Sound");
    music = object->AddComponent<engine::AudioSource>();
    effects = object->AddComponent<engine::AudioSource>();
    manager = object->AddComponent<Olvesta::SoundManager>();
    manager->bgSoundSource = music;
    manager->sFXSoundSource = effects;
    driver.Step();
  }
  engine::AudioSource* music = nullptr;
  engine::AudioSource* effects = nullptr;
  Olvesta::SoundManager* manager = nullptr;
};

// The texts name the state after the flip, and "off" means mute is true. Turning music back on
// must leave the effects muted.
TEST_F(SoundSwitches, EachKeyFlipsItsOwnChannel) {
  EXPECT_EQ(app::FlipSound(app::SoundChannel::Music), "Music off");
  EXPECT_TRUE(music->mute);
  EXPECT_FALSE(effects->mute);
  EXPECT_EQ(app::FlipSound(app::SoundChannel::Effects), "Sound effects off");
  EXPECT_TRUE(effects->mute);
  EXPECT_EQ(app::FlipSound(app::SoundChannel::Music), "Music on");
  EXPECT_FALSE(music->mute);
  EXPECT_TRUE(effects->mute);
}

TEST_F(SoundSwitches, NothingToFlipWithoutASoundManager) {
  engine::Destroy(&manager->gameObject());
  // The step lets the destruction take effect. From here on manager, music and effects point at
  // destroyed components and must not be used.
  driver.Step();
  EXPECT_EQ(app::FlipSound(app::SoundChannel::Music), "");
}

}  // namespace
