/*
 * Starts coroutine routines on components, steps the engine by frames or seconds, and checks when
 * each routine resumes, what ends it and how many are still registered. A routine runs inside
 * StartRoutine up to its first wait and goes on only while the driver steps. Results come back
 * through references to locals of the test, which must stay valid for as long as the driver steps.
 * A registered count of zero at the end shows that finished, failed and stopped routines are all
 * dropped.
 */
#include <gtest/gtest.h>

#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

class RoutineTest : public holdline::testing::EngineTest {};

struct Host : Component {};

// Never returns by itself, so a routine made from it stays registered until something stops it. It
// writes through the reference on each resume, so the counter must outlive the last step.
Routine CountEverySecond(int& n) {
  for (;;) {
    co_await WaitSeconds{1.0f};
    ++n;
  }
}

TEST_F(RoutineTest, RunsToFirstWaitThenResumesOnGameTime) {
  // Starts at -1 so that the 0 seen below proves the body ran during StartRoutine, before any
  // frame.
  int n = -1;
  auto* h = Make()->AddComponent<Host>();
  // The lambda captures nothing and takes n as a parameter, because parameters live in the
  // coroutine frame. A capture would live in the closure, a temporary that is gone once this
  // statement ends, while the routine is still suspended.
  h->StartRoutine([](int& n) -> Routine {
    n = 0;
    co_await WaitSeconds{1.0f};
    n = 1;
  }(n));
  EXPECT_EQ(n, 0);
  // 0.95 s falls short of the 1 s wait; the 0.1 s after it brings the total to 1.05 s and passes
  // it.
  driver.StepSeconds(0.95f);
  EXPECT_EQ(n, 0);
  driver.StepSeconds(0.1f);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameWaitsNotRealOnes) {
  int game = 0, real = 0;
  auto* h = Make()->AddComponent<Host>();
  h->StartRoutine(CountEverySecond(game));
  h->StartRoutine([](int& r) -> Routine {
    co_await WaitRealSeconds{1.0f};
    r = 1;
  }(real));
  // Both routines already wait when the clock stops. The 2 s that follow then count as real time
  // only: enough for the real wait, nothing for the game wait.
  Time::SetTimeScale(0.0f);
  driver.StepSeconds(2.0f);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndBeforeTheCaller) {
  std::vector<int> order;
  auto* h = Make()->AddComponent<Host>();
  auto inner = [](std::vector<int>& o) -> Routine {
    o.push_back(1);
    co_await NextFrame{};
    o.push_back(2);
  };
  // The inner lambda is passed by value, so the copy sits in the outer coroutine's frame for as
  // long as that routine lives.
  h->StartRoutine([](std::vector<int>& o, auto inner) -> Routine {
    co_await inner(o);
    o.push_back(3);
  }(order, inner));
  EXPECT_EQ(order, (std::vector<int>{1}));
  // One step is enough for both: the inner routine resumes and pushes 2, and its end resumes the
  // caller at once, which pushes 3 in the same frame.
  driver.Step();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// The name is taken by value because it is read again after the wait, when the string built for
// the call no longer exists.
Routine Leaf(std::vector<std::string>& o, std::string name, bool wait) {
  o.push_back(name + "+");
  if (wait) co_await NextFrame{};
  o.push_back(name + "-");
}

Routine Middle(std::vector<std::string>& o) {
  co_await Leaf(o, "sync", false);  // finishes without waiting: the caller goes straight on
  co_await Leaf(o, "a", true);
  co_await Leaf(o, "b", true);
  o.push_back("middle-");
}

TEST_F(RoutineTest, SubRoutinesNestAndHandBackInOrder) {
  std::vector<std::string> order;
  auto* h = Make()->AddComponent<Host>();
  h->StartRoutine([](std::vector<std::string>& o) -> Routine {
    co_await Middle(o);
    co_await Middle(o);
    o.push_back("top-");
  }(order));
  // Each Middle waits two frames, one in "a" and one in "b", and "sync" costs none, so two of them
  // take exactly 4. If handing back to a caller cost a frame, "top-" would be missing here.
  driver.Step(4);
  EXPECT_EQ(order, (std::vector<std::string>{"sync+", "sync-", "a+", "a-", "b+", "b-", "middle-", "sync+",
                                             "sync-", "a+", "a-", "b+", "b-", "middle-", "top-"}));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, AFailingSubRoutineEndsItsCallerToo) {
  bool callerWentOn = false;
  auto* h = Make()->AddComponent<Host>();
  auto failing = []() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("inner failure");
  };
  h->StartRoutine([](bool& went, auto failing) -> Routine {
    co_await failing();
    went = true;
  }(callerWentOn, failing));
  // The throw comes after a wait, so it happens inside a step and not in StartRoutine. It must end
  // the awaiting caller as well, or the caller would either stay registered or set the flag.
  driver.Step(3);
  EXPECT_FALSE(callerWentOn);
  EXPECT_TRUE(log.HasFragment("inner failure"));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsRoutines) {
  int a = 0, b = 0;
  GameObject* ga = Make("a");
  GameObject* gb = Make("b");
  ga->AddComponent<Host>()->StartRoutine(CountEverySecond(a));
  gb->AddComponent<Host>()->StartRoutine(CountEverySecond(b));
  driver.StepSeconds(1.05f);
  EXPECT_EQ(a, 1);
  ga->SetActive(false);
  Destroy(gb);
  // Each counter ticked once at 1 s. Three more seconds would add further ticks to either one if
  // its routine had survived.
  driver.StepSeconds(3.0f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, DisablingOnlyTheComponentKeepsItsRoutines) {
  int n = 0;
  auto* h = Make()->AddComponent<Host>();
  h->StartRoutine(CountEverySecond(n));
  h->SetEnabled(false);
  driver.StepSeconds(1.05f);
  EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, StopRoutineAndWaitUntil) {
  bool flag = false;
  int n = 0;
  auto* h = Make()->AddComponent<Host>();
  RoutineId id = h->StartRoutine(CountEverySecond(n));
  h->StartRoutine([](bool& f, int& n) -> Routine {
    co_await WaitUntil{[&f] { return f; }};
    n = 100;
  }(flag, n));
  // Stopped before its first second is up, so n stays 0 through the 2 s below. The id picks out
  // one routine; the other one on the same component keeps waiting for the flag.
  h->StopRoutine(id);
  driver.StepSeconds(2.0f);
  EXPECT_EQ(n, 0);
  flag = true;
  driver.Step();
  EXPECT_EQ(n, 100);
}

TEST_F(RoutineTest, FixedStepWaitResumesAfterThePhysicsStep) {
  int steps = 0;
  auto* h = Make()->AddComponent<Host>();
  h->StartRoutine([](int& s) -> Routine {
    for (int i = 0; i < 5; ++i) {
      co_await NextFixedStep{};
      ++s;
    }
  }(steps));
  // At 0.02 s a frame, each of the three frames brings one fixed step, so the loop is still short
  // of its five rounds.
  driver.SetFrameTime(0.02f);
  driver.Step(3);
  EXPECT_EQ(steps, 3);
}

TEST_F(RoutineTest, ExceptionEndsTheRoutineWithALogLine) {
  auto* h = Make()->AddComponent<Host>();
  h->StartRoutine([]() -> Routine {
    co_await NextFrame{};
    throw std::runtime_error("bad step");
  }());
  driver.Step(2);
  EXPECT_TRUE(log.HasFragment("bad step"));
  EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, InvokeCallsLater) {
  int calls = 0;
  auto* h = Make()->AddComponent<Host>();
  h->Invoke([&] { ++calls; }, 0.5f);
  driver.StepSeconds(0.4f);
  EXPECT_EQ(calls, 0);
  driver.StepSeconds(0.2f);
  EXPECT_EQ(calls, 1);
}

}  // namespace
