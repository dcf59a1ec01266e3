// Tweens of transforms and values, played by the engine's frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/tween/tween_system.hpp"
#include "engine/tween/tweens.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

// Expected values are worked out in frames, so they hold only while the driver steps 1/60 s at a
// time.
class TweenTest : public holdline::testing::EngineTest {
 protected:
  // 60 frames a second: a 0.5 s tween ends on frame 30.
  static constexpr int kFramesPerSecond = 60;
};

// What one tween drives and how to read it back.
struct KindCase {
  const char* name;
  Vec3 to;
  // Takes the transform, the end value and the duration in seconds.
  std::function<Tween(Transform&, const Vec3&, float)> start;
  std::function<Vec3(const Transform&)> read;
};

// Ends such as 0.1 and -3.3 have no exact float, so start plus the full difference can miss them
// by a rounding step. Tests that compare exactly therefore require the end value itself to be
// written on the last frame, and the arc of a jump to add nothing on landing.
std::vector<KindCase> Kinds() {
  return {
      {"Move",
       {0.1f, 0.7f, -3.3f},
       [](Transform& t, const Vec3& to, float d) { return Tweens::Move(t, to, d); },
       [](const Transform& t) { return t.position(); }},
      {"LocalMove",
       {2.9f, -0.3f, 0.7f},
       [](Transform& t, const Vec3& to, float d) { return Tweens::LocalMove(t, to, d); },
       [](const Transform& t) { return t.localPosition(); }},
      {"Jump",
       {4.1f, 0.3f, 1.7f},
       [](Transform& t, const Vec3& to, float d) { return Tweens::Jump(t, to, 3.0f, 2, d); },
       [](const Transform& t) { return t.position(); }},
      {"LocalJump",
       {-1.1f, 0.2f, 0.6f},
       [](Transform& t, const Vec3& to, float d) { return Tweens::LocalJump(t, to, 1.0f, 1, d); },
       [](const Transform& t) { return t.localPosition(); }},
      {"Scale",
       {1.3f, 0.7f, 2.1f},
       [](Transform& t, const Vec3& to, float d) { return Tweens::Scale(t, to, d); },
       [](const Transform& t) { return t.localScale(); }},
  };
}

TEST_F(TweenTest, EndsOnExactlyTheEndValueAtItsDurationAndCallsBackOnce) {
  for (Ease ease : {Ease::Linear, Ease::OutBack, Ease::OutBounce, Ease::InOutSine}) {
    for (const KindCase& k : Kinds()) {
      SCOPED_TRACE(std::string(k.name) + " " + std::string(EaseName(ease)));
      Transform& t = Make()->transform();
      t.SetLocalPosition({1.0f, 2.0f, 3.0f});
      int calls = 0;
      Tween tween = k.start(t, k.to, 0.5f).SetEase(ease).OnComplete([&] { ++calls; });
      // Stops at 29 of 30 frames, so that the last frame is checked by itself and finishing one
      // early or late both fail.
      driver.Step(kFramesPerSecond / 2 - 1);
      EXPECT_TRUE(tween.IsActive());
      EXPECT_EQ(calls, 0);
      driver.Step();
      EXPECT_EQ(k.read(t), k.to);
      EXPECT_EQ(calls, 1);
      EXPECT_FALSE(tween.IsActive());
      driver.Step(10);
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(k.read(t), k.to);
    }
  }
}

TEST_F(TweenTest, RotationsEndOnTheirAngles) {
  Transform& t = Make()->transform();
  Transform& child = Make("child", &t)->transform();
  t.SetLocalEulerAngles({0.0f, 30.0f, 0.0f});
  int calls = 0;
  Tweens::LocalRotate(t, {10.0f, 200.0f, 5.0f}, 0.5f).OnComplete([&] { ++calls; });
  // The child's angles are in the world while its parent is still turning, so the local rotation
  // it needs changes from frame to frame. OutBack overshoots on the way, yet must settle on the
  // target after 15 frames.
  Tweens::Rotate(child, {0.0f, 90.0f, 45.0f}, 0.25f).SetEase(Ease::OutBack).OnComplete([&] { ++calls; });
  driver.StepSeconds(0.25f);
  EXPECT_EQ(calls, 1);
  EXPECT_LT(Angle(child.rotation(), Euler(0.0f, 90.0f, 45.0f)),
            0.05f);  // in the world, under a turning parent
  driver.StepSeconds(0.25f);
  EXPECT_EQ(calls, 2);
  const Vec3 local = t.localEulerAngles();
  EXPECT_NEAR(local.x, 10.0f, 1e-3f);
  EXPECT_NEAR(local.y, 200.0f, 1e-3f);
  EXPECT_NEAR(local.z, 5.0f, 1e-3f);
}

TEST_F(TweenTest, RotationTurnsTheShortWayThroughZero) {
  Transform& t = Make()->transform();
  t.SetLocalEulerAngles({0.0f, 350.0f, 0.0f});
  Tweens::LocalRotate(t, {0.0f, 10.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
  for (int frame = 1; frame <= kFramesPerSecond; ++frame) {
    driver.Step();
    const float y = t.localEulerAngles().y;
    // From 350 to 10 the short way is 20 degrees through 0, so the angle may only be above 350 or
    // below 10, with a little slack. The long way would pass through 180.
    EXPECT_TRUE(y >= 349.99f || y <= 10.01f) << "frame " << frame << " y " << y;
    if (frame == kFramesPerSecond / 4) {
      EXPECT_NEAR(DeltaAngle(y, 355.0f), 0.0f, 0.01f);
    }
    if (frame == kFramesPerSecond / 2) {
      // Halfway may read as just under 360 or just over 0, which DeltaAngle treats as neighbours.
      EXPECT_NEAR(DeltaAngle(y, 0.0f), 0.0f, 0.01f);
    }
  }
  EXPECT_NEAR(t.localEulerAngles().y, 10.0f, 1e-3f);
}

TEST_F(TweenTest, RelativeRotationAddsTheAngles) {
  Transform& t = Make()->transform();
  t.SetLocalEulerAngles({0.0f, 100.0f, 0.0f});
  // Adds -30 to 100, giving 70; without SetRelative the end would be -30, which is 330.
  Tweens::LocalRotate(t, {0.0f, -30.0f, 0.0f}, 0.2f).SetRelative();
  driver.StepSeconds(0.2f);
  EXPECT_NEAR(t.localEulerAngles().y, 70.0f, 1e-3f);
}

TEST_F(TweenTest, JumpRisesToItsHeightMidwayAndLands) {
  struct Case {
    int jumps;
    float height;
  };
  for (const Case c : {Case{1, 3.0f}, Case{1, 4.0f}, Case{3, 1.0f}}) {
    SCOPED_TRACE(c.jumps);
    Transform& t = Make()->transform();
    t.SetPosition({0.0f, 1.0f, 0.0f});
    // Lasts 72 frames. Three jumps take 24 frames each and peak on frames 12, 36 and 60, and a
    // single one peaks on frame 36, so the highest point falls on a frame and can be compared
    // closely.
    Tweens::Jump(t, {6.0f, 1.0f, -6.0f}, c.height, c.jumps, 1.2f).SetEase(Ease::Linear);
    float highest = -1.0f;
    int peaks = 0;
    float previous = 1.0f, rise = 0.0f;
    for (int frame = 0; frame < 72; ++frame) {
      driver.Step();
      const float y = t.position().y;
      highest = std::max(highest, y);
      if (rise > 0.0f && y < previous) ++peaks;  // turned from rising to falling
      rise = y - previous;
      previous = y;
    }
    EXPECT_NEAR(highest, 1.0f + c.height, 0.01f);
    EXPECT_LE(highest, 1.0f + c.height + 1e-4f);
    EXPECT_EQ(peaks, c.jumps);
    EXPECT_EQ(t.position(), Vec3(6.0f, 1.0f, -6.0f));
  }
}

TEST_F(TweenTest, OneJumpPeaksAtHalfTime) {
  Transform& t = Make()->transform();
  Tweens::Jump(t, {4.0f, 0.0f, 0.0f}, 3.0f, 1, 1.0f).SetEase(Ease::Linear);
  driver.Step(kFramesPerSecond / 2);
  EXPECT_NEAR(t.position().y, 3.0f, 1e-4f);
  EXPECT_NEAR(t.position().x, 2.0f, 1e-4f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensUnlessTheyIgnoreIt) {
  Transform& frozen = Make()->transform();
  Transform& real = Make()->transform();
  int done = 0;
  Tweens::Move(frozen, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Tweens::Move(real, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear).SetIgnoreTimeScale();
  driver.StepSeconds(0.5f);
  const Vec3 paused = frozen.position();
  EXPECT_NEAR(paused.x, 5.0f, 1e-3f);
  Time::SetTimeScale(0.0f);
  // Frames keep running in real time here while scaled time stands still. The tween that ignores
  // the scale finishes in the first half second; the other keeps its remaining half second for
  // later.
  driver.StepSeconds(3.0f);
  EXPECT_EQ(frozen.position(), paused);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(real.position(), Vec3(10.0f, 0.0f, 0.0f));
  Time::SetTimeScale(1.0f);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(frozen.position(), Vec3(10.0f, 0.0f, 0.0f));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenWithoutACallback) {
  GameObject* go = Make("coin");
  int calls = 0, updates = 0;
  Tween t = Tweens::Jump(go->transform(), {0.0f, 0.0f, 5.0f}, 4.0f, 1, 0.5f)
                .OnComplete([&] { ++calls; })
                .OnUpdate([&] { ++updates; });
  driver.Step(5);
  EXPECT_EQ(updates, 5);
  Destroy(go);
  EXPECT_TRUE(t.IsActive());  // the object lives until the end of the frame
  // This frame still updates the tween, for the sixth time, before the object goes and takes the
  // tween with it.
  driver.Step();
  EXPECT_FALSE(t.IsActive());
  driver.StepSeconds(1.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(updates, 6);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
  t.SetEase(Ease::InQuad).OnComplete([&] { ++calls; }).Complete();  // a stale handle does nothing
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ALinkedObjectEndsAValueTweenWithIt) {
  GameObject* label = Make("label");
  float value = 0.0f;
  int writes = 0, calls = 0;
  // A value tween has no object of its own, so SetLink gives it one whose end stops it. Without
  // the link, the setter would go on being called for the full second.
  Tweens::To([&] { return value; }, [&](float v) { value = v, ++writes; }, 100.0f, 1.0f)
      .SetLink(*label)
      .OnComplete([&] { ++calls; });
  driver.Step(3);
  Destroy(label);
  driver.Step(100);
  EXPECT_EQ(writes, 4);  // the frame of the destruction still wrote
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, ValueTweenReadsItsStartAndSnapsWhenAsked) {
  float value = 2.0f;
  std::vector<float> seen;
  // Runs from 2 to 12 in 30 frames: the first value is 2.33 and rounds to 2, the fifteenth is 7,
  // and the last is 12. Each write is rounded, not only the last.
  Tweens::To([&] { return value; }, [&](float v) { value = v, seen.push_back(v); }, 12.0f, 0.5f)
      .SetEase(Ease::Linear)
      .SetSnapping();
  driver.StepSeconds(0.5f);
  ASSERT_EQ(seen.size(), 30u);
  for (float v : seen) EXPECT_EQ(v, std::round(v));
  EXPECT_EQ(seen.front(), 2.0f);
  EXPECT_EQ(seen[14], 7.0f);
  EXPECT_EQ(value, 12.0f);
}

TEST_F(TweenTest, SnappingKeepsPositionsWhole) {
  Transform& t = Make()->transform();
  Tweens::Move(t, {7.0f, -3.0f, 2.0f}, 0.5f).SetSnapping();
  for (int i = 0; i < 30; ++i) {
    driver.Step();
    const Vec3 p = t.position();
    EXPECT_EQ(p, Vec3(std::round(p.x), std::round(p.y), std::round(p.z)));
  }
  EXPECT_EQ(t.position(), Vec3(7.0f, -3.0f, 2.0f));
}

TEST_F(TweenTest, ADelayHoldsTheTweenAndItsStartIsReadWhenItStarts) {
  Transform& t = Make()->transform();
  Tweens::Move(t, {10.0f, 0.0f, 0.0f}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  driver.StepSeconds(0.25f);
  EXPECT_EQ(t.position(), Vec3(0.0f));
  t.SetPosition({4.0f, 0.0f, 0.0f});  // moved during the delay
  driver.StepSeconds(0.25f);
  EXPECT_NEAR(t.position().x, 4.0f, 1e-4f);
  driver.StepSeconds(0.25f);
  // Halfway from 4 to 10. Had the start been read when the tween was created, this would be 5.
  EXPECT_NEAR(t.position().x, 7.0f, 1e-3f);
  driver.StepSeconds(0.25f);
  EXPECT_EQ(t.position(), Vec3(10.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, FromAndRelativeChooseTheStartAndTheEnd) {
  Transform& a = Make()->transform();
  Transform& b = Make()->transform();
  b.SetLocalScale(Vec3(2.0f));
  // From replaces the current position as the start, so the first frame covers 2/30 from -1.
  // SetRelative instead keeps the current scale as the start and adds to it: 2 + 0.5.
  Tweens::Move(a, {1.0f, 0.0f, 0.0f}, 0.5f).From({-1.0f, 0.0f, 0.0f}).SetEase(Ease::Linear);
  Tweens::Scale(b, 0.5f, 0.5f).SetRelative();
  driver.Step();
  EXPECT_NEAR(a.position().x, -1.0f + 2.0f / 30.0f, 1e-4f);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(b.localScale(), Vec3(2.5f));
}

TEST_F(TweenTest, LoopsPlayTheirCyclesAndYoyoComesBack) {
  struct Case {
    int loops;
    LoopType type;
    float end;
  };
  // An even count of yoyo cycles ends at the start value 1 and an odd one at 2; with Restart each
  // cycle runs from 1 to 2, so it ends at 2.
  for (const Case c :
       {Case{2, LoopType::Yoyo, 1.0f}, Case{3, LoopType::Yoyo, 2.0f}, Case{3, LoopType::Restart, 2.0f}}) {
    Transform& t = Make()->transform();
    t.SetLocalScale(Vec3(1.0f));
    int calls = 0;
    Tweens::Scale(t, 2.0f, 0.25f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++calls;
    });
    // Stops three frames short of the whole, so the callback is seen to wait for the last cycle
    // and not fire after each one.
    driver.StepSeconds(0.25f * c.loops - 0.05f);
    EXPECT_EQ(calls, 0);
    driver.StepSeconds(0.05f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(t.localScale(), Vec3(c.end));
  }
}

TEST_F(TweenTest, AYoyoCyclePlaysTheSameCurveBackwards) {
  Transform& t = Make()->transform();
  Tweens::LocalMove(t, {0.0f, 1.0f, 0.0f}, 0.5f).SetEase(Ease::OutQuad).SetLoops(2, LoopType::Yoyo);
  driver.Step(6);  // 0.1 s into the way up
  const float up = t.localPosition().y;
  driver.Step(48);  // 0.1 s before the end of the way down
  // Six frames in, OutQuad at 0.2 gives 0.36. Frame 54 is 0.8 into the way down: played backwards
  // that is 0.2 again, whereas easing the descent afresh would give 0.04.
  EXPECT_NEAR(t.localPosition().y, up, 1e-4f);
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  Transform& t = Make()->transform();
  int calls = 0;
  Tween spin = Tweens::LocalRotate(t, {0.0f, 90.0f, 0.0f}, 0.1f).SetLoops(-1).OnComplete([&] { ++calls; });
  // Fifty cycles pass without a completion, and Kill ends the tween without reporting one either.
  driver.StepSeconds(5.0f);
  EXPECT_TRUE(spin.IsActive());
  spin.Kill();
  EXPECT_FALSE(spin.IsActive());
  EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, KillStopsOneObjectsTweensAndCompleteFinishesThem) {
  GameObject* a = Make("a");
  GameObject* b = Make("b");
  int calls = 0;
  Tweens::Move(a->transform(), {1.0f, 0.0f, 0.0f}, 1.0f).OnComplete([&] { ++calls; });
  Tweens::Scale(a->transform(), 3.0f, 1.0f).OnComplete([&] { ++calls; });
  Tween other = Tweens::Move(b->transform(), {1.0f, 0.0f, 0.0f}, 1.0f);
  driver.Step(3);
  EXPECT_TRUE(Tweens::IsTweening(*a));
  const Vec3 stopped = a->transform().position();
  // Killing by object takes in its move and its scale alike and returns how many tweens were
  // stopped. Without the second argument they stop where they are, with no callback.
  EXPECT_EQ(Tweens::Kill(*a), 2);
  EXPECT_FALSE(Tweens::IsTweening(*a));
  EXPECT_TRUE(other.IsActive());
  driver.Step(100);
  EXPECT_EQ(a->transform().position(), stopped);
  EXPECT_EQ(calls, 0);

  Tweens::Scale(b->transform(), 3.0f, 1.0f).OnComplete([&] { ++calls; });
  // The move on b ended during the 100 frames, so only the scale is left to count. Passing true
  // jumps to the end value and calls back at once, with no step between.
  EXPECT_EQ(Tweens::Kill(b->transform(), true), 1);
  EXPECT_EQ(b->transform().localScale(), Vec3(3.0f));
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CompleteBeforeTheFirstFrameAppliesTheEndAndCallsBackOnce) {
  Transform& t = Make()->transform();
  int calls = 0;
  Tween tween = Tweens::LocalMove(t, {3.0f, 0.0f, 0.0f}, 1.0f).SetDelay(2.0f).OnComplete([&] { ++calls; });
  // Completing skips both the 2 s delay and the 1 s move. The tween is then gone, so the second
  // call does nothing, and the 200 frames outlast the 180 it would have taken.
  tween.Complete();
  tween.Complete();
  EXPECT_EQ(t.localPosition(), Vec3(3.0f, 0.0f, 0.0f));
  EXPECT_EQ(calls, 1);
  driver.Step(200);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, ACallbackMayChainTheNextTweenWhichStartsNextFrame) {
  Transform& t = Make()->transform();
  std::vector<std::string> order;
  Tween first = Tweens::LocalMove(t, {1.0f, 0.0f, 0.0f}, 0.1f).OnComplete([&] {
    order.push_back("first done");
    Tweens::LocalMove(t, {0.0f, 0.0f, 0.0f}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
      order.push_back("second done");
    });
  });
  // A free slot after the first one: the chained tween lands where the pass has yet to look.
  Tween filler = Tweens::Scale(t, 1.0f, 1.0f);
  filler.Kill();
  driver.StepSeconds(0.1f);
  EXPECT_EQ(order, std::vector<std::string>{"first done"});
  EXPECT_EQ(t.localPosition(), Vec3(1.0f, 0.0f, 0.0f));  // the new one waits for the next pass
  driver.Step();
  EXPECT_NEAR(t.localPosition().x, 1.0f - 1.0f / 6.0f, 1e-4f);
  driver.StepSeconds(0.1f);
  EXPECT_EQ(order, (std::vector<std::string>{"first done", "second done"}));
  EXPECT_FALSE(first.IsActive());
  EXPECT_FALSE(filler.IsActive());  // its slot went to the chained tween; the old handle stays dead
}

TEST_F(TweenTest, ATweenMayKillItselfOrOthersFromItsCallbacks) {
  Transform& a = Make()->transform();
  Transform& b = Make()->transform();
  Tween other = Tweens::Move(b, {5.0f, 0.0f, 0.0f}, 1.0f);
  // Declared before it is started because the callback captures it by reference and uses it later.
  Tween self;
  int updates = 0;
  self = Tweens::Move(a, {5.0f, 0.0f, 0.0f}, 1.0f).OnUpdate([&] {
    if (++updates == 2) {
      // Both kills happen while the frame's pass over the tweens is running, and the second comes
      // from inside the killed tween's own callback, which must stay alive until it returns.
      other.Kill();
      self.Kill();
    }
  });
  driver.Step(10);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(self.IsActive());
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  Transform& t = Make()->transform();
  int calls = 0;
  // Both end on the same frame, so the second callback runs only if the exception from the first
  // is caught for that tween alone.
  Tweens::Move(t, Vec3(1.0f), 0.1f).OnComplete([] { throw std::runtime_error("boom"); });
  Tweens::Move(t, Vec3(1.0f), 0.1f).OnComplete([&] { ++calls; });
  driver.StepSeconds(0.1f);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(log.HasFragment("completion callback failed: boom"));
}

TEST_F(TweenTest, BadValuesAreLoggedAndMadeSafe) {
  Transform& t = Make("bad")->transform();
  int calls = 0;
  Tweens::Move(t, {2.0f, 0.0f, 0.0f}, -1.0f).OnComplete([&] { ++calls; });
  Tweens::Jump(t, {2.0f, 0.0f, 0.0f}, 1.0f, 0, 0.5f).SetLoops(0);
  // One line each for the negative duration, the zero jumps and the zero loops.
  EXPECT_EQ(log.Lines().size(), 3u);
  EXPECT_TRUE(log.HasFragment("has duration -1"));
  driver.Step();
  EXPECT_EQ(calls, 1);
  driver.StepSeconds(0.5f);
  EXPECT_EQ(t.position(), Vec3(2.0f, 0.0f, 0.0f));
}

TEST_F(TweenTest, AHandleOfAnotherEngineNeverReachesThisOne) {
  Tween stale;
  {
    // While it lives, this engine is the one the static Tweens calls reach; after the block they
    // reach the fixture's again. The next tween may get the same slot number as the stale one had,
    // so a handle must also tell engines apart.
    Engine other;
    HeadlessDriver otherDriver(other);
    stale = Tweens::Move(Make()->transform(), Vec3(1.0f), 1.0f);
    EXPECT_TRUE(stale.IsActive());
  }
  Tween mine = Tweens::Move(Make()->transform(), Vec3(1.0f), 1.0f);
  EXPECT_FALSE(stale.IsActive());
  stale.Kill();
  EXPECT_TRUE(mine.IsActive());
}

TEST_F(TweenTest, SlotsAreReusedSoSteadyPlayDoesNotGrow) {
  Transform& t = Make()->transform();
  for (int round = 0; round < 20; ++round) {
    // Each round ends its 50 tweens after 3 frames and frees their slots, so 1000 tweens in all
    // must fit in the slots of the first round.
    for (int i = 0; i < 50; ++i) Tweens::LocalMove(t, Vec3(static_cast<float>(i)), 0.05f);
    driver.StepSeconds(0.05f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
  }
  EXPECT_LE(Tweens::System().SlotCount(), 50u);
}

}  // namespace

// A looping tween on a switched-off object keeps its time but leaves the transform (and so every
// cache above it) alone; shown again, it is where its time says by the end of that frame, and a
// tween that ends while hidden still lands on its end value.
TEST_F(TweenTest, AHiddenTargetKeepsItsTimeButIsWrittenOnlyWhenItShows) {
  for (const KindCase& k : Kinds()) {
    SCOPED_TRACE(k.name);
    GameObject* panel = Make("panel");
    Transform& t = Make("hint", &panel->transform())->transform();
    // An identical tween that is never hidden, used as the clock the hidden one is compared with.
    Transform& shown = Make("shown")->transform();
    k.start(t, k.to, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    k.start(shown, k.to, 1.0f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    driver.Step(6);
    panel->SetActive(false);
    const Vec3 hidden = k.read(t);
    // A write to the child would change its parent's stamp, so an equal stamp later shows that
    // nothing below the panel was touched.
    const std::uint64_t stamp = panel->transform().subtreeChangeStamp();
    driver.Step(12);
    EXPECT_EQ(k.read(t), hidden);
    EXPECT_EQ(panel->transform().subtreeChangeStamp(), stamp);
    panel->SetActive(true);
    // Frame 19 for both: the 12 hidden frames counted, and one frame after showing is enough to
    // catch up.
    driver.Step();
    EXPECT_EQ(k.read(t), k.read(shown));

    Transform& once = Make("once", &panel->transform())->transform();
    k.start(once, k.to, 0.1f);
    // Hidden from before its first frame, the 6-frame tween still ends and writes its end value
    // while the panel is off.
    panel->SetActive(false);
    driver.Step(12);
    EXPECT_EQ(k.read(once), k.to);
  }
}
