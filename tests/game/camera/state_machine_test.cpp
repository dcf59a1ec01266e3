// The generic state machine: deferred, timed transitions, overlays and the configuration errors.
#include "game/camera/state_machine.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/camera/base_state.hpp"
#include "game/camera/state_utils.hpp"
#include "game/camera/transition.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using namespace TarnwickUtils::MVVM;
using holdline::testing::Journal;

// A machine whose states are whatever the test caches; it records the ids it was asked to load.
class TestMachine : public StateMachine {
 public:
  // Ids in the order they were requested, including ones that are not cached.
  std::vector<std::string> loads;
  // Answers from the cache and at once, before returning. For an unknown id the callback is not
  // called, so the caller just never hears back.
  void LoadState(std::string_view id, OnStateLoad onStateLoad) override {
    loads.emplace_back(id);
    if (auto state = GetState(id); state && onStateLoad) onStateLoad(state);
  }
  // One execution per frame, so the tests can count frames by journal lines.
  void Update() override { StatesExecution(); }
};

class RecordingState : public BaseState {
 public:
  // The name belongs to the base class, so it is set in the body; a constructor's initialiser list
  // cannot reach it.
  RecordingState(Journal& journal, std::string name) : journal_(journal) { stateName_ = std::move(name); }
  void Enter() override { journal_.Add(stateName_ + ".Enter"); }
  void Exit() override { journal_.Add(stateName_ + ".Exit"); }
  void Execute() override {
    journal_.Add(stateName_ + ".Execute");
    // The base version checks the transitions, so without this call no condition would ever fire.
    // Journalling first keeps the Execute line ahead of anything the transition adds.
    BaseState::Execute();
  }

 private:
  Journal& journal_;
};

class StateMachineTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    machine = Make("Rig")->AddComponent<TestMachine>();
    for (const char* id : {"A", "B", "C"}) {
      auto state = std::make_shared<RecordingState>(journal, id);
      // Init comes before any SetTransitions, which goes through the machine to load the targets.
      state->Init(machine);
      machine->cachedStates[id] = state;
    }
  }
  // at() throws on an unknown id, where operator[] would quietly add an empty state to the cache
  // and spoil the tests about missing ones.
  StatePtr State(const std::string& id) { return machine->cachedStates.at(id); }
  // A transition from `from` to `to`, already switched on.
  std::shared_ptr<Transition> Fire(const std::string& from, const std::string& to, float exitTime) {
    auto t = std::make_shared<Transition>(to, exitTime);
    State(from)->SetTransitions({t});
    // The state keeps the same Transition object, so switching it on after SetTransitions still
    // reaches it. Returning it lets a test see whether the machine cleared the condition.
    t->SetCondition(true);
    return t;
  }
  // Hands over the journal and empties it, so each expectation covers only what happened since the
  // last call.
  std::vector<std::string> Take() {
    auto lines = journal.lines;
    journal.lines.clear();
    return lines;
  }

  TestMachine* machine = nullptr;
};

TEST_F(StateMachineTest, EntryEntersWithoutExitingAnything) {
  machine->Entry(State("A"));
  // Entry replaces the current state outright: A gets no Exit and is not remembered as the
  // previous state.
  machine->Entry(State("B"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Enter", "B.Enter"}));
  EXPECT_EQ(machine->currentState, State("B"));
  EXPECT_EQ(machine->previousState, nullptr);
}

TEST_F(StateMachineTest, ZeroExitTimeStillSwitchesOnTheRoutinesNextResume) {
  machine->Entry(State("A"));
  auto t = std::make_shared<Transition>("B", 0.0f);
  // Starts the routine but switches nothing yet. Callers must not expect the new state to be
  // current when this returns, even with an exit time of zero.
  machine->Transition(t);
  EXPECT_TRUE(machine->isTransiting());
  EXPECT_EQ(machine->currentState, State("A"));

  driver.Step();
  EXPECT_FALSE(machine->isTransiting());
  EXPECT_EQ(machine->currentState, State("B"));
  EXPECT_EQ(machine->previousState, State("A"));
  // No A.Execute appears: the update came while the machine was locked, and the routine swapped
  // the states later in the same frame. B first executes on the next one.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Enter", "A.Exit", "B.Enter"}))
      << "the frame's update ran while still transiting";
}

TEST_F(StateMachineTest, TheOldStateIsFrozenForTheExitTimeInRealSeconds) {
  machine->Entry(State("A"));
  Fire("A", "B", 0.5f);
  // At time scale 0 a wait measured in game time would never end.
  engine::Time::SetTimeScale(0.0f);  // real time still runs the transition
  driver.SetFrameTime(0.1f);
  // The wait begins inside this step, so its 0.1 s does not count. Four more steps make 0.4 s, and
  // the fifth reaches 0.5.
  driver.Step();  // A executes and fires
  ASSERT_TRUE(machine->isTransiting());
  Take();

  machine->Transition(std::make_shared<Transition>("C", 0.0f));  // dropped: one is under way
  driver.Step(4);                                                // 0.4 s of the 0.5
  EXPECT_TRUE(Take().empty()) << "nothing executes while transiting";
  EXPECT_EQ(machine->currentState, State("A"));

  driver.Step();
  EXPECT_EQ(machine->currentState, State("B"));
  // One more step, since a queued zero-time transition to C would show up only now.
  driver.Step();
  EXPECT_EQ(machine->currentState, State("B")) << "the dropped transition to C never runs";
}

TEST_F(StateMachineTest, ExecuteFiresTheFirstTransitionWhoseConditionHolds) {
  auto toB = std::make_shared<Transition>("B", 0.0f);
  auto toC = std::make_shared<Transition>("C", 0.0f);
  State("A")->SetTransitions({toB, toC});
  machine->Entry(State("A"));
  toC->SetCondition(true);
  // One step for A to execute and fire, a second for the routine to resume and make the switch.
  driver.Step(2);
  EXPECT_EQ(machine->currentState, State("C"));

  // Entry puts the machine back in A without a transition, so the same list can be tried again.
  machine->Entry(State("A"));
  toB->SetCondition(true);  // both hold now: list order wins
  driver.Step(2);
  EXPECT_EQ(machine->currentState, State("B"));
}

TEST_F(StateMachineTest, SetTransitionsPreloadsTargetsAndCopiesTheList) {
  std::vector<TransitionPtr> list{std::make_shared<Transition>("B", 0.0f),
                                  std::make_shared<Transition>("C", 1.0f)};
  State("A")->SetTransitions(list);
  // Targets are requested as soon as the list is set, in list order, not when a transition fires.
  EXPECT_EQ(machine->loads, (std::vector<std::string>{"B", "C"}));
  list.clear();
  // Clearing the caller's vector must not empty the state's own copy; the transitions themselves
  // are shared.
  EXPECT_EQ(State("A")->GetTransitions().size(), 2u);
}

TEST_F(StateMachineTest, BaseStateSetsOnlyTheFirstMatchingCondition) {
  auto first = std::make_shared<Transition>("B", 0.0f);
  auto other = std::make_shared<Transition>("C", 0.0f);
  auto second = std::make_shared<Transition>("B", 0.0f);
  // Two transitions lead to B, with C between them, so the search has to match by target and stop
  // at the first hit.
  State("A")->SetTransitions({first, other, second});
  State("A")->SetTransitionCondition("B", true);
  EXPECT_TRUE(first->condition());
  EXPECT_FALSE(other->condition());
  EXPECT_FALSE(second->condition());
  State("A")->SetTransitionCondition("nowhere", true);  // no match: nothing
  EXPECT_FALSE(other->condition());
}

TEST_F(StateMachineTest, TwoOverlaysArePoppedInTurn) {
  machine->Entry(State("A"));
  machine->AnyTransition(State("B"));
  machine->AnyTransition(State("C"));
  driver.Step();
  // Entering an overlay exits nothing below it. Only the top one executes; A and B are suspended.
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Enter", "B.Enter", "C.Enter", "C.Execute"}));

  machine->ExitAnyStates();
  EXPECT_EQ(machine->currentAnyState, State("B"));
  driver.Step();
  // Popping C enters B a second time, so an overlay's Enter has to cope with being run again on
  // the same object.
  EXPECT_EQ(Take(), (std::vector<std::string>{"C.Exit", "B.Enter", "B.Execute"}));

  machine->ExitAnyStates();
  EXPECT_EQ(machine->currentAnyState, nullptr);
  driver.Step();
  // The base state differs from an overlay here: it simply resumes executing.
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Exit", "A.Execute"})) << "A is not entered again";

  machine->ExitAnyStates();  // empty stack: nothing
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(machine->currentState, State("A"));
}

TEST_F(StateMachineTest, ATransitionSwapsTheBaseStateUnderAnOverlay) {
  machine->Entry(State("A"));
  machine->AnyTransition(State("C"));
  // The swap goes on under the overlay, so C stays on top and the base changes from A to B unseen.
  machine->Transition(std::make_shared<Transition>("B", 0.0f));
  driver.Step();
  EXPECT_EQ(machine->currentState, State("B"));
  EXPECT_EQ(machine->currentAnyState, State("C"));
  machine->ExitAnyStates();
  // Drops the lines up to this point, B.Enter among them. What remains shows B executing with no
  // second Enter once the overlay has gone.
  Take();
  driver.Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"B.Execute"}));
  EXPECT_EQ(machine->currentStateName, "B");
}

TEST_F(StateMachineTest, ExitOfAStateThatIsNotCurrentOnlyExitsIt) {
  machine->Entry(State("A"));
  // B gets its Exit call, but the machine's own fields change only when the state passed in is the
  // current one. Exiting A then clears currentState and moves A to previousState, with nothing
  // taking its place.
  machine->Exit(State("B"));
  EXPECT_EQ(machine->currentState, State("A"));
  EXPECT_EQ(machine->previousState, nullptr);
  machine->Exit(State("A"));
  EXPECT_EQ(machine->currentState, nullptr);
  EXPECT_EQ(machine->previousState, State("A"));
  EXPECT_EQ(Take(), (std::vector<std::string>{"A.Enter", "B.Exit", "A.Exit"}));
}

TEST_F(StateMachineTest, ATransitionToAnUncachedStateIsRefusedAndTheStateRunsOn) {
  machine->Entry(State("A"));
  // TestMachine answers no load request for an unknown id, so the target is still uncached when
  // the condition fires.
  auto t = Fire("A", "Missing", 0.0f);
  driver.Step(3);
  EXPECT_FALSE(machine->isTransiting());
  EXPECT_EQ(machine->currentState, State("A"));
  EXPECT_FALSE(t->condition()) << "cleared, so it does not fire every frame";
  // A executes in all three frames, yet there is one error: the refusal cleared the condition in
  // the first.
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasFragment("'Missing'"));
  EXPECT_EQ(journal.lines.back(), "A.Execute");
}

TEST_F(StateMachineTest, ATargetThatLeavesTheCacheDuringTheWaitUnlocksTheMachine) {
  machine->Entry(State("A"));
  machine->Transition(std::make_shared<Transition>("B", 0.0f));
  // B was cached when the transition began, so the check at the start has passed. The lookup has
  // to be repeated when the wait ends, and a failure there must release the lock as well as log.
  machine->cachedStates.erase("B");
  driver.Step();
  EXPECT_FALSE(machine->isTransiting());
  EXPECT_EQ(machine->currentState, State("A"));
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(StateMachineTest, SwitchingTheMachineOffMidTransitionDoesNotLockIt) {
  machine->Entry(State("A"));
  machine->Transition(std::make_shared<Transition>("B", 1.0f));
  // Switching the object off stops the routine that would have ended the transition. The machine
  // must drop its transiting flag itself, or it would refuse every later transition.
  machine->gameObject().SetActive(false);
  driver.Step();
  machine->gameObject().SetActive(true);
  EXPECT_FALSE(machine->isTransiting());
  EXPECT_EQ(machine->currentState, State("A"));

  // Shows the lock is really gone: a new transition is accepted and completes in one step.
  machine->Transition(std::make_shared<Transition>("C", 0.0f));
  driver.Step();
  EXPECT_EQ(machine->currentState, State("C"));
}

TEST_F(StateMachineTest, ATransitionOnAnInactiveMachineIsNotLeftPending) {
  machine->Entry(State("A"));
  machine->gameObject().SetActive(false);
  // No routine can run on an inactive object, so the call must not leave the flag set with nothing
  // to clear it.
  machine->Transition(std::make_shared<Transition>("B", 0.0f));
  EXPECT_FALSE(machine->isTransiting());
}

TEST_F(StateMachineTest, ExecutingWithNoStateLogsOnceAndDoesNothing) {
  // Three frames with no current state give one error, and a later Entry brings the machine back
  // to normal.
  driver.Step(3);
  EXPECT_EQ(log.ErrorCount(), 1);
  machine->Entry(State("A"));
  driver.Step();
  EXPECT_EQ(journal.lines.back(), "A.Execute");
}

}  // namespace

// Named like a camera state on purpose: the name comes from the class, not from stateName.
namespace somewhere::deeper {
class FollowAxis : public TarnwickUtils::MVVM::BaseState {
 public:
  // Set to something unlike the class name, so a lookup that read this field would fail the test.
  FollowAxis() { stateName_ = "not the class name"; }
  void Enter() override {}
  void Exit() override {}
};
}  // namespace somewhere::deeper

TEST(StateUtils, GetStateNameIsTheRuntimeClassSimpleName) {
  auto state = std::make_shared<somewhere::deeper::FollowAxis>();
  // Held through the base type, so the name has to come from the object's dynamic type. The nested
  // namespaces must be stripped from it, and a null pointer gives an empty string.
  TarnwickUtils::MVVM::StatePtr asInterface = state;
  EXPECT_EQ(TarnwickUtils::MVVM::Utils::GetStateName(asInterface), "FollowAxis");
  EXPECT_EQ(TarnwickUtils::MVVM::Utils::GetStateName(nullptr), "");
}
