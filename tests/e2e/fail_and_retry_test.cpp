// Losing the last rider fails the level a second later; the fail screen's button plays it again.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/flow/pessenger_data.hpp"
#include "game/flow/reference_manager.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

class FailAndRetry : public GameSceneTest {
 protected:
  // Plays the TopDown level and lets the bus coast to a stop in the zone, where it loses every
  // rider; returns the game time of the frame the last one fell in.
  double LoseEveryRider() {
    LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kTopDownDrop); });
    Play();
    if (HasFatalFailure()) return 0.0;
    EXPECT_TRUE(ReleaseToStopAt(kTopDownZoneStart + 4.0));
    EXPECT_EQ(Riders().currentPessenger, 6);
    EXPECT_TRUE(StepUntil([&] { return Riders().currentPessenger == 0; }, 5.0f)) << "riders left";
    return Now();
  }
};

TEST_F(FailAndRetry, TheLevelFailsOneSecondAfterTheLastRiderFalls) {
  const double lastRiderGone = LoseEveryRider();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(Riders().currentPessenger, 0);

  StepSeconds(0.9f);
  EXPECT_EQ(State(), GameState::Gameplay) << "failed before the second was up";
  EXPECT_FALSE(Ui().levelFailPanel->activeSelf());

  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Fail; }, 0.5f));
  EXPECT_NEAR(Now() - lastRiderGone, 1.0, 2.0 * driver().frameTime());
  EXPECT_TRUE(Ui().levelFailPanel->activeSelf());
  EXPECT_FALSE(Ui().gamplayPanel->activeSelf());

  // The vehicle stops for good: holding no longer moves it.
  Hold();
  StepSeconds(1.0f);
  EXPECT_EQ(Speed(), 0.0f);
}

TEST_F(FailAndRetry, TheRetryButtonReloadsTheSameLevelWithFreshRiders) {
  LoseEveryRider();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Fail; }, 2.0f));
  const engine::Ref<ReferenceManager> failedScene = ReferenceManager::instance;

  Tap(ButtonOn(Ui().levelFailPanel.Get()));
  ASSERT_TRUE(StepUntil([&] { return !failedScene && ReferenceManager::instance; }, 1.0f))
      << "the retry button did not reload the game scene";
  driver().Step();

  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), kTopDownDrop) << "a failed level does not advance";
  EXPECT_EQ(Level().index, kTopDownDrop);
  EXPECT_EQ(State(), GameState::Home);
  EXPECT_TRUE(Ui().homePanel->activeSelf());
  EXPECT_EQ(Riders().TotalPessenger, 6);
  EXPECT_EQ(Riders().currentPessenger, 6);
  EXPECT_NEAR(Distance(), 0.0, 0.5);

  ASSERT_NO_FATAL_FAILURE(Play());
  EXPECT_EQ(TextOf(Ui().levelNoText), "Level 03");
  EXPECT_TRUE(DriveTo(kTopDownZoneStart + 30.0)) << "the retried level does not drive";
  EXPECT_EQ(Riders().currentPessenger, 6);
}

}  // namespace
}  // namespace holdline::e2e
