// The camera rig: start-up, the three update types, overlays pushed by camera switches and the
// state's own transitions.
#include "game/camera/camera_controller.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/camera/camera_states.hpp"
#include "game/camera/camera_switch.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using namespace TarnwickUtils::CameraController;
using engine::Vec3;
using TarnwickUtils::MVVM::CameraTransition;

// Records every update it is given and every Enter.
class ProbeState : public CameraState {
 public:
  // The rig looks states up by name, so a probe has its name before BuildRig hands it over.
  explicit ProbeState(std::string name) { m_StateName = std::move(name); }
  std::vector<float> steps;
  int enters = 0;
  engine::Transform* lastTarget = nullptr;
  void Enter() override { ++enters; }

 protected:
  // Moves nothing: it only notes what the rig passed, so a test can count the updates and read
  // each step. lastTarget stays null until the first update.
  void UpdateCamera(engine::Transform*, engine::Transform*, engine::Transform* target,
                    float deltaTime) override {
    steps.push_back(deltaTime);
    lastTarget = target;
  }
};

// The objects are bare transforms made by BuildRig; the three pointers are null until a test has
// called it.
class CameraRigTest : public holdline::testing::EngineTest {
 protected:
  // Builds the rig the way a scene would: fields set before the controller is created.
  CameraController* BuildRig(std::vector<std::shared_ptr<CameraState>> states, std::string startState = "",
                             CameraController::UpdateType type = CameraController::UpdateType::PerFrame) {
    // The controller reads these fields as it starts up, to pick its state and to remember the
    // target it later resets to, so they must be filled before EndBuild. Start-up is finished when
    // this returns: tests read currentState without stepping a frame.
    engine.BeginBuild();
    target = Make("Target");
    camera = Make("Camera");
    pivot = Make("Pivot");
    auto* c = Make("Rig")->AddComponent<CameraController>();
    c->details.target = &target->transform();
    c->details.camera = &camera->transform();
    c->details.pivot = &pivot->transform();
    c->cameraStates = std::move(states);
    c->currentStateName = std::move(startState);
    c->updateType = type;
    engine.EndBuild();
    return c;
  }

  engine::GameObject* target = nullptr;
  engine::GameObject* camera = nullptr;
  engine::GameObject* pivot = nullptr;
};

// An empty start name is replaced by the name of the first state. Each listed state is given its
// machine, not just the one entered, and the first target is kept as the one to come back to.
TEST_F(CameraRigTest, StartsInTheFirstStateWhenNoneIsNamed) {
  auto a = std::make_shared<ProbeState>("A");
  auto b = std::make_shared<ProbeState>("B");
  auto* rig = BuildRig({a, b});
  EXPECT_EQ(rig->currentStateName, "A");
  EXPECT_EQ(rig->currentState, a);
  EXPECT_EQ(a->enters, 1);
  EXPECT_EQ(a->stateMachine(), rig);
  EXPECT_EQ(b->stateMachine(), rig);
  EXPECT_EQ(rig->defualtTarget.Get(), &target->transform());
}

// The rig goes straight to B; A is not entered on the way.
TEST_F(CameraRigTest, StartsInTheNamedState) {
  auto a = std::make_shared<ProbeState>("A");
  auto b = std::make_shared<ProbeState>("B");
  auto* rig = BuildRig({a, b}, "B");
  EXPECT_EQ(rig->currentState, b);
  EXPECT_EQ(a->enters, 0);
}

// A name that matches no state is not swapped for the first state, as an empty name would be:
// currentState stays null.
TEST_F(CameraRigTest, AnUnknownStartStateLeavesTheRigIdle) {
  auto a = std::make_shared<ProbeState>("A");
  auto* rig = BuildRig({a}, "Nope");
  driver.Step(3);
  EXPECT_EQ(rig->currentState, nullptr);
  EXPECT_TRUE(a->steps.empty());
  EXPECT_EQ(log.ErrorCount(), 1) << "reported once at start-up, then every update does nothing";
}

// A duplicate is logged but does not stop start-up, and lookup goes on giving the state that came
// earlier in the list.
TEST_F(CameraRigTest, ARepeatedStateNameKeepsTheFirst) {
  auto first = std::make_shared<ProbeState>("A");
  auto again = std::make_shared<ProbeState>("A");
  auto* rig = BuildRig({first, again});
  EXPECT_EQ(rig->GetState("A"), first);
  EXPECT_TRUE(log.HasFragment("used twice"));
}

TEST_F(CameraRigTest, EachUpdateTypeDrivesTheRigFromItsOwnHookWithItsOwnStep) {
  struct Case {
    CameraController::UpdateType type;
    int updatesPerFrame;
    float step;
  };
  // A frame lasts 0.04 s, which holds two fixed steps of 0.02 s. Three frames therefore give six
  // updates of 0.02 in the fixed case and three of 0.04 in the other two.
  for (const Case& c : {Case{CameraController::UpdateType::PerFrame, 1, 0.04f},
                        Case{CameraController::UpdateType::PerFixedStep, 2, 0.02f},
                        Case{CameraController::UpdateType::PerLateFrame, 1, 0.04f}}) {
    engine::Engine local;
    engine::HeadlessDriver localDriver(local, 0.04f);
    auto state = std::make_shared<ProbeState>("A");
    local.BeginBuild();
    // No target, camera or pivot is set, and the probe is updated all the same: the controller
    // passes updates on even when its details are empty.
    auto* rig = engine::GameObject::Create("Rig")->AddComponent<CameraController>();
    rig->cameraStates = {state};
    rig->updateType = c.type;
    local.EndBuild();
    localDriver.Step(3);
    ASSERT_EQ(state->steps.size(), static_cast<std::size_t>(3 * c.updatesPerFrame))
        << static_cast<int>(c.type);
    for (float s : state->steps) EXPECT_FLOAT_EQ(s, c.step);
  }
}

TEST_F(CameraRigTest, LeavingAStateClearsItsTransitionsForLaterVisits) {
  auto a = std::make_shared<ProbeState>("A");
  auto b = std::make_shared<ProbeState>("B");
  auto toB = std::make_shared<CameraTransition>("B", 0.25f);
  // Leads to the same state without an exit time. Were this one taken, there would be no wait, so
  // the hold checked below also shows that the earlier transition in the list wins.
  auto alsoToB = std::make_shared<CameraTransition>("B", 0.0f);
  a->SetTransitions(std::vector<std::shared_ptr<CameraTransition>>{toB, alsoToB});
  auto* rig = BuildRig({a, b});

  a->SetTransitionCondition("B", true);  // every match, unlike a plain state
  EXPECT_TRUE(toB->condition());
  EXPECT_TRUE(alsoToB->condition());

  driver.SetFrameTime(0.05f);
  driver.Step();  // fires the first one; the camera is still updated in that call
  EXPECT_EQ(a->steps.size(), 1u);
  EXPECT_TRUE(rig->isTransiting());
  // Four frames of 0.05 s make 0.20 s, still short of the 0.25 s exit time, so the rig is between
  // states and A gets no more updates.
  driver.Step(4);
  EXPECT_EQ(a->steps.size(), 1u) << "the camera holds still during the exit time";
  driver.StepUntil([&] { return rig->currentState == b; }, 1.0f);
  // Both are cleared although only toB fired. A condition left true would send the rig off to B
  // again as soon as it came back to A.
  EXPECT_FALSE(toB->condition());
  EXPECT_FALSE(alsoToB->condition());
  EXPECT_EQ(rig->previousState, a);
}

TEST_F(CameraRigTest, GetTransitionsIsTheStatesOwnTransitionsAndThePlainFormIsIgnored) {
  auto a = std::make_shared<ProbeState>("A");
  auto t = std::make_shared<CameraTransition>("B", 0.0f);
  a->SetTransitions(std::vector<std::shared_ptr<CameraTransition>>{t});
  a->SetTransitions(std::vector<TarnwickUtils::MVVM::TransitionPtr>{});  // does nothing
  // Stops the test if the empty list replaced the stored one, because the next line reads element
  // 0.
  ASSERT_EQ(a->GetTransitions().size(), 1u);
  EXPECT_EQ(a->GetTransitions()[0], t);
}

TEST_F(CameraRigTest, CameraSwitchPushesWhileEnabledAndPopsWhenDisabled) {
  auto base = std::make_shared<ProbeState>("Base");
  auto overlay = std::make_shared<ProbeState>("Overlay");
  auto* rig = BuildRig({base});
  auto* other = Make("OtherTarget");

  engine.BeginBuild();
  auto* zone = Make("Zone");
  auto* sw = zone->AddComponent<CameraSwitch>();
  // With autoActive set, the push happens as the build ends and the zone is enabled, so the
  // overlay and the new target are in place before any frame runs. The fields must be set before
  // EndBuild for that.
  sw->autoActive = true;
  sw->target = &other->transform();
  sw->cameraState = overlay;
  engine.EndBuild();

  // The overlay is held beside the current state and does not replace it. While it is set it takes
  // the updates alone, and base gets its first one only after the overlay is popped.
  EXPECT_EQ(rig->currentAnyState, overlay);
  EXPECT_EQ(rig->details.target.Get(), &other->transform());
  driver.Step();
  EXPECT_EQ(overlay->lastTarget, &other->transform());
  EXPECT_TRUE(base->steps.empty());

  // Turning the object off disables its switch, which pops the overlay at once and brings back the
  // default target; no frame is needed in between.
  zone->SetActive(false);
  EXPECT_EQ(rig->currentAnyState, nullptr);
  EXPECT_EQ(rig->details.target.Get(), &target->transform());
  driver.Step();
  EXPECT_EQ(base->steps.size(), 1u);
}

// Disabling a switch does not check who pushed the overlay. Here it was pushed by a direct
// AnyCamera call, and an idle switch still removes it, so with several switches in a scene,
// turning one off ends the overlay of another.
TEST_F(CameraRigTest, DisablingASwitchThatNeverPushedStillPopsAndResetsTheTarget) {
  auto base = std::make_shared<ProbeState>("Base");
  auto overlay = std::make_shared<ProbeState>("Overlay");
  auto* rig = BuildRig({base});
  auto* other = Make("OtherTarget");
  rig->AnyCamera(overlay, &other->transform());

  auto* idle = Make("Idle")->AddComponent<CameraSwitch>();  // autoActive false
  idle->SetEnabled(false);
  EXPECT_EQ(rig->currentAnyState, nullptr);
  EXPECT_EQ(rig->details.target.Get(), &target->transform());
}

TEST_F(CameraRigTest, AnyCameraWithoutATargetKeepsTheCurrentOne) {
  auto base = std::make_shared<ProbeState>("Base");
  auto overlay = std::make_shared<ProbeState>("Overlay");
  auto* rig = BuildRig({base});
  auto* sw = Make("Button")->AddComponent<CameraSwitch>();
  sw->cameraState = overlay;
  // Pushes by hand, without autoActive. The switch's target was left unset, so the camera changes
  // its state but keeps its subject.
  sw->Active();
  EXPECT_EQ(rig->currentAnyState, overlay);
  EXPECT_EQ(rig->details.target.Get(), &target->transform());
}

// With no rig built, the static callbacks that switches go through are empty, so each path has to
// test them before calling.
TEST_F(CameraRigTest, SwitchesDoNothingWithoutAController) {
  auto* sw = Make("Zone")->AddComponent<CameraSwitch>();
  sw->autoActive = true;
  sw->cameraState = std::make_shared<ProbeState>("Overlay");
  sw->Active();
  // Disabling takes the pop path and enabling again takes the automatic push path, both with no
  // rig to receive them.
  sw->SetEnabled(false);
  sw->SetEnabled(true);
  EXPECT_FALSE(CameraController::anyCamera);
  EXPECT_EQ(log.ErrorCount(), 0);
}

// The callbacks are static and would outlive the rig; left set, they would lead into a destroyed
// controller the next time a switch is used.
TEST_F(CameraRigTest, DestroyingTheControllerClearsTheStaticCallbacks) {
  auto* rig = BuildRig({std::make_shared<ProbeState>("A")});
  EXPECT_TRUE(CameraController::anyCamera);
  EXPECT_TRUE(CameraController::resetToDefaultCamera);
  engine::Destroy(&rig->gameObject());
  driver.Step();
  EXPECT_FALSE(CameraController::anyCamera);
  EXPECT_FALSE(CameraController::resetToDefaultCamera);
}

// The test's own shared_ptr keeps the state alive after its controller is gone, so the state's
// link to the machine has to become null and not a stale pointer.
TEST_F(CameraRigTest, AStateOutlivesItsSceneWithoutDanglingItsMachine) {
  auto a = std::make_shared<ProbeState>("A");
  auto* rig = BuildRig({a});
  EXPECT_EQ(a->stateMachine(), rig);
  engine::Destroy(&rig->gameObject());
  driver.Step();
  EXPECT_EQ(a->stateMachine(), nullptr);
}

// ---- the three camera states, updated directly ----------------------------------------------

class CameraStatesTest : public holdline::testing::EngineTest {
 protected:
  // No controller is made. Run hands the transforms to a state directly, which lets each test
  // choose the exact time step.
  void SetUp() override {
    camera = &Make("Camera")->transform();
    pivot = &Make("Pivot")->transform();
    target = &Make("Target")->transform();
  }
  // One update of state with this time step, as the controller would run it.
  void Run(CameraState& state, float deltaTime) {
    // The order is target, pivot, camera. All three are plain Transform pointers, so a swap would
    // compile and quietly move the wrong object.
    state.cameraDetails = {target, pivot, camera, deltaTime};
    state.Execute();
  }
  engine::Transform* camera = nullptr;
  engine::Transform* pivot = nullptr;
  engine::Transform* target = nullptr;
};

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

void ExpectSameRotation(const engine::Quat& a, const engine::Quat& b) {
  EXPECT_LT(engine::Angle(a, b), 0.05f);
}

TEST_F(CameraStatesTest, FollowAxisFollowsOnlyTheFlaggedAxes) {
  struct Case {
    TarnwickUtils::AxisMask axis;
    Vec3 expected;
  };
  using TarnwickUtils::AxisMask;
  for (const Case& c :
       {Case{AxisMask::X | AxisMask::Z, {10, 2, 30}}, Case{AxisMask::Y, {0, 20, 0}},
        Case{AxisMask{}, {0, 2, 0}}, Case{AxisMask::X | AxisMask::Y | AxisMask::Z, {10, 20, 30}}}) {
    // The camera is shared by all the cases and each one moves it, so it is put back first. An
    // axis that is not flagged keeps the camera's own value: with X and Z the camera goes from (0,
    // 2, 0) to (10, 2, 30).
    camera->SetPosition({0, 2, 0});
    target->SetPosition({10, 20, 30});
    FollowAxis state;
    state.axis = c.axis;
    state.followSpeed = 100.0f;  // 100 x 0.02 >= 1: snaps
    Run(state, 0.02f);
    ExpectNear(camera->position(), c.expected);
  }
}

TEST_F(CameraStatesTest, FollowAxisEasesPositionPivotAndRotation) {
  camera->SetPosition({0, 0, 0});
  target->SetPosition({10, 0, 0});
  FollowAxis state;
  state.axis = TarnwickUtils::AxisMask::X;
  state.posOffset = {0, 4, -8};
  state.lookOffset = {0, 90, 0};
  state.followSpeed = 5.0f;
  state.lookSpeed = 5.0f;
  Run(state, 0.1f);  // factor 0.5
  // Half of the way from x 0 to 10 is 5. The offset does not move the camera, whose y stays 0: it
  // goes to the pivot's local position, where half of (0, 4, -8) is (0, 2, -4).
  ExpectNear(camera->position(), {5, 0, 0});
  ExpectNear(pivot->localPosition(), {0, 2, -4});
  ExpectSameRotation(camera->rotation(), engine::Slerp(engine::Identity(), engine::Euler(0, 90, 0), 0.5f));
}

TEST_F(CameraStatesTest, ANegativeStepFactorLeavesTheCameraWhereItIs) {
  camera->SetPosition({1, 1, 1});
  target->SetPosition({10, 10, 10});
  FollowAxis state;
  state.axis = TarnwickUtils::AxisMask::X | TarnwickUtils::AxisMask::Y | TarnwickUtils::AxisMask::Z;
  // The factor is -5 x 0.1 = -0.5. Used as it is, it would push the camera away from the target,
  // to 1 + 9 x -0.5 = -3.5 on each axis; it has to count as 0.
  state.followSpeed = -5.0f;
  Run(state, 0.1f);
  ExpectNear(camera->position(), {1, 1, 1});
}

TEST_F(CameraStatesTest, LookAtCameraOnlyTurns) {
  camera->SetPosition({3, 4, 5});
  target->SetPosition({-10, 0, 0});
  LookAtCamera state;
  // This is the whole rotation to reach, not an addition to a direction: the target at (-10, 0, 0)
  // has no effect on the result.
  state.lookOffset = {30, 45, 0};
  state.lookSpeed = 10.0f;
  Run(state, 0.1f);  // factor 1
  ExpectNear(camera->position(), {3, 4, 5});
  ExpectSameRotation(camera->rotation(), engine::Euler(30, 45, 0));
}

TEST_F(CameraStatesTest, SimpleFollowClosesInOnOneUnitShortOfTheTarget) {
  camera->SetPosition({0, 0, 0});
  target->SetPosition({0, 0, 10});
  SimpleFollow state;
  state.followSpeed = 100.0f;
  Run(state, 0.02f);
  // The direction to the target is (0, 0, 1), and the goal is the target less that unit: 10 - 1 =
  // 9. The factor of 100 x 0.02 = 2 is held at 1, so the camera lands there without overshooting.
  ExpectNear(camera->position(), {0, 0, 9});
  ExpectNear(state.dir, {0, 0, 1});
  EXPECT_LT(engine::Angle(camera->rotation(), engine::Identity()), 1e-3f) << "no rotation unless asked";
}

TEST_F(CameraStatesTest, SimpleFollowOnTheTargetAimsAtTheTargetItself) {
  camera->SetPosition({2, 3, 4});
  target->SetPosition({2, 3, 4});
  SimpleFollow state;
  state.followSpeed = 100.0f;
  Run(state, 0.02f);
  // With no distance there is no direction. It must come out as zero and not as 0 / 0, which would
  // put NaN into the camera's position.
  ExpectNear(state.dir, {0, 0, 0});
  ExpectNear(camera->position(), {2, 3, 4});
}

TEST_F(CameraStatesTest, SimpleFollowTurnsWithTheTargetByTheEngineStep) {
  target->SetRotation(engine::Euler(0, 90, 0));
  SimpleFollow state;
  state.canUseRotation = true;
  state.lookOffset = {20, 0, 0};
  state.lookSpeed = 1000.0f;
  driver.Step();     // gives the engine a frame step
  Run(state, 0.0f);  // the rotation uses the engine's step, not the given one
  // A factor made from the given step of 0 would not turn the camera at all, so reaching the full
  // rotation shows where the step comes from. The offset is applied after the target's rotation,
  // in the target's own axes.
  ExpectSameRotation(camera->rotation(), engine::Euler(0, 90, 0) * engine::Euler(20, 0, 0));
}

TEST_F(CameraStatesTest, AMissingTransformHoldsTheCameraAndIsReportedOnce) {
  FollowAxis state;
  state.m_StateName = "Follow";
  // Only the target is missing, so the report has to name it and not the pivot or the camera.
  state.cameraDetails = {nullptr, pivot, camera, 0.1f};
  state.Execute();
  state.Execute();
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_TRUE(log.HasFragment("target"));
}

}  // namespace
