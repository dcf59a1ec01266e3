/*
 * Drives animators frame by frame and checks how they move between the states of a controller.
 * Parameters set between frames are tested at the next update, which takes at most one transition
 * and consumes the triggers that transition used, while Play switches state at once. Hooks and
 * entry and exit events write to a shared journal, so tests can compare the exact order of calls.
 * Frames last a quarter of a second, which lets state times be worked out by hand. The later tests
 * cover bad names, an animator without a controller and starting afresh.
 */
#include "engine/anim/animator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/engine_fixture.hpp"

namespace {

using engine::Animator;
using engine::AnimatorCondition;
using engine::AnimatorControllerDesc;
using engine::AnimatorParameter;

// Idle <-> Walk on triggers, Sit from any state, an int, a bool and a float to test against.
AnimatorControllerDesc PassengerLike() {
  // Tests change this description by position: states 0, 1 and 2 are Idle, Walk and Sit, so
  // reordering them would break those tests. A transition without a source applies in any state.
  // Idle comes first and no default is named, so animators start there.
  return {
      .name = "Passenger",
      .parameters = {AnimatorParameter::Trigger("Walk"), AnimatorParameter::Trigger("Stop"),
                     AnimatorParameter::Trigger("Sit"), AnimatorParameter::Int("index", 0),
                     AnimatorParameter::Bool("Jump"), AnimatorParameter::Float("Value")},
      .states = {{.name = "Idle"}, {.name = "Walk"}, {.name = "Sit"}},
      .transitions = {{.from = "Idle", .to = "Walk", .conditions = {AnimatorCondition::If("Walk")}},
                      {.from = "Walk", .to = "Idle", .conditions = {AnimatorCondition::If("Stop")}},
                      {.to = "Sit", .conditions = {AnimatorCondition::If("Sit")}}},
  };
}

class AnimatorTest : public holdline::testing::EngineTest {
 protected:
  // A quarter second is exact in binary, so four steps make exactly one second and the expected
  // times carry no rounding drift.
  void SetUp() override { driver.SetFrameTime(0.25f); }

  // Takes the description by value, so a test can go on editing its own copy and build a second
  // animator from it.
  Animator* MakeAnimator(AnimatorControllerDesc desc) {
    return Make("Figure")->AddComponent<Animator>(engine::AnimatorController::Create(std::move(desc)));
  }
  // Records every entry and exit into the journal.
  void Watch(Animator* a) {
    // Call this before the first step or Play, or the entry into the first state goes unrecorded.
    a->onStateEntered.Add([this](const std::string& s) { journal.Add("enter " + s); });
    a->onStateExited.Add([this](const std::string& s) { journal.Add("exit " + s); });
  }
};

TEST_F(AnimatorTest, HashIsFnv1aOfTheName) {
  // Fixed values: hashes computed on one machine must match every other one.
  EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u));
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xE40C292Cu));
  EXPECT_NE(Animator::StringToHash("Walk"), Animator::StringToHash("walk"));
  // The hash also has to work at compile time and agree with the one controllers use to find
  // parameters.
  static_assert(Animator::StringToHash("Value") == engine::AnimatorHash("Value"));
}

TEST_F(AnimatorTest, HashAndNameReachTheSameParameter) {
  Animator* a = MakeAnimator(PassengerLike());
  const int index = Animator::StringToHash("index");
  a->SetInteger(index, 2);
  EXPECT_EQ(a->GetInteger("index"), 2);
  a->SetFloat("Value", 0.75f);
  EXPECT_EQ(a->GetFloat(Animator::StringToHash("Value")), 0.75f);
  a->SetBool(Animator::StringToHash("Jump"), true);
  EXPECT_TRUE(a->GetBool("Jump"));
  a->SetTrigger(Animator::StringToHash("Walk"));
  EXPECT_TRUE(a->IsTriggerSet("Walk"));
  a->ResetTrigger("Walk");
  EXPECT_FALSE(a->IsTriggerSet(Animator::StringToHash("Walk")));
  EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AnimatorTest, DefaultStateIsEnteredAtTheFirstUpdate) {
  Animator* a = MakeAnimator(PassengerLike());
  Watch(a);
  // Creating the animator enters nothing, so a listener added right after creation still hears the
  // first entry.
  EXPECT_EQ(a->currentStateName(), "");
  driver.Step();
  EXPECT_EQ(a->currentStateName(), "Idle");
  driver.Step(3);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter Idle"}));
}

TEST_F(AnimatorTest, TriggerFiresItsTransitionOnceAndIsConsumed) {
  Animator* a = MakeAnimator(PassengerLike());
  Watch(a);
  driver.Step();
  a->SetTrigger("Walk");
  driver.Step();
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_FALSE(a->IsTriggerSet("Walk"));
  driver.Step(3);
  // The trigger was used up on the way into Walk, so three more frames add no entry.
  EXPECT_EQ(a->stateEntryCount(), 2);  // Idle, Walk: nothing more

  // In Walk no transition tests "Walk": a new one waits, set, until something uses it.
  a->SetTrigger("Walk");
  driver.Step(2);
  EXPECT_TRUE(a->IsTriggerSet("Walk"));
  a->SetTrigger("Stop");
  driver.Step();
  EXPECT_TRUE(a->IsInState("Idle"));
  driver.Step();
  EXPECT_TRUE(a->IsInState("Walk"));  // the waiting trigger is taken back in Idle
  EXPECT_FALSE(a->IsTriggerSet("Walk"));
  // The count covers calls to SetTrigger, not triggers still waiting: both were consumed, yet it
  // stays 2.
  EXPECT_EQ(a->TriggerCount("Walk"), 2);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"enter Idle", "exit Idle", "enter Walk", "exit Walk",
                                                     "enter Idle", "exit Idle", "enter Walk"}));
}

TEST_F(AnimatorTest, OnlyTheTriggersOfTheTakenTransitionAreConsumed) {
  Animator* a = MakeAnimator(PassengerLike());
  driver.Step();
  a->SetTrigger("Walk");
  a->SetTrigger("Stop");  // no transition from Idle tests it
  driver.Step();
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_TRUE(a->IsTriggerSet("Stop"));
  // The leftover Stop, set while still in Idle, now takes Walk straight back.
  driver.Step();
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_FALSE(a->IsTriggerSet("Stop"));
}

TEST_F(AnimatorTest, AtMostOneTransitionPerUpdate) {
  Animator* a = MakeAnimator(PassengerLike());
  driver.Step();
  a->SetTrigger("Walk");
  a->SetTrigger("Sit");
  // Both triggers could fire, but one update takes one transition. Walk stays set because Sit has
  // no transition that tests it.
  driver.Step();
  EXPECT_TRUE(a->IsInState("Sit"));  // any-state transitions are tried first
  EXPECT_TRUE(a->IsTriggerSet("Walk"));
}

// One condition, a change to the parameters, and whether the transition must then be taken. The
// change is a plain function pointer, so the lambdas in the table cannot capture anything.
struct ConditionCase {
  const char* label;
  AnimatorCondition condition;
  void (*set)(Animator&);
  bool taken;
};

class AnimatorConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(AnimatorConditionTest, TransitionFollowsItsCondition) {
  const ConditionCase& c = GetParam();
  AnimatorControllerDesc desc = PassengerLike();
  desc.transitions = {{.from = "Idle", .to = "Walk", .conditions = {c.condition}}};
  Animator* a = MakeAnimator(desc);
  // Set before the first update, so the values must survive the entry into the default state and
  // be seen in that same update.
  c.set(*a);
  driver.Step();  // enters Idle, then tests the transition
  EXPECT_EQ(a->IsInState("Walk"), c.taken) << c.label;
}

// An animator that found nothing to take stops testing until something changes: the change must
// still be seen however long it idled.
TEST_P(AnimatorConditionTest, AChangeAfterIdleFramesIsSeen) {
  const ConditionCase& c = GetParam();
  AnimatorControllerDesc desc = PassengerLike();
  desc.transitions = {{.from = "Idle", .to = "Walk", .conditions = {c.condition}}};
  Animator* a = MakeAnimator(desc);
  driver.Step();
  // Some conditions hold with the starting values, such as "bool false" or "int less" with index 0
  // below 1. Those leave Idle on the first step, so there is no idling to test.
  if (a->IsInState("Walk")) GTEST_SKIP() << c.label << ": holds before any change";
  // These frames let the animator settle with nothing to take, so the change after them has to
  // wake it again.
  for (int i = 0; i < 3; ++i) driver.Step();
  c.set(*a);
  driver.Step();
  EXPECT_EQ(a->IsInState("Walk"), c.taken) << c.label;
}

TEST_F(AnimatorTest, AStateEnteredByPlayTestsItsTransitionsAgain) {
  Animator* a = MakeAnimator(PassengerLike());
  driver.Step();
  a->SetTrigger("Stop");  // nothing leaves Idle on it
  for (int i = 0; i < 3; ++i) driver.Step();
  ASSERT_TRUE(a->IsInState("Idle"));
  // Stop has waited unused in Idle. Entering Walk changes no parameter, so the new state alone
  // must make the animator test its transitions again.
  a->Play("Walk");
  driver.Step();
  EXPECT_TRUE(a->IsInState("Idle"));  // Walk left at once on the waiting trigger
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, AnimatorConditionTest,
    ::testing::Values(ConditionCase{"trigger set", AnimatorCondition::If("Walk"),
                                    [](Animator& a) { a.SetTrigger("Walk"); }, true},
                      ConditionCase{"trigger reset", AnimatorCondition::If("Walk"),
                                    [](Animator& a) {
                                      a.SetTrigger("Walk");
                                      a.ResetTrigger("Walk");
                                    },
                                    false},
                      ConditionCase{"bool true", AnimatorCondition::BoolIs("Jump", true),
                                    [](Animator& a) { a.SetBool("Jump", true); }, true},
                      ConditionCase{"bool false wanted true", AnimatorCondition::BoolIs("Jump", true),
                                    [](Animator&) {}, false},
                      ConditionCase{"bool false", AnimatorCondition::BoolIs("Jump", false), [](Animator&) {},
                                    true},
                      ConditionCase{"int equals", AnimatorCondition::Equals("index", 2),
                                    [](Animator& a) { a.SetInteger("index", 2); }, true},
                      ConditionCase{"int differs", AnimatorCondition::Equals("index", 2),
                                    [](Animator& a) { a.SetInteger("index", 1); }, false},
                      ConditionCase{"int not equal", AnimatorCondition::NotEqual("index", 0),
                                    [](Animator& a) { a.SetInteger("index", 1); }, true},
                      ConditionCase{"int greater", AnimatorCondition::Greater("index", 1),
                                    [](Animator& a) { a.SetInteger("index", 2); }, true},
                      ConditionCase{"int greater is strict", AnimatorCondition::Greater("index", 1),
                                    [](Animator& a) { a.SetInteger("index", 1); }, false},
                      ConditionCase{"int less", AnimatorCondition::Less("index", 1),
                                    [](Animator& a) { a.SetInteger("index", -3); }, true},
                      ConditionCase{"float greater", AnimatorCondition::Greater("Value", 0.1f),
                                    [](Animator& a) { a.SetFloat("Value", 0.2f); }, true},
                      ConditionCase{"float not greater", AnimatorCondition::Greater("Value", 0.1f),
                                    [](Animator& a) { a.SetFloat("Value", 0.1f); }, false},
                      ConditionCase{"float less", AnimatorCondition::Less("Value", 0.1f),
                                    [](Animator& a) { a.SetFloat("Value", 0.05f); }, true},
                      ConditionCase{"float not less", AnimatorCondition::Less("Value", 0.1f),
                                    [](Animator& a) { a.SetFloat("Value", 0.5f); }, false}));

TEST_F(AnimatorTest, EveryConditionOfATransitionMustHold) {
  AnimatorControllerDesc desc = PassengerLike();
  desc.transitions = {
      {.from = "Idle",
       .to = "Walk",
       .conditions = {AnimatorCondition::If("Walk"), AnimatorCondition::Greater("Value", 0.5f)}}};
  Animator* a = MakeAnimator(desc);
  // Reaches Idle first, so the next update tests only the trigger while the float is still too
  // low.
  driver.Step();
  a->SetTrigger("Walk");
  driver.Step();
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_TRUE(a->IsTriggerSet("Walk"));  // not taken, so not consumed
  a->SetFloat("Value", 1.0f);
  // The trigger kept from the earlier attempt now completes the pair, without being set again.
  driver.Step();
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_FALSE(a->IsTriggerSet("Walk"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesEveryStateButNotItselfUnlessAllowed) {
  Animator* a = MakeAnimator(PassengerLike());
  Watch(a);
  for (const char* start : {"Idle", "Walk"}) {
    // Play enters the start state directly, which in the second round also takes the animator out
    // of Sit.
    a->Play(start);
    a->SetTrigger("Sit");
    driver.Step();
    EXPECT_TRUE(a->IsInState("Sit")) << "from " << start;
  }
  const int entries = a->stateEntryCount();
  // Already in Sit, the any-state transition does not apply to its own target, so there is no new
  // entry and the trigger stays set.
  a->SetTrigger("Sit");
  driver.Step();
  EXPECT_EQ(a->stateEntryCount(), entries);
  EXPECT_TRUE(a->IsTriggerSet("Sit"));

  AnimatorControllerDesc desc = PassengerLike();
  desc.transitions = {
      {.to = "Sit", .conditions = {AnimatorCondition::If("Sit")}, .canTransitionToSelf = true}};
  Animator* b = MakeAnimator(desc);
  b->Play("Sit");
  b->SetTrigger("Sit");
  driver.Step();
  // Play makes the first entry and the permitted transition from Sit to itself the second, which
  // also consumes the trigger.
  EXPECT_EQ(b->stateEntryCount(), 2);
  EXPECT_FALSE(b->IsTriggerSet("Sit"));
}

// Records hook calls as "<id> enter|exit <state>".
class RecordingHook : public engine::AnimatorStateHook {
 public:
  // Only a reference to the journal is kept, so the journal must outlive the hook and the
  // controllers that share it.
  RecordingHook(holdline::testing::Journal& j, std::string id) : journal_(j), id_(std::move(id)) {}
  void OnStateEnter(Animator&, const engine::AnimatorStateInfo& s) override {
    journal_.Add(id_ + " enter " + s.name);
  }
  void OnStateExit(Animator&, const engine::AnimatorStateInfo& s) override {
    journal_.Add(id_ + " exit " + s.name);
  }

 private:
  holdline::testing::Journal& journal_;
  std::string id_;
};

TEST_F(AnimatorTest, HooksRunInOrderExitThenEnterThenEvents) {
  AnimatorControllerDesc desc = PassengerLike();
  desc.states[0].hooks = {std::make_shared<RecordingHook>(journal, "idle")};
  desc.states[1].hooks = {std::make_shared<RecordingHook>(journal, "first"),
                          std::make_shared<RecordingHook>(journal, "second")};
  Animator* a = MakeAnimator(desc);
  Watch(a);
  driver.Step();
  a->SetTrigger("Walk");
  driver.Step();
  // Within one change the old state's hook and event come before the new state's, and a state's
  // hooks run in list order before its event. Code listening to events can therefore rely on what
  // hooks have set.
  EXPECT_EQ(journal.lines,
            (std::vector<std::string>{"idle enter Idle", "enter Idle", "idle exit Idle", "exit Idle",
                                      "first enter Walk", "second enter Walk", "enter Walk"}));
}

// Sets "index" to 1 + the number of entries, as a seated-pose hook would pick a pose.
class PickPose : public engine::AnimatorStateHook {
 public:
  void OnStateEnter(Animator& a, const engine::AnimatorStateInfo&) override {
    // The count already includes the entry under way, so entering Sit after Idle gives 2 + 1 = 3.
    a.SetInteger("index", a.stateEntryCount() + 1);
  }
};

TEST_F(AnimatorTest, HookSeesItsAnimatorAndEveryAnimatorRunsItOwnCopyOfTheState) {
  AnimatorControllerDesc desc = PassengerLike();
  desc.states[2].hooks = {std::make_shared<PickPose>()};
  auto controller = engine::AnimatorController::Create(desc);
  // Both animators share one controller and one hook object. Parameters and the current state
  // belong to the animator, so only the first one's index may change.
  Animator* a = Make("A")->AddComponent<Animator>(controller);
  Animator* b = Make("B")->AddComponent<Animator>(controller);
  driver.Step();
  a->SetTrigger("Sit");
  driver.Step();
  EXPECT_TRUE(a->IsInState("Sit"));
  EXPECT_EQ(a->GetInteger("index"), 3);
  EXPECT_TRUE(b->IsInState("Idle"));
  EXPECT_EQ(b->GetInteger("index"), 0);
}

// Calls Play from its entry hook.
class Redirect : public engine::AnimatorStateHook {
 public:
  void OnStateEnter(Animator& a, const engine::AnimatorStateInfo&) override { a.Play("Idle"); }
};

TEST_F(AnimatorTest, PlayFromAHookWaitsForTheCurrentChangeToFinish) {
  AnimatorControllerDesc desc = PassengerLike();
  // The redirecting hook runs first, yet the second hook and the entry event for Sit must still
  // run before the switch to Idle. A nested switch would record the exit before the entry was
  // complete.
  desc.states[2].hooks = {std::make_shared<Redirect>(), std::make_shared<RecordingHook>(journal, "sit")};
  Animator* a = MakeAnimator(desc);
  Watch(a);
  a->Play("Sit");
  // No frame has been stepped: Play and the queued switch both finish before the outer call
  // returns.
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"sit enter Sit", "enter Sit", "sit exit Sit", "exit Sit",
                                                     "enter Idle"}));
  EXPECT_TRUE(a->IsInState("Idle"));
}

TEST_F(AnimatorTest, HooksThatNeverSettleAreStoppedWithOneLine) {
  // Asks for the other state at each entry, so the queued switches would never end on their own.
  class Bounce : public engine::AnimatorStateHook {
   public:
    void OnStateEnter(Animator& a, const engine::AnimatorStateInfo& s) override {
      a.Play(s.name == "Idle" ? "Walk" : "Idle");
    }
  };
  AnimatorControllerDesc desc = PassengerLike();
  desc.states[0].hooks = {std::make_shared<Bounce>()};
  desc.states[1].hooks = desc.states[0].hooks;
  Animator* a = MakeAnimator(desc);
  a->Play("Idle");
  // The animator gives up after 16 entries, counting the first one made by Play, and logs the
  // reason instead of hanging.
  EXPECT_EQ(a->stateEntryCount(), 16);
  EXPECT_TRUE(log.HasFragment("state hooks keep switching states"));
}

TEST_F(AnimatorTest, TimeAdvancesWithSpeedAndSpeedZeroFreezesIt) {
  AnimatorControllerDesc desc = PassengerLike();
  desc.states[1].length = 2.0f;
  desc.states[1].speed = 0.5f;
  Animator* a = MakeAnimator(desc);
  a->Play("Idle");
  // Two frames are 0.5 s in a state of length 1, so half of it has passed.
  driver.Step(2);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.5f);
  a->speed = 2.0f;
  // Three frames at speed 2 add 1.5. The normalized time of a looping state keeps counting past 1
  // instead of wrapping, so the total is 2.
  driver.Step(3);  // looping: 0.5 + 1.5
  EXPECT_FLOAT_EQ(a->normalizedTime(), 2.0f);

  a->speed = 0.0f;
  driver.Step(4);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 2.0f);
  a->SetTrigger("Walk");  // parameters still act while frozen
  driver.Step(4);
  EXPECT_TRUE(a->IsInState("Walk"));
  // The new state starts at 0 and stays there, since the animator's speed of 0 also stops the
  // state just entered.
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.0f);

  a->speed = 1.0f;
  driver.Step(4);  // 1 s x state speed 0.5 over length 2
  EXPECT_FLOAT_EQ(a->stateTime(), 0.5f);
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, ExitTimeWaitsForTheStateAndANonLoopingStateStopsAtItsEnd) {
  AnimatorControllerDesc desc = PassengerLike();
  desc.states[0] = {.name = "Idle", .length = 1.0f, .loop = false};
  desc.transitions = {{.from = "Idle", .to = "Walk", .exitTime = 1.0f}};
  Animator* a = MakeAnimator(desc);
  // The update that enters Idle also advances it, so three frames give 0.75 rather than 0.5.
  driver.Step(3);  // entered at the first update: 0.75 s in
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_FLOAT_EQ(a->normalizedTime(), 0.75f);
  driver.Step();
  EXPECT_TRUE(a->IsInState("Walk"));

  Animator* frozen = MakeAnimator(desc);
  frozen->speed = 0.0f;
  // At speed 0 the animator still enters its default state, but its time never reaches the exit
  // time, however many frames pass.
  driver.Step(8);
  EXPECT_TRUE(frozen->IsInState("Idle"));
  EXPECT_FLOAT_EQ(frozen->normalizedTime(), 0.0f);

  // With no way out, the state can run to its end and show that it stops there: two frames at
  // speed 3 would give 1.5, but the time is held at 1.
  desc.transitions.clear();
  Animator* b = MakeAnimator(desc);
  b->speed = 3.0f;
  driver.Step(2);
  EXPECT_FLOAT_EQ(b->normalizedTime(), 1.0f);
  EXPECT_FLOAT_EQ(b->stateTime(), 1.0f);
}

TEST_F(AnimatorTest, ExitTimeAndConditionsTogether) {
  AnimatorControllerDesc desc = PassengerLike();
  desc.states[0].length = 1.0f;
  desc.transitions = {
      {.from = "Idle", .to = "Walk", .conditions = {AnimatorCondition::If("Walk")}, .exitTime = 0.75f}};
  Animator* a = MakeAnimator(desc);
  // Idle is 0.25 s in after this frame, so the next two end at 0.5 and 0.75. Only the last meets
  // the exit time, and the trigger waits unconsumed until then.
  driver.Step();
  a->SetTrigger("Walk");
  driver.Step();  // 0.5 s in: too early
  EXPECT_TRUE(a->IsInState("Idle"));
  EXPECT_TRUE(a->IsTriggerSet("Walk"));
  driver.Step();
  EXPECT_TRUE(a->IsInState("Walk"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtATimeAndRejectsUnknownOnes) {
  AnimatorControllerDesc desc = PassengerLike();
  desc.states[1].length = 2.0f;
  Animator* a = MakeAnimator(desc);
  // The start time is a fraction of the state's length: 0.5 of 2 s puts the state time at 1 s.
  a->Play("Walk", 0.5f);
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_FLOAT_EQ(a->stateTime(), 1.0f);
  driver.Step();
  EXPECT_TRUE(a->IsInState("Walk"));  // an earlier Play wins over the default state

  a->Play("Dance");
  // The second call checks that an unknown state is reported once per name, so a call made every
  // frame does not flood the log.
  a->Play("Dance");
  EXPECT_TRUE(a->IsInState("Walk"));
  EXPECT_EQ(log.Count("Animator on 'Figure': no state 'Dance'; the call is ignored"), 1);
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterLogsOncePerNameAndDoesNothing) {
  Animator* a = MakeAnimator(PassengerLike());
  a->SetTrigger("Win");
  a->SetTrigger("Win");
  a->SetFloat("Speed", 3.0f);
  // Only a hash is known here, so the message can name the parameter by its number alone.
  a->SetInteger(Animator::StringToHash("Missing"), 1);
  a->SetFloat("index", 2.0f);  // an int parameter
  a->SetFloat("index", 3.0f);
  // Setting an int parameter through SetFloat converts nothing; the value stays at 0.
  EXPECT_EQ(a->GetInteger("index"), 0);
  EXPECT_FALSE(a->HasParameter("Win"));
  EXPECT_EQ(log.Count("Animator on 'Figure': no parameter 'Win'; the call is ignored"), 1);
  EXPECT_EQ(log.Count("Animator on 'Figure': no parameter 'Speed'; the call is ignored"), 1);
  EXPECT_EQ(log.Count("Animator on 'Figure': no parameter #" +
                      std::to_string(Animator::StringToHash("Missing")) + "; the call is ignored"),
            1);
  EXPECT_EQ(log.Count("Animator on 'Figure': not a float parameter: 'index'; the call is ignored"), 1);
  // Seven faulty calls give four lines: Win, Speed, the hashed name and the mistyped index. The
  // read through HasParameter adds none.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(AnimatorTest, WithoutControllerParametersAreKeptAndNothingElseHappens) {
  Animator* a = Make("Plain")->AddComponent<Animator>();
  // With no controller there is no list of parameters to check against, so any name is accepted
  // and stored under the type it was set with.
  a->SetTrigger("Walk");
  a->SetInteger("index", 2);
  a->SetFloat(Animator::StringToHash("Value"), 1.5f);
  a->SetBool("Jump", true);
  a->speed = 2.0f;
  driver.Step(3);
  EXPECT_TRUE(a->IsTriggerSet("Walk"));
  EXPECT_EQ(a->TriggerCount("Walk"), 1);
  EXPECT_EQ(a->GetInteger("index"), 2);
  EXPECT_EQ(a->GetFloat("Value"), 1.5f);
  EXPECT_TRUE(a->GetBool("Jump"));
  // Reading a name that was never set gives 0 and logs nothing.
  EXPECT_EQ(a->GetFloat("Never set"), 0.0f);
  EXPECT_EQ(a->currentStateName(), "");
  EXPECT_EQ(log.Lines().size(), 0u);
  // Play is different: without states it cannot do anything, so it logs, but only for the first
  // call.
  a->Play("Walk");
  a->Play("Walk");
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AnimatorTest, SetControllerAndRebindStartAfresh) {
  Animator* a = MakeAnimator(PassengerLike());
  Watch(a);
  driver.Step();
  a->SetInteger("index", 2);
  a->SetTrigger("Walk");
  // Clears parameters, triggers and the current state, though the listeners were added only once
  // before it. The next step enters the default state as if new, and the cleared Walk trigger no
  // longer pulls it out of Idle.
  a->Rebind();
  EXPECT_EQ(a->GetInteger("index"), 0);
  EXPECT_FALSE(a->IsTriggerSet("Walk"));
  EXPECT_EQ(a->currentStateName(), "");
  driver.Step();
  EXPECT_TRUE(a->IsInState("Idle"));

  // Taking the controller away brings back the free storage of parameters, so a name the old
  // controller did not declare is accepted without a log line.
  a->SetController(nullptr);
  a->SetInteger("anything", 1);
  EXPECT_EQ(a->GetInteger("anything"), 1);
  EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
