// The run starts on the splash scene, which hands over to the game scene.
#include <gtest/gtest.h>

#include "content/scenes/game_scene.hpp"
#include "game/ui/sound_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

class SplashToGame : public GameSceneTest {};

TEST_F(SplashToGame, TheSplashShowsForThreeSecondsThenTheHomeScreen) {
  StartProcess();
  engine().scenes().LoadSceneNow(content::kSplashScene);
  const double start = Now();
  ASSERT_TRUE(StepUntil([&] { return engine().scenes().ActiveSceneName() == content::kGameScene; }, 6.0f))
      << "the splash never handed over";
  // Two seconds of filling, then a second at full: the game scene loads faster than that here.
  EXPECT_GE(Now() - start, 3.0);
  EXPECT_LT(Now() - start, 3.5);
  driver().Step();

  EXPECT_EQ(Named("Splash"), nullptr) << "the splash scene is still there";
  EXPECT_EQ(State(), GameState::Home);
  EXPECT_TRUE(Ui().homePanel->activeSelf());
  EXPECT_EQ(Level().index, kFinishLine);
  EXPECT_TRUE(Olvesta::SoundManager::Instance);
  ASSERT_NO_FATAL_FAILURE(Play());
}

}  // namespace
}  // namespace holdline::e2e
