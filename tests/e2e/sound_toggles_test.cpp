// The on-screen music and effects switches: a tap on either screen mutes its channel, the profile
// keeps it, and the next session starts with it.
#include <gtest/gtest.h>

#include "content/sound_settings.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/ui/text.hpp"
#include "game/ui/sound_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

// Drives the sound switches by tapping their buttons in the loaded scene, then compares two
// results: the mute flags on the sound manager's two audio sources and the text of the switch's
// caption. Checking both flags after a tap catches a switch wired to the wrong channel.
class SoundToggles : public GameSceneTest {
 protected:
  bool MusicMuted() { return Olvesta::SoundManager::Instance->bgSoundSource->mute; }
  bool EffectsMuted() { return Olvesta::SoundManager::Instance->sFXSoundSource->mute; }
  // Builds the caption's object name from the button's, so "HomeMusic" reads "HomeMusicCaption"; a
  // missing object yields "(none)", which fails the comparison instead of dereferencing null.
  std::string Caption(std::string_view button) {
    engine::GameObject* caption = Named(std::string(button) + "Caption");
    return caption ? caption->GetComponent<engine::Text>()->text() : std::string("(none)");
  }
};

TEST_F(SoundToggles, AHomeTapMutesTheMusicAndTheProfileKeepsIt) {
  LoadGame();
  StepSeconds(0.1f);
  // Fatal on purpose, because the mute helpers dereference this instance unchecked.
  ASSERT_TRUE(Olvesta::SoundManager::Instance);
  EXPECT_FALSE(MusicMuted());
  EXPECT_EQ(Caption("HomeMusic"), "MUSIC ON");

  Tap(ButtonNamed("HomeMusic"));
  StepSeconds(0.1f);
  EXPECT_TRUE(MusicMuted());
  EXPECT_FALSE(EffectsMuted());
  EXPECT_EQ(Caption("HomeMusic"), "MUSIC OFF");
  EXPECT_EQ(State(), GameState::Home) << "a tap on a switch is no tap to play";

  // After the restart nothing is tapped, so the muted state can only come from the stored profile.
  RestartProcess();
  LoadGame();
  StepSeconds(0.1f);
  EXPECT_TRUE(MusicMuted());
  EXPECT_EQ(Caption("HomeMusic"), "MUSIC OFF");
  EXPECT_FALSE(content::SoundOn(content::SoundChannel::Music));
}

TEST_F(SoundToggles, ATapDuringPlayMutesTheEffectsWithoutDrivingTheBus) {
  LoadGame();
  ASSERT_NO_FATAL_FAILURE(Play());
  StepSeconds(0.5f);
  Tap(ButtonNamed("PlaySound"));
  StepSeconds(0.3f);
  EXPECT_TRUE(EffectsMuted());
  EXPECT_FALSE(MusicMuted());
  EXPECT_EQ(Caption("PlaySound"), "SOUND OFF");
  EXPECT_LT(Speed(), 1.0f) << "the tap on the switch held the bus";
  // The second tap proves that the switch toggles back rather than only muting.
  Tap(ButtonNamed("PlaySound"));
  StepSeconds(0.1f);
  EXPECT_FALSE(EffectsMuted());
  EXPECT_EQ(Caption("PlaySound"), "SOUND ON");
}

}  // namespace
}  // namespace holdline::e2e
