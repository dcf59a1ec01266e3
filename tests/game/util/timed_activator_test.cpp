// The timed activator: each entry fires once at its delay after the first frame.
#include "game/util/timed_activator.hpp"

#include <gtest/gtest.h>

#include "game/util/message_dispatch.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using Action = TimedActivator::Action;

// Checks that entries given to the activator before its first frame each act once their delay has
// passed. The first frame walks the list and starts a wait for each entry, so due times count from
// that frame rather than from when the entry was added. With frames of 0.25 s the walk falls at
// 0.25, and an entry with delay d is due at 0.25 + d. Call entries go through a message registry
// shared between tests, which is filled in the set-up and cleared afterwards. The two small
// components count the messages they receive.
struct Door : engine::Component {
  int opened = 0;
  void Open() { ++opened; }
};
struct Bell : engine::Component {
  int rung = 0;
  void Ring() { ++rung; }
};

class TimedActivatorTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    // A quarter second is exact in binary, so frame times add up without rounding and due times
    // fall exactly on a frame.
    driver.SetFrameTime(0.25f);
    activator = Make("Activator")->AddComponent<TimedActivator>();
    target = Make("Target");
    holdline::Messages::Register<Door>("Open", &Door::Open);
    holdline::Messages::Register<Bell>("Ring", &Bell::Ring);
  }
  // The registry outlives the fixture, so handlers left in it would answer in later tests.
  void TearDown() override { holdline::Messages::Clear(); }
  void Add(Action action, float delay, engine::GameObject* on, std::string functionName = "") {
    activator->AddEntry({on, std::move(functionName), action, delay});
  }

  TimedActivator* activator = nullptr;
  engine::GameObject* target = nullptr;
};

TEST_F(TimedActivatorTest, AZeroDelayActsWhenItsRoutineFirstResumesNotDuringTheWalk) {
  target->SetActive(false);
  Add(Action::Activate, 0.0f, target);
  driver.Step();  // the first frame: the walk
  EXPECT_FALSE(target->activeSelf());
  driver.Step();
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(TimedActivatorTest, TwoEntriesOnOneObjectShowItBetweenTheirDelays) {
  target->SetActive(false);
  Add(Action::Activate, 1.0f, target);
  Add(Action::Deactivate, 3.0f, target);
  std::vector<bool> shown;
  for (int frame = 0; frame < 16; ++frame) {
    driver.Step();
    shown.push_back(target->activeSelf());
  }
  // Game time after frame k is 0.25 k; the walk is in frame 1 (t = 0.25).
  for (int frame = 0; frame < 16; ++frame) {
    const float t = 0.25f * static_cast<float>(frame + 1);
    // The waits end at 0.25 + 1 = 1.25 and 0.25 + 3 = 3.25, so the target shows from the fifth
    // frame through the twelfth.
    EXPECT_EQ(shown[frame], t >= 1.25f && t < 3.25f) << "at " << t;
  }
}

TEST_F(TimedActivatorTest, APausedGameHoldsTheWaits) {
  target->SetActive(false);
  Add(Action::Activate, 0.5f, target);
  driver.Step();
  engine::Time::SetTimeScale(0.0f);
  // The walk has run and the entry is due at 0.75. With a time scale of 0 the game clock stays at
  // 0.25 through these twenty frames.
  driver.Step(20);
  EXPECT_FALSE(target->activeSelf());
  engine::Time::SetTimeScale(1.0f);
  // Two more frames bring the clock from 0.25 to 0.75.
  driver.Step(2);
  EXPECT_TRUE(target->activeSelf());
}

TEST_F(TimedActivatorTest, AnEntryAddedAfterTheFirstFrameNeverFires) {
  target->SetActive(false);
  driver.Step();
  Add(Action::Activate, 0.0f, target);
  driver.Step(8);
  EXPECT_FALSE(target->activeSelf());
  // The entry is kept in the list, but the walk is over and nothing starts its wait.
  EXPECT_EQ(activator->entries.entries.size(), 1u);
}

TEST_F(TimedActivatorTest, DestroyUsesTheEnginesDelayedDestruction) {
  const engine::Ref<engine::GameObject> ref(target);
  Add(Action::Destroy, 0.5f, target);
  driver.Step(2);  // game time 0.5: the walk was at 0.25, due at 0.75
  EXPECT_TRUE(ref);
  driver.Step();
  EXPECT_FALSE(ref);
}

TEST_F(TimedActivatorTest, CallSendsTheMessageToEveryComponentThatAnswersIt) {
  auto* door = target->AddComponent<Door>();
  // Two components of one type show that the message does not stop at the first that answers.
  auto* secondDoor = target->AddComponent<Door>();
  auto* bell = target->AddComponent<Bell>();
  Add(Action::Call, 0.25f, target, "Open");
  // The call is due at 0.5, in the second frame. The third shows that it does not repeat.
  driver.Step(3);
  EXPECT_EQ(door->opened, 1);
  EXPECT_EQ(secondDoor->opened, 1);
  EXPECT_EQ(bell->rung, 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimedActivatorTest, ACallNobodyAnswersLogsOneLine) {
  target->AddComponent<Bell>();
  Add(Action::Call, 0.0f, target, "Open");
  driver.Step(3);
  // The bell is on the target but does not know the message, so the miss is logged, once.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_TRUE(log.HasFragment("answers 'Open'"));
}

TEST_F(TimedActivatorTest, ReloadLevelLoadsTheCurrentSceneAgain) {
  int builds = 0;
  // The builder runs each time the scene is loaded, so the count shows a reload even though the
  // scene name stays the same.
  engine.scenes().Register("Level", [&] { ++builds; });
  engine.scenes().LoadSceneNow("Level");
  auto* activatorInScene = Make("SceneActivator")->AddComponent<TimedActivator>();
  // Reloading needs no target, so null is valid here.
  activatorInScene->AddEntry({nullptr, "", Action::ReloadLevel, 0.5f});
  driver.Step(3);
  // The entry falls due at 0.75, the third frame, and the scene has not been built again yet; the
  // second build is expected within the next two frames.
  EXPECT_EQ(builds, 1);
  driver.Step(2);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(engine.scenes().ActiveSceneName(), "Level");
}

TEST_F(TimedActivatorTest, SwitchingTheActivatorOffStopsWaitingEntries) {
  target->SetActive(false);
  Add(Action::Activate, 1.0f, target);
  driver.Step();
  // The walk has already started the wait, so this stops an entry that is under way. The eight
  // frames that follow run well past its due time of 1.25.
  activator->gameObject().SetActive(false);
  driver.Step(8);
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(TimedActivatorTest, EntriesWithoutATargetAreSkippedAndTheOthersStillFire) {
  target->SetActive(false);
  Add(Action::Activate, 0.0f, nullptr);
  Add(Action::Call, 0.0f, nullptr, "Open");
  Add(static_cast<Action>(9), 0.0f, target);  // not an action: nothing
  Add(Action::Activate, 0.0f, target);
  driver.Step(2);
  EXPECT_TRUE(target->activeSelf());
  // The two entries without a target log one error each; the unknown action logs none.
  EXPECT_EQ(log.ErrorCount(), 2);
}

TEST_F(TimedActivatorTest, ATargetDestroyedBeforeItsTimeIsReportedNotTouched) {
  Add(Action::Deactivate, 1.0f, target);
  driver.Step();
  // Destroyed after the walk and before the due time of 1.25, so the activator must notice when
  // the wait ends that its target has gone.
  engine::Destroy(target);
  driver.Step(8);
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST(Messages, EachComponentAnswersOnceAndUnknownNamesReachNobody) {
  engine::LogCapture capture;
  engine::Engine e;
  holdline::Messages::Register<Door>("Open", &Door::Open);
  holdline::Messages::Register<Door>("Open", &Door::Open);  // again: replaces, not doubles
  auto* object = engine::GameObject::Create("Gate");
  auto* door = object->AddComponent<Door>();
  // Send returns how many components answered. Registering the handler twice still gives 1.
  EXPECT_EQ(holdline::Messages::Send(*object, "Open"), 1);
  EXPECT_EQ(door->opened, 1);
  EXPECT_EQ(holdline::Messages::Send(*object, "Close"), 0);
  holdline::Messages::Clear();
  // The door is still on the object, but without a registration nobody answers.
  EXPECT_EQ(holdline::Messages::Send(*object, "Open"), 0);
}

}  // namespace
