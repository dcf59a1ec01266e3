// Driving the bus: holding after the tap closes the gap to the stored top speed step by step,
// releasing brakes it, upgrades change the target at once, and touches on the UI are ignored.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/extended_prefs.hpp"
#include "game/vehicle/character_controller.hpp"
#include "tests/game/vehicle/drive_fixture.hpp"

using Dovrane::ExtendedPrefs;
using Kestrova::CharacterController3::BusBehaviour;

namespace {

// Adds a UI button and two touch points to the driving scene. The scene itself builds no canvas,
// so a finger counts as off the UI unless the test calls MakeButton. Each test gets its own
// fixture, and with it a fresh drive asset.
class BusBehaviourTest : public holdline::testing::DriveTest {
 protected:
  // A button over the lower left quarter of the screen.
  void MakeButton() {
    engine::GameObject* canvasObject = Make("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::RectTransform>();
    engine::GameObject* button = Make("Button", &canvasObject->transform());
    // Anchors, pivot and position all sit at the corner, so the rect runs from (0, 0) to (540,
    // 960). That puts kOnButton at (100, 100) inside it and kOffButton at (800, 1500) outside.
    button->AddComponent<engine::RectTransform>(engine::RectTransformDesc{.anchorMin = {0, 0},
                                                                          .anchorMax = {0, 0},
                                                                          .pivot = {0, 0},
                                                                          .anchoredPosition = {0, 0},
                                                                          .sizeDelta = {540, 960}});
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
  }
  static constexpr engine::Vec2 kOnButton{100, 100};
  static constexpr engine::Vec2 kOffButton{800, 1500};
};

TEST_F(BusBehaviourTest, OnTheHomeScreenAHeldFingerHoldsButTheBusStandsStill) {
  ExtendedPrefs::SetCurrentSpeed(8.0f);
  LoadScene();
  driver.Step();
  EXPECT_FALSE(drive->CanControl());
  HoldFromNextFrame();
  driver.StepSeconds(1.0f);
  // The reader is polled without control, so Hold() turns true here. Only the write to the
  // follower depends on CanControl().
  EXPECT_TRUE(drive->dragInput->Hold());
  EXPECT_FALSE(probe->speeds.empty()) << "the fixed step still runs";
  EXPECT_EQ(follower->followSpeed, 0.0f);
  EXPECT_EQ(follower->percent(), 0.0);
}

TEST_F(BusBehaviourTest, AfterTheTapHoldingApproachesTheStoredTopSpeedAndReleasingBrakes) {
  ExtendedPrefs::SetCurrentSpeed(8.0f);
  LoadScene();
  // This frame must come before StartGameplay: Init runs in it and switches control off, which
  // would undo an earlier start.
  driver.Step();
  StartGameplay();
  EXPECT_TRUE(drive->CanControl());
  EXPECT_EQ(drive->moveSpeed, 8.0f);

  HoldFromNextFrame();
  driver.StepSeconds(2.0f);
  // 2 s at 0.02 s a step. HoldFromNextFrame clears the record after its polling frame, so entry 0
  // is the first step that speeds up.
  ASSERT_EQ(probe->speeds.size(), 100u);
  EXPECT_NEAR(probe->speeds.front(), 0.16f, 1e-5f);  // 2% of the gap at 0.02 s a step
  ExpectGapClosedEachStep(probe->speeds, 8.0f, 0.02f);
  // Closing 2% a step leaves 0.98^100, about 0.133 of the gap, so the speed is near 6.94 and still
  // short of 8.
  EXPECT_NEAR(follower->followSpeed, 8.0f * (1.0f - std::pow(0.98f, 100.0f)), 1e-3f);
  EXPECT_GT(follower->distance(), 5.0);

  ReleaseFromNextFrame();
  // Taken after the polling frame of the release, so the distance gained from here on comes from
  // braking steps alone.
  const double stoppedAt = follower->distance();
  driver.StepSeconds(2.0f);
  ExpectGapClosedEachStep(probe->speeds, 0.0f, 0.02f);
  EXPECT_LT(follower->followSpeed, probe->speeds.front());
  EXPECT_GT(follower->distance(), stoppedAt) << "braking still rolls on";
}

TEST_F(BusBehaviourTest, TheFactorsSetTheShareOfTheGapClosedPerStep) {
  const struct {
    float speedUp, slowDown;
    // Share = factor x 0.02 s, capped at 1: 5 gives 0.1 and 0.25 gives 0.005, while 100 and 75
    // would give 2 and 1.5 and so close the whole gap in one step.
    float upShare, downShare;
  } cases[] = {{5.0f, 2.0f, 0.1f, 0.04f}, {0.5f, 0.25f, 0.01f, 0.005f}, {100.0f, 75.0f, 1.0f, 1.0f}};
  ExtendedPrefs::SetCurrentSpeed(6.0f);
  LoadScene();
  driver.Step();
  StartGameplay();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedUp);
    drive->speedUpFactor = c.speedUp;
    drive->slowDownFactor = c.slowDown;
    // The speed left by the previous case carries over. That is harmless, since each recorded step
    // is compared with the one before it and not with a start from zero.
    HoldFromNextFrame();
    driver.StepSeconds(0.5f);
    ExpectGapClosedEachStep(probe->speeds, 6.0f, c.upShare);
    ReleaseFromNextFrame();
    driver.StepSeconds(0.5f);
    ExpectGapClosedEachStep(probe->speeds, 0.0f, c.downShare);
  }
  // Exact equality holds only for the last case, where the share is 1. The smaller shares approach
  // zero without reaching it in 25 steps.
  EXPECT_EQ(probe->speeds.back(), 0.0f) << "the clamped factor stops it in one step";
}

TEST_F(BusBehaviourTest, TheStoredTopSpeedIsUsedUnlessTesting) {
  const struct {
    bool isTesting;
    float target;
  } cases[] = {{false, 8.0f}, {true, 3.0f}};
  ExtendedPrefs::SetCurrentSpeed(8.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.isTesting);
    // A new asset per case keeps the speed and the event subscription of one case out of the next.
    auto asset = std::make_shared<BusBehaviour>();
    asset->isTesting = c.isTesting;
    asset->moveSpeed = 3.0f;
    engine.BeginBuild();
    engine::GameObject* go = Make("Runner");
    auto* f = go->AddComponent<engine::SplineFollower>();
    // This controller gives its first behaviour control on the first frame, so no gameplay state
    // has to be raised and the drive scene is not needed.
    auto* host = go->AddComponent<Kestrova::CharacterController3::CharacterController>();
    host->behaviours = {asset};
    engine.EndBuild();
    driver.Step();  // first frame: Init, then the character controller runs it
    EXPECT_EQ(asset->moveSpeed, c.target);
    driver.PointerDown({540, 960});
    // 8 s are 400 steps, and 0.98^400 leaves about 0.0025 of a gap of 8, inside the tolerance of
    // 0.01. That tolerance needs at least 331 steps.
    driver.StepSeconds(8.0f);
    EXPECT_NEAR(f->followSpeed, c.target, 0.01f);
    driver.PointerUp();
    // The lifted finger gets a frame of its own, so the next case begins with a new touch.
    driver.Step();
    engine::Destroy(go);
    driver.Step();
  }
}

TEST_F(BusBehaviourTest, ASpeedUpgradeDuringTheRunChangesTheTargetAtOnce) {
  ExtendedPrefs::SetCurrentSpeed(4.0f);
  LoadScene();
  driver.Step();
  StartGameplay();
  HoldFromNextFrame();
  driver.StepSeconds(1.0f);
  // About 2.54 after 50 steps towards 4.
  const float before = follower->followSpeed;
  events->InvokOnSpeedUpgarde(12.0f);
  EXPECT_EQ(drive->moveSpeed, 12.0f);
  EXPECT_TRUE(log.Has("12"));
  // Seeding the record with the speed before the upgrade makes the helper check the very first
  // step after it too: the gap of about 9.46 to the new target must shrink to 9.27.
  probe->speeds.assign(1, before);
  driver.StepSeconds(1.0f);
  ExpectGapClosedEachStep(probe->speeds, 12.0f, 0.02f);
  // Passing the old top speed shows that the new target is in use; the speed is near 8.55 by now.
  EXPECT_GT(follower->followSpeed, 4.0f);
}

TEST_F(BusBehaviourTest, ATouchOnTheUiNeitherPollsNorMovesTheBus) {
  ExtendedPrefs::SetCurrentSpeed(8.0f);
  LoadScene();
  MakeButton();
  driver.Step();
  StartGameplay();

  HoldFromNextFrame(kOnButton);
  driver.StepSeconds(0.5f);
  // A touch that begins on the button never reaches the reader, so the bus sees no hold at all.
  EXPECT_FALSE(drive->dragInput->Hold());
  EXPECT_EQ(follower->followSpeed, 0.0f);
  driver.PointerUp();
  driver.Step();

  HoldFromNextFrame(kOffButton);
  driver.StepSeconds(0.5f);
  const float moving = follower->followSpeed;
  ASSERT_GT(moving, 0.0f);
  driver.PointerMove(kOnButton);  // still held, now over the button
  driver.Step();
  probe->speeds.clear();
  driver.StepSeconds(0.5f);
  // Each recorded step must equal the final speed, which means that no step changed it while the
  // finger was over the button.
  for (float s : probe->speeds) EXPECT_EQ(s, follower->followSpeed);
  // The tolerance leaves room for the frame in which the finger moved: one more step from about
  // 3.17 adds 2% of the remaining 4.83, roughly 0.1.
  EXPECT_NEAR(follower->followSpeed, moving, 0.2f) << "kept its value, neither braking nor speeding up";
  driver.PointerMove(kOffButton);
  driver.Step();
  probe->speeds.clear();
  driver.StepSeconds(0.5f);
  ExpectGapClosedEachStep(probe->speeds, 8.0f, 0.02f);
}

TEST_F(BusBehaviourTest, WithoutControlTheFollowSpeedIsLeftAsOthersSetIt) {
  ExtendedPrefs::SetCurrentSpeed(8.0f);
  LoadScene();
  driver.Step();
  StartGameplay();
  HoldFromNextFrame();
  driver.StepSeconds(0.5f);
  // Taken away with the finger still down, so the zero set next would grow again if the behaviour
  // kept writing.
  drive->SetCanControl(false);  // the level ended
  follower->followSpeed = 0.0f;
  driver.StepSeconds(0.5f);
  EXPECT_EQ(follower->followSpeed, 0.0f);
  // The opposite case: with the finger up, a behaviour that still wrote would brake this 5 towards
  // zero.
  follower->followSpeed = 5.0f;
  driver.PointerUp();
  driver.StepSeconds(0.5f);
  EXPECT_EQ(follower->followSpeed, 5.0f);
}

TEST_F(BusBehaviourTest, AReloadedSceneReusesTheAssetWithOneUpgradeHandler) {
  ExtendedPrefs::SetCurrentSpeed(5.0f);
  LoadScene();
  driver.Step();
  StartGameplay();
  // A value that differs from the stored 5, so the check after the reload can tell a fresh read
  // from a leftover.
  drive->moveSpeed = 1.0f;
  engine.scenes().LoadScene("GameScene");
  driver.Step();  // the old scene goes, the new one is built
  driver.Step();  // and starts: Init again
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(drive->CanControl());
  EXPECT_EQ(drive->moveSpeed, 5.0f) << "the stored speed is taken again";
  // The same asset has been through Init twice by now, so a second subscription would show up here
  // and as a second log line below.
  EXPECT_EQ(EventManager::onSpeedUpgarde.Count(), 1);
  log.Clear();
  events->InvokOnSpeedUpgarde(9.0f);
  EXPECT_EQ(log.Count("9"), 1);
  // Init took control away again, and Build has pointed events, probe and follower at the new
  // scene's objects.
  StartGameplay();
  HoldFromNextFrame();
  driver.StepSeconds(0.5f);
  ExpectGapClosedEachStep(probe->speeds, 9.0f, 0.02f);
}

TEST(BusBehaviourAsset, SettingItUpTwiceListensOnceAndAFreedAssetIsNotCalled) {
  engine::LogCapture log;
  engine::Engine engine;
  // The event is static and shared by the whole test program, so the counts are compared with this
  // baseline and not with zero.
  const int before = EventManager::onSpeedUpgarde.Count();
  {
    auto asset = std::make_shared<BusBehaviour>();
    asset->Init();
    asset->Init();
    EXPECT_EQ(EventManager::onSpeedUpgarde.Count(), before + 1);
    EventManager::onSpeedUpgarde.Raise(7.0f);
    EXPECT_EQ(asset->moveSpeed, 7.0f);
    EXPECT_EQ(log.Count("7"), 1);
  }
  EXPECT_EQ(EventManager::onSpeedUpgarde.Count(), before);
  EventManager::onSpeedUpgarde.Raise(3.0f);  // would reach freed memory
  // A handler that was still subscribed would log the new speed, as it did with 7 above.
  EXPECT_FALSE(log.Has("3"));
}

}  // namespace
