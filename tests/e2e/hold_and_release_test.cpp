// The bus is held only while a finger is down: a release counts wherever it happens, over a
// control included, and a window that loses the pointer lets go.
#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/ui_manager.hpp"
#include "tests/e2e/game_scene_fixture.hpp"

namespace holdline::e2e {
namespace {

class HoldAndRelease : public GameSceneTest {
 protected:
  engine::Vec2 PlayButtonCentre() {
    engine::Button* play = Ui().tapButton.Get();
    EXPECT_NE(play, nullptr);
    return play ? play->gameObject().GetComponent<engine::RectTransform>()->ScreenRect().center() : engine::Vec2{};
  }

  // Frames from the game scene's first until the one in which tap to play wakes up.
  int FramesUntilPlayWakes() {
    StartProcess(false);
    LoadGame();
    engine::Button* play = Ui().tapButton.Get();
    int frames = 0;
    while (play && !play->interactable() && frames < 1000) {
      driver().Step();
      ++frames;
    }
    return frames;
  }
};

TEST_F(HoldAndRelease, ATapPressedInTheFrameTheButtonWakesLeavesTheBusUnheld) {
  const int wake = FramesUntilPlayWakes();
  ASSERT_GT(wake, 1);
  StartProcess(false);
  LoadGame();
  driver().Step(wake - 1);
  driver().Tap(PlayButtonCentre());
  ASSERT_TRUE(StepUntil([&] { return State() == GameState::Gameplay; }, 1.0f)) << "the tap did not start the run";

  StepSeconds(3.0f);
  EXPECT_EQ(Speed(), 0.0f) << "the bus drives with no finger on the screen";
  EXPECT_NEAR(Distance(), 0.0, 0.01);
}

TEST_F(HoldAndRelease, AWindowThatLosesThePointerLetsGo) {
  StartProcess(false);
  LoadGame();
  ASSERT_NO_FATAL_FAILURE(Play());
  Hold();
  StepSeconds(2.0f);
  ASSERT_GT(Speed(), 5.0f);
  engine().input().LosePointer();  // focus lost, tab hidden: no release will ever come
  StepSeconds(4.0f);
  EXPECT_LT(Speed(), 0.1f);
}

}  // namespace
}  // namespace holdline::e2e
