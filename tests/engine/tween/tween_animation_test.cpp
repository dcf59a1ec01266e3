// The tween component: authored clips replayed by id.
#include "engine/tween/tween_animation.hpp"

#include <gtest/gtest.h>

#include "engine/tween/tweens.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// Tests give an object clips, play them by id and step frames of 1/60 s, so a clip of 0.1 s takes
// 6 frames per loop.
class TweenAnimationTest : public holdline::testing::EngineTest {
 protected:
  // A label that pops: up by a fifth and back, 0.1 s each way.
  static TweenClip Pop() {
    // Relative, so 0.2 is added to the scale at the start: 1.5 goes to 1.7. An even number of yoyo
    // loops ends where it began, here after 12 frames.
    return {.id = "Pop",
            .kind = TweenClipKind::Scale,
            .to = Vec3(0.2f),
            .relative = true,
            .duration = 0.1f,
            .ease = Ease::OutQuad,
            .loops = 2,
            .loopType = LoopType::Yoyo};
  }
  // A panel that shakes: a small turn one way and back, twice.
  static TweenClip Shake() {
    // Four loops of 3 frames: the turn peaks at 8 degrees on frames 3 and 9 and is back at rest on
    // frame 12.
    return {.id = "Shake",
            .kind = TweenClipKind::LocalRotate,
            .to = {0.0f, 0.0f, 8.0f},
            .relative = true,
            .duration = 0.05f,
            .ease = Ease::InOutSine,
            .loops = 4,
            .loopType = LoopType::Yoyo};
  }
};

TEST_F(TweenAnimationTest, PopScalesUpAndBackToWhereItWas) {
  GameObject* label = Make("label");
  label->transform().SetLocalScale(Vec3(1.5f));
  auto* anim = label->AddComponent<TweenAnimation>(std::vector<TweenClip>{Pop()});
  anim->Restart("Pop");
  float highest = 0.0f;
  for (int i = 0; i < 12; ++i) {
    driver.Step();
    highest = std::max(highest, label->transform().localScale().x);
  }
  EXPECT_NEAR(highest, 1.7f, 1e-3f);
  // The return is compared exactly, so the last frame must restore the start value itself and not
  // a rounded one. The clip stops counting as playing on that same twelfth frame.
  EXPECT_EQ(label->transform().localScale(), Vec3(1.5f));
  EXPECT_FALSE(anim->IsPlaying("Pop"));
}

TEST_F(TweenAnimationTest, RestartingReplaysFromTheStartEvenMidway) {
  GameObject* label = Make("label");
  auto* anim = label->AddComponent<TweenAnimation>(std::vector<TweenClip>{Pop()});
  std::vector<std::string> completed;
  anim->completed.Add([&](const std::string& id) { completed.push_back(id); });
  for (int pops = 0; pops < 5; ++pops) {
    anim->Restart("Pop");
    // After 4 of 6 frames the scale is about 1.18. Were Restart to take that as the new start,
    // each round would add to the last; it must go back to 1.0 first.
    driver.Step(4);  // cut short while it is large
    EXPECT_GT(label->transform().localScale().x, 1.1f);
  }
  anim->Restart("Pop");
  driver.Step();
  // One frame in is a sixth of the way: OutQuad gives about 0.306, so the scale is about 1.061.
  EXPECT_NEAR(label->transform().localScale().x, 1.0f + 0.2f * Evaluate(Ease::OutQuad, 1.0f / 6.0f), 1e-4f);
  driver.StepSeconds(0.2f);
  EXPECT_EQ(label->transform().localScale(), Vec3(1.0f));  // the cut pops left no drift
  // Only the play that ran to its end reports completion; the five cut ones do not.
  EXPECT_EQ(completed, std::vector<std::string>{"Pop"});
}

TEST_F(TweenAnimationTest, PlayLeavesAPlayingClipAlone) {
  GameObject* label = Make("label");
  auto* anim = label->AddComponent<TweenAnimation>(std::vector<TweenClip>{Pop()});
  int done = 0;
  anim->completed.Add([&](const std::string&) { ++done; });
  anim->Play("Pop");
  // Frame 6 is the peak, 1.2; one frame into the way down the scale is about 1.194.
  driver.Step(6);
  const float midway = label->transform().localScale().x;
  anim->Play("Pop");
  driver.Step();
  EXPECT_LT(label->transform().localScale().x, midway);  // kept going down
  driver.StepSeconds(0.2f);
  EXPECT_EQ(done, 1);
  anim->Play("Pop");
  EXPECT_TRUE(anim->IsPlaying("Pop"));
}

TEST_F(TweenAnimationTest, ShakeTurnsALittleAndSettlesBack) {
  GameObject* panel = Make("panel");
  auto* anim = panel->AddComponent<TweenAnimation>(std::vector<TweenClip>{Shake()});
  anim->Restart("Shake");
  float widest = 0.0f;
  for (int i = 0; i < 15; ++i) {
    driver.Step();
    // Euler angles can read back as 352 for -8, so the angle is taken as the shortest turn from 0.
    widest = std::max(widest, std::abs(DeltaAngle(0.0f, panel->transform().localEulerAngles().z)));
  }
  EXPECT_NEAR(widest, 8.0f, 0.5f);
  EXPECT_LT(Angle(panel->transform().localRotation(), Identity()), 1e-3f);
}

TEST_F(TweenAnimationTest, DoorClipsOfOtherIdsStopEachOther) {
  GameObject* bus = Make("bus");
  GameObject* door = Make("door", &bus->transform());
  const Vec3 closed{0.0f, 0.0f, 0.0f}, open{0.0f, 0.0f, 1.5f};
  // Both clips write the door's local position, so starting one must stop the other. Each takes
  // the door's present position as its start, so Off closes it from wherever Move had brought it,
  // without a jump.
  auto* anim = bus->AddComponent<TweenAnimation>(std::vector<TweenClip>{
      {.id = "Move",
       .kind = TweenClipKind::LocalMove,
       .target = &door->transform(),
       .to = open,
       .start = ClipStart::Current,
       .duration = 0.5f},
      {.id = "Off",
       .kind = TweenClipKind::LocalMove,
       .target = &door->transform(),
       .to = closed,
       .start = ClipStart::Current,
       .duration = 0.5f},
  });
  anim->Restart("Move");
  driver.StepSeconds(0.25f);
  const float halfOpen = door->transform().localPosition().z;
  EXPECT_GT(halfOpen, 0.5f);
  anim->Restart("Off");  // the bus leaves before the door is fully open
  EXPECT_FALSE(anim->IsPlaying("Move"));
  driver.Step();
  EXPECT_LT(door->transform().localPosition().z, halfOpen);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(door->transform().localPosition(), closed);
}

TEST_F(TweenAnimationTest, AuthoredStartValuesAreUsedOnEveryPlay) {
  GameObject* arrow = Make("arrow");
  auto* anim = arrow->AddComponent<TweenAnimation>(std::vector<TweenClip>{{.id = "Move",
                                                                           .kind = TweenClipKind::LocalJump,
                                                                           .to = {0.0f, 0.0f, 4.0f},
                                                                           .start = ClipStart::Authored,
                                                                           .from = {0.0f, 0.0f, -4.0f},
                                                                           .duration = 0.2f,
                                                                           .ease = Ease::Linear,
                                                                           .jumpHeight = 2.0f}});
  // This position must be ignored: each play starts from z = -4, and the first of 12 frames covers
  // 8/12 of a unit. The second play begins with the arrow at 4 and must give the same numbers.
  arrow->transform().SetLocalPosition({9.0f, 9.0f, 9.0f});
  for (int play = 0; play < 2; ++play) {
    anim->Restart("Move");
    driver.Step();
    EXPECT_NEAR(arrow->transform().localPosition().z, -4.0f + 8.0f / 12.0f, 1e-4f);
    driver.StepSeconds(0.2f);
    EXPECT_EQ(arrow->transform().localPosition(), Vec3(0.0f, 0.0f, 4.0f));
  }
}

TEST_F(TweenAnimationTest, ClipsSharingAnIdPlayTogether) {
  GameObject* coin = Make("coin");
  TweenClip spin = Shake();
  spin.id = "Pop";
  auto* anim = coin->AddComponent<TweenAnimation>(std::vector<TweenClip>{Pop(), spin});
  // Clips with the same id run side by side as one tween each, here on scale and rotation, instead
  // of stopping each other.
  anim->Restart("Pop");
  driver.Step(2);
  EXPECT_GT(coin->transform().localScale().x, 1.0f);
  EXPECT_GT(Angle(coin->transform().localRotation(), Identity()), 0.5f);
  EXPECT_EQ(Tweens::ActiveCount(), 2);
}

TEST_F(TweenAnimationTest, AnUnknownIdLogsOneLineAndDoesNothing) {
  GameObject* label = Make("label");
  auto* anim = label->AddComponent<TweenAnimation>(std::vector<TweenClip>{Pop()});
  anim->Restart("Shake");
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasFragment("no clip with id 'Shake'"));
  anim->Play("Jump");
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  anim->Stop("Nothing");  // stopping what is not there is fine
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(TweenAnimationTest, PlayOnStartClipsBeginOnTheFirstFrame) {
  GameObject* sign = Make("sign");
  TweenClip grow = {
      .id = "Grow", .kind = TweenClipKind::Scale, .to = Vec3(2.0f), .duration = 0.1f, .playOnStart = true};
  // Adding the component starts nothing. The clip begins on the first frame and that frame already
  // counts, so it ends on the sixth.
  auto* anim = sign->AddComponent<TweenAnimation>(std::vector<TweenClip>{grow});
  EXPECT_FALSE(anim->IsPlaying("Grow"));
  driver.StepSeconds(0.1f);
  EXPECT_EQ(sign->transform().localScale(), Vec3(2.0f));
}

TEST_F(TweenAnimationTest, DestroyingTheObjectEndsItsClipsQuietly) {
  GameObject* label = Make("label");
  auto* anim = label->AddComponent<TweenAnimation>(std::vector<TweenClip>{Pop()});
  int done = 0;
  anim->completed.Add([&](const std::string&) { ++done; });
  anim->Restart("Pop");
  driver.Step(2);
  // Both label and anim go at the end of the next frame, so the checks after it read only the
  // local counter and the tween count.
  Destroy(label);
  driver.Step(30);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenAnimationTest, BadClipValuesAreLoggedAndMadeSafe) {
  GameObject* label = Make("label");
  auto* anim = label->AddComponent<TweenAnimation>();
  // Two bad values, two log lines: the duration becomes 0 and the loops 1. A clip refuses the
  // endless -1 that a tween's SetLoops accepts. With zero duration it finishes on the first frame.
  anim->AddClip({.id = "Pop", .duration = -2.0f, .loops = -1});
  EXPECT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(anim->clips()[0].duration, 0.0f);
  EXPECT_EQ(anim->clips()[0].loops, 1);
  anim->Restart("Pop");
  driver.Step();
  EXPECT_EQ(label->transform().localScale(), Vec3(1.0f));
  EXPECT_FALSE(anim->IsPlaying("Pop"));
}

}  // namespace
