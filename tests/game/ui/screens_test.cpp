/*
 * Checks that the screens follow the game state: a state request switches the panels, the tap
 * button starts play, and the level label is filled in. The fixture loads the scene before each
 * test, and the first stepped frame brings up the home panel. Requests take effect at once, so the
 * panels are read straight after them without another step.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "engine/prefs/prefs.hpp"
#include "tests/game/ui/screens_fixture.hpp"

using namespace engine;
using holdline::testing::ScreensTest;
using ::testing::ElementsAre;

namespace {

TEST_F(ScreensTest, TheHomePanelShowsOnTheFirstFrame) {
  driver.Step();
  EXPECT_THAT(Panels(), ElementsAre(false, true, false, false));
}

struct PanelCase {
  GameState state;
  std::vector<bool> panels;  // gameplay, home, complete, fail
};

class PanelPerState : public ScreensTest, public ::testing::WithParamInterface<PanelCase> {};

// The second request for the same state must leave the panels as they are, neither hiding the
// panel nor showing another.
TEST_P(PanelPerState, ShowsOnlyItsPanelEvenWhenRequestedTwice) {
  driver.Step();
  Request(GetParam().state);
  EXPECT_EQ(Panels(), GetParam().panels);
  Request(GetParam().state);
  EXPECT_EQ(Panels(), GetParam().panels);
}

INSTANTIATE_TEST_SUITE_P(States, PanelPerState,
                         ::testing::Values(PanelCase{GameState::Home, {false, true, false, false}},
                                           PanelCase{GameState::Gameplay, {true, false, false, false}},
                                           PanelCase{GameState::Complete, {false, false, true, false}},
                                           PanelCase{GameState::Fail, {false, false, false, true}}));

TEST_F(ScreensTest, PanelsFollowARunFromHomeToFail) {
  driver.Step();
  Request(GameState::Gameplay);
  Request(GameState::Fail);
  EXPECT_THAT(Panels(), ElementsAre(false, false, false, true));
  Request(GameState::Home);
  EXPECT_THAT(Panels(), ElementsAre(false, true, false, false));
}

TEST_F(ScreensTest, TheTapButtonWakesUpOneSecondAfterTheStart) {
  // 0.9 seconds and then 1.1 seconds in total lie on either side of the one-second wait, with room
  // for frame rounding.
  driver.StepSeconds(0.9f);
  EXPECT_FALSE(TapButton().interactable());
  EXPECT_FALSE(Hint().activeSelf());
  driver.Tap(driver.ScreenCentre());  // ignored while asleep
  EXPECT_THAT(Panels(), ElementsAre(false, true, false, false));

  driver.StepSeconds(0.2f);
  EXPECT_TRUE(TapButton().interactable());
  EXPECT_TRUE(Hint().activeSelf());
  driver.Tap(driver.ScreenCentre());
  EXPECT_THAT(Panels(), ElementsAre(true, false, false, false));
}

TEST_F(ScreensTest, TheTapButtonWakesUpAgainAfterAReload) {
  driver.StepSeconds(1.1f);
  ASSERT_TRUE(TapButton().interactable());
  engine.scenes().LoadScene("GameScene");
  driver.Step();
  // The scene builder has assigned a new ui by now, so this reads the new scene's button, which
  // starts its own wait from the beginning.
  EXPECT_FALSE(TapButton().interactable());
  driver.StepSeconds(1.1f);
  EXPECT_TRUE(TapButton().interactable());
}

TEST_F(ScreensTest, TapToPlayRequestsGameplay) {
  driver.Step();
  // Called directly, because after a single frame the button is still asleep and would ignore a
  // tap.
  ui->TapToPlay();
  EXPECT_THAT(Panels(), ElementsAre(true, false, false, false));
}

struct LevelCase {
  std::optional<int> stored;  // nullopt: never stored
  const char* shown;
};

class LevelNumber : public ScreensTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelNumber, GameplayWritesTheStoredLevelPlusOne) {
  // Stored before Gameplay is requested, since that request is what writes the label.
  if (GetParam().stored) Prefs::SetInt("LevelNumber", *GetParam().stored);
  driver.Step();
  Request(GameState::Gameplay);
  EXPECT_EQ(ui->levelNoText->text(), GetParam().shown);
}

// The label shows the stored number plus one with at least two digits: 8 gives 09, and 99 gives
// 100 uncut. A level never stored counts as 0.
INSTANTIATE_TEST_SUITE_P(Stored, LevelNumber,
                         ::testing::Values(LevelCase{std::nullopt, "Level 01"}, LevelCase{0, "Level 01"},
                                           LevelCase{8, "Level 09"}, LevelCase{9, "Level 10"},
                                           LevelCase{99, "Level 100"}));

TEST_F(ScreensTest, AScreenDestroyedOnItsOwnHearsNoMoreStates) {
  driver.Step();
  // Fetched while the screen still exists. The panel outlives it and so can show whether the state
  // was still heard.
  GameObject* panel = ui->gamplayPanel.Get();
  Destroy(&ui->gameObject());
  driver.Step();
  Request(GameState::Gameplay);
  EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
