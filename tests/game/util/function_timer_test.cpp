// Function timers: the strict below-zero rule, stopping by name, the progress image and scene loads.
#include "game/util/function_timer.hpp"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/ui/image.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using Dovrane::Timers::FunctionTimer;

// Stands in for the UI image: a component with a fill amount.
struct ProgressImage : engine::Component {
  // Starts away from 0 and 1, so the drop to 0 on Create and the final full value are both visible
  // changes.
  float fillAmount = 0.7f;
};

class FunctionTimerTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override { driver.SetFrameTime(0.25f); }  // exact in binary: countdowns land on 0
  // Steps until fired() or maxFrames; returns the frame it fired in, or -1.
  template <class Pred>
  int FrameWhen(Pred fired, int maxFrames = 20) {
    // Counts from 1 because the step comes before the check: something that fires during the first
    // step returns 1.
    for (int frame = 1; frame <= maxFrames; ++frame) {
      driver.Step();
      if (fired()) return frame;
    }
    return -1;
  }
};

TEST_F(FunctionTimerTest, FiresOnTheFirstFrameTheRemainingTimeIsStrictlyBelowZero) {
  struct Case {
    float delay;
    int frame;
  };
  // Each frame takes off 0.25. A delay of 0.4 goes 0.15, -0.1 and fires in frame 2; 0.5 goes 0.25,
  // 0, -0.25 and fires in frame 3, since exactly 0 is not enough.
  for (const Case& c : {Case{0.0f, 1}, Case{-1.0f, 1}, Case{0.4f, 2}, Case{0.5f, 3}, Case{0.75f, 4}}) {
    int runs = 0;
    // The action refers to a local of this loop pass, so the timer has to end before the pass
    // does.
    FunctionTimer::Create([&] { ++runs; }, c.delay);
    EXPECT_EQ(FrameWhen([&] { return runs > 0; }), c.frame) << "delay " << c.delay;
    driver.Step(3);
    EXPECT_EQ(runs, 1);
  }
}

TEST_F(FunctionTimerTest, AFinishedTimerLeavesTheListAndItsHostObjectGoes) {
  // Holding the shared pointer keeps the timer readable after it has left the active list.
  auto timer = FunctionTimer::Create([] {}, 0.1f);
  ASSERT_EQ(FunctionTimer::ActiveTimers().size(), 1u);
  // This raw pointer is good only until the step below destroys the host; later checks go through
  // timer->obj.
  engine::GameObject* host = timer->obj.Get();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->name(), "TimerObject");
  EXPECT_EQ(host->transform().parent(), &FunctionTimer::InitObject()->transform());

  driver.Step();
  EXPECT_TRUE(timer->isDestroySelf);
  EXPECT_TRUE(FunctionTimer::ActiveTimers().empty());
  EXPECT_FALSE(timer->obj) << "destroyed at the end of the frame";
  EXPECT_NE(FunctionTimer::InitObject(), nullptr) << "the root stays for the next timer";
}

TEST_F(FunctionTimerTest, APausedGameHoldsTimers) {
  int runs = 0;
  // At time scale 0 nothing is subtracted, so the remaining time stays at 0 and never drops below
  // it. The first unpaused frame then fires the action.
  FunctionTimer::Create([&] { ++runs; }, 0.0f);
  engine::Time::SetTimeScale(0.0f);
  driver.Step(10);
  EXPECT_EQ(runs, 0);
  engine::Time::SetTimeScale(1.0f);
  driver.Step();
  EXPECT_EQ(runs, 1);
}

TEST_F(FunctionTimerTest, StopeTimerStopsEveryTimerOfThatNameOnly) {
  int unnamed = 0, a = 0, b = 0;
  FunctionTimer::Create([&] { ++a; }, 0.1f, "a");
  // Two neighbours with the same name catch a removal loop that skips the entry after an erased
  // one.
  FunctionTimer::Create([&] { ++a; }, 0.1f, "a");  // adjacent to the first
  FunctionTimer::Create([&] { ++unnamed; }, 0.1f);
  FunctionTimer::Create([&] { ++b; }, 0.1f, "b");
  FunctionTimer::Create([&] { ++a; }, 0.1f, "a");
  FunctionTimer::Create([&] { ++unnamed; }, 0.1f);

  FunctionTimer::StopeTimer("a");
  // Six timers minus the three named "a" leaves two unnamed and "b".
  ASSERT_EQ(FunctionTimer::ActiveTimers().size(), 3u);
  // An empty name matches only timers created without one, so "b" survives.
  FunctionTimer::StopeTimer(std::nullopt);
  ASSERT_EQ(FunctionTimer::ActiveTimers().size(), 1u);
  EXPECT_EQ(FunctionTimer::ActiveTimers()[0]->timerName, "b");

  driver.Step(2);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(unnamed, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(FunctionTimerTest, TheImageFillsOverTheDelayAndReadsFullAfterTheAction) {
  auto* image = Make("Ring")->AddComponent<ProgressImage>();
  // -1 means the action has not run yet; a real fill cannot be mistaken for it.
  float fillWhenRun = -1.0f;
  auto timer = FunctionTimer::Create([&] { fillWhenRun = image->fillAmount; }, image, 1.0f);
  EXPECT_EQ(image->fillAmount, 0.0f);
  EXPECT_EQ(timer->totalTime, 1.0f);
  EXPECT_EQ(timer->obj->transform().parent(), nullptr) << "the image form's host stays at the scene root";

  // The fill is the elapsed share of the delay: 0.75 s left of 1 s reads 0.25.
  driver.Step();
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
  driver.Step(3);  // remaining time exactly 0: not yet
  EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
  EXPECT_EQ(fillWhenRun, -1.0f);
  // The remaining time is now -0.25, for which the plain share would be 1.25; the action must
  // still read 1.
  driver.Step();
  EXPECT_FLOAT_EQ(fillWhenRun, 1.0f) << "the action runs before the fill is set to full";
  EXPECT_EQ(image->fillAmount, 1.0f);
}

TEST_F(FunctionTimerTest, TheUiImageFillsThroughItsAccessors) {
  auto* ring = Make("Ring")->AddComponent<engine::Image>(engine::ImageDesc{.sprite = "circle"});
  FunctionTimer::Create([] {}, ring, 1.0f);
  EXPECT_EQ(ring->fillAmount(), 0.0f);
  driver.Step(2);
  EXPECT_FLOAT_EQ(ring->fillAmount(), 0.5f);
  driver.Step(3);
  EXPECT_EQ(ring->fillAmount(), 1.0f);
}

TEST_F(FunctionTimerTest, AStoppedImageTimerKeepsItsFill) {
  auto* image = Make("Bar")->AddComponent<ProgressImage>();
  FunctionTimer::Create([] {}, image, 2.0f, "bar");
  // 0.5 s of 2 s gives 0.25. The ten steps after the stop would otherwise carry the timer past its
  // end.
  driver.Step(2);
  FunctionTimer::StopeTimer("bar");
  driver.Step(10);
  EXPECT_FLOAT_EQ(image->fillAmount, 0.25f);
}

TEST_F(FunctionTimerTest, AnImageDestroyedMidwayIsLeftAlone) {
  auto* image = Make("Bar")->AddComponent<ProgressImage>();
  int runs = 0;
  FunctionTimer::Create([&] { ++runs; }, image, 0.5f);
  // The image goes at the end of the first frame, but a 0.5 s delay fires in the third, so the
  // timer has to run on without it.
  engine::Destroy(&image->gameObject());
  driver.Step(4);
  EXPECT_EQ(runs, 1);
}

TEST_F(FunctionTimerTest, AnActionThatCreatesATimerGetsAnIndependentOne) {
  int second = 0;
  std::shared_ptr<FunctionTimer> inner;
  // The action adds to the timer list while the outer timer is still being handled; only the outer
  // one may be removed afterwards.
  auto outer = FunctionTimer::Create([&] { inner = FunctionTimer::Create([&] { ++second; }, 0.25f); }, 0.0f);
  driver.Step();
  ASSERT_TRUE(inner);
  ASSERT_EQ(FunctionTimer::ActiveTimers().size(), 1u);
  EXPECT_EQ(FunctionTimer::ActiveTimers()[0], inner);
  EXPECT_NE(inner->obj.Get(), nullptr);
  // 0.25 s falls to 0 in the first step and below it in the second.
  driver.Step(2);
  EXPECT_EQ(second, 1);
}

TEST_F(FunctionTimerTest, AnActionThatThrowsStillEndsItsTimer) {
  int runs = 0;
  FunctionTimer::Create(
      [&] {
        ++runs;
        throw std::runtime_error("boom");
      },
      0.0f);
  // Three steps, because a timer left in the list after the throw would run its action again.
  driver.Step(3);
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(FunctionTimer::ActiveTimers().empty());
  EXPECT_TRUE(log.HasFragment("boom"));
}

TEST_F(FunctionTimerTest, ASceneLoadDropsPendingTimersAndTheNextCreateStartsOver) {
  engine.scenes().Register("First", [] {});
  engine.scenes().Register("Second", [] {});
  engine.scenes().LoadSceneNow("First");
  int old = 0;
  FunctionTimer::Create([&] { ++old; }, 1.0f);

  engine.scenes().LoadScene("Second");
  // Eight steps are 2 s, well past the 1 s delay, so an old timer that survived the load would
  // have fired.
  driver.Step(8);
  EXPECT_EQ(old, 0);
  EXPECT_EQ(FunctionTimer::InitObject(), nullptr);

  int fresh = 0;
  FunctionTimer::Create([&] { ++fresh; }, 0.0f);
  EXPECT_EQ(FunctionTimer::ActiveTimers().size(), 1u) << "the old scene's timer is gone from the new list";
  EXPECT_NE(FunctionTimer::InitObject(), nullptr);
  driver.Step();
  EXPECT_EQ(fresh, 1);
}

TEST_F(FunctionTimerTest, AMissingActionIsReportedAndRunsOutQuietly) {
  // The timer still counts down and leaves the list; the single error shows that the report is not
  // repeated.
  FunctionTimer::Create(nullptr, 0.0f);
  driver.Step(2);
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(FunctionTimer::ActiveTimers().empty());
}

}  // namespace
