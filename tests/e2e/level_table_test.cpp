// Which row of the level table a stored level number plays, and what the player sees of it.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/spline/spline_follower.hpp"
#include "game/economy/stored_keys.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

namespace keys = Dovrane::StoredKeys;

// Each test loads the real game scene, with the stored level number left alone or set beforehand,
// then checks the row that was picked and how it plays. HoldToTheEnd gives the tests that need a
// finished level one unbroken hold, and reports a timeout as false so that the caller can assert
// on it.
class LevelTable : public GameSceneTest {
 protected:
  // Holds until the level completes; whether it did.
  bool HoldToTheEnd() {
    Play();
    // A fatal assertion inside Play() returns only from Play(), so without this check the hold
    // would go on in a level that never started.
    if (HasFatalFailure()) return false;
    Hold();
    const bool done = StepUntil([&] { return State() == GameState::Complete; }, 40.0f);
    Release();
    return done;
  }
};

TEST_F(LevelTable, TheTapToPlayButtonWakesUpOneSecondAfterTheStart) {
  LoadGame();
  engine::Button* play = Ui().tapButton.Get();
  ASSERT_NE(play, nullptr);
  StepSeconds(0.5f);
  Tap(*play);
  StepSeconds(0.1f);
  EXPECT_EQ(State(), GameState::Home) << "tapped before it woke up";
  // The waits add up to 0.5 + 0.1 + 0.5 = 1.1 s, just past the one-second wake-up.
  StepSeconds(0.5f);
  Tap(*play);
  StepSeconds(0.1f);
  EXPECT_EQ(State(), GameState::Gameplay);
}

TEST_F(LevelTable, FromRowEightTheTrackRunsBackwards) {
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kBackwards); });
  ASSERT_EQ(Level().index, kBackwards);
  EXPECT_EQ(Follower().direction, engine::Spline::Backward);
  const double start = Follower().transform().position().z;
  EXPECT_GT(start, 100.0) << "a backwards level starts at the far end";

  ASSERT_TRUE(HoldToTheEnd());
  EXPECT_LT(Follower().transform().position().z, 30.0);
  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), kBackwards + 1);
}

TEST_F(LevelTable, PastTheEndOfTheTableARowIsDrawnAndTheNumberKeepsCounting) {
  constexpr int kStored = 20;
  LoadGameWith([] { engine::Prefs::SetInt(keys::LevelNumber, kStored); });
  // Drawn from row 3 up to the last row but one.
  EXPECT_GE(Level().index, 3);
  // Rows count from zero, so the last is kFixtureLevels - 1 and the draw stops one short of it.
  EXPECT_LE(Level().index, kFixtureLevels - 2);
  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), kStored) << "the draw does not touch the stored number";

  ASSERT_TRUE(HoldToTheEnd()) << "row " << Level().index;
  // The label is the stored number plus one, 20 + 1, whichever row was drawn.
  EXPECT_EQ(TextOf(Ui().levelNoText), "Level 21");
  EXPECT_EQ(engine::Prefs::GetInt(keys::LevelNumber), kStored + 1);
}

}  // namespace
}  // namespace holdline::e2e
