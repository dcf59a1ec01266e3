/*
 * Checks how a camera chooses among virtual cameras and moves between them, from priorities and
 * timed blends to follow poses, damping and a rig that turns state names into the live camera.
 * Most brain and rig tests place virtual cameras, change a priority or a state, step frames
 * through the driver and read the outcome from the brain or the real camera's transform. A blended
 * change shows weight 0 on the frame that notices it and moves on from the next, so tests step
 * once before they let time pass. The virtual camera tests need no brain: they ask a component for
 * its pose directly.
 */
#include "engine/render/camera_brain.hpp"

#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/camera_rig.hpp"
#include "engine/render/virtual_camera.hpp"
#include "tests/support/engine_fixture.hpp"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

class CameraBrainTest : public holdline::testing::EngineTest {
 protected:
  void SetUp() override {
    // Frames of 0.02 s make half a second 25 frames, so the one-second linear blend set below
    // stands at weight 0.5 after StepSeconds(0.5f).
    driver.SetFrameTime(1.0f / 50.0f);
    GameObject* go = Make("Main Camera");
    camera = go->AddComponent<Camera>();
    brain = go->AddComponent<CameraBrain>(CameraBrainDesc{.defaultBlend = {BlendCurve::Linear, 1.0f}});
  }
  // Calls to this helper also set the order of activation, which decides ties in priority. The
  // object's name is what SetCustomBlend matches against.
  VirtualCamera* MakeVcam(const std::string& name, int priority, Vec3 position, float fov = 60.0f) {
    GameObject* go = Make(name);
    go->transform().SetPosition(position);
    return go->AddComponent<VirtualCamera>(VirtualCameraDesc{.priority = priority, .fieldOfView = fov});
  }
  Vec3 CameraPosition() const { return camera->transform().position(); }

  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(CameraBrainTest, HighestPriorityIsLiveAndTiesGoToTheLatestActivated) {
  VirtualCamera* low = MakeVcam("Low", 5, {1, 0, 0});
  VirtualCamera* high = MakeVcam("High", 20, {2, 0, 0});
  VirtualCamera* tie = MakeVcam("Tie", 20, {3, 0, 0});
  driver.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), tie);
  EXPECT_NEAR(CameraPosition().x, 3.0f, kTol);  // the first camera is cut to, not blended

  // PickLive chooses on the spot, so these checks need no frame between them. Prioritize is enough
  // to put High ahead of Tie, which was activated later.
  high->Prioritize();
  EXPECT_EQ(CameraBrain::PickLive(), high);
  // The two cameras at priority 20 leave the choice by different routes, one by its component and
  // one by its object. Either is enough, which leaves Low with its 5.
  tie->SetEnabled(false);
  high->gameObject().SetActive(false);
  EXPECT_EQ(CameraBrain::PickLive(), low);
  high->gameObject().SetActive(true);  // enabling again counts as the latest activation
  tie->SetEnabled(true);
  EXPECT_EQ(CameraBrain::PickLive(), tie);
}

TEST_F(CameraBrainTest, LinearBlendIsHalfwayAfterHalfTheTime) {
  MakeVcam("A", 10, {0, 0, 0}, 40.0f);
  VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0}, 80.0f);
  b->transform().SetEulerAngles({0, 90, 0});
  driver.Step();
  EXPECT_NEAR(CameraPosition().x, 0.0f, kTol);

  b->SetPriority(30);
  driver.Step();  // the change: blend starts at weight 0
  EXPECT_EQ(brain->ActiveVirtualCamera(), b);
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_NEAR(CameraPosition().x, 0.0f, kTol);

  driver.StepSeconds(0.5f);
  // Each part of the pose is halfway: x from 0 to 10 gives 5, the field of view from 40 to 80
  // gives 60, and the yaw from 0 to 90 gives 45.
  EXPECT_NEAR(brain->BlendWeight(), 0.5f, kTol);
  EXPECT_NEAR(CameraPosition().x, 5.0f, 0.01f);
  EXPECT_NEAR(camera->fieldOfView(), 60.0f, 0.01f);
  EXPECT_NEAR(Angle(camera->transform().rotation(), Euler(0, 45, 0)), 0.0f, 0.1f);

  driver.StepSeconds(0.5f);
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(CameraPosition().x, 10.0f, kTol);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 80.0f);
}

TEST_F(CameraBrainTest, ChangingMidBlendBlendsOnFromWhereTheCameraIs) {
  MakeVcam("A", 10, {0, 0, 0});
  VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0});
  VirtualCamera* c = MakeVcam("C", 5, {20, 0, 0});
  driver.Step();
  b->SetPriority(30);
  driver.Step();
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(CameraPosition().x, 5.0f, 0.01f);
  // C takes over while the camera is at x = 5 on its way from A to B. The new blend has to start
  // at that point, so its first frame, at weight 0, still shows 5.
  c->SetPriority(40);
  driver.Step();
  EXPECT_NEAR(CameraPosition().x, 5.0f, 0.01f);
  Destroy(&b->gameObject());  // the blend no longer needs it
  driver.StepSeconds(0.5f);
  // Halfway from the kept 5 to C's 20 is 5 + 15 * 0.5 = 12.5. A blend starting at B's own position
  // would give 15 here.
  EXPECT_NEAR(CameraPosition().x, 12.5f, 0.01f);
}

TEST_F(CameraBrainTest, DestroyingTheLiveCameraBlendsOnFromWhereTheCameraIs) {
  VirtualCamera* a = MakeVcam("A", 10, {4, 0, 0});
  MakeVcam("B", 5, {10, 0, 0});
  driver.Step();
  // The blend's starting pose can't be read from A any more once it is gone, so it must come from
  // where the camera was left: x = 4, then 4 + 6 * 0.5 = 7 at half time.
  Destroy(&a->gameObject());
  driver.Step();  // gone at the end of this frame
  driver.Step();  // B takes over: weight 0
  EXPECT_NEAR(CameraPosition().x, 4.0f, kTol);
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(CameraPosition().x, 7.0f, 0.01f);
}

TEST_F(CameraBrainTest, BlendFollowsAMovingTargetCamera) {
  MakeVcam("A", 10, {0, 0, 0});
  GameObject* bus = Make("Bus");
  VirtualCamera* chase = MakeVcam("Chase", 1, {0, 0, 0});
  chase->SetFollow(&bus->transform());
  chase->SetFollowOffset({0, 0, -4});
  driver.Step();
  chase->SetPriority(20);
  driver.Step();
  // The bus moves after the blend has begun, which shifts the goal from z = -4 to 20 - 4 = 16. Had
  // the goal been fixed at the start, the camera would be at -2 after half a second.
  bus->transform().SetPosition({0, 0, 20});
  driver.StepSeconds(0.5f);
  EXPECT_NEAR(CameraPosition().z, 8.0f, 0.05f);  // halfway from 0 to the moved goal at 16
}

TEST_F(CameraBrainTest, CustomBlendsWinOverTheDefaultByHowExactlyTheyMatch) {
  VirtualCamera* a = MakeVcam("A", 1, {});
  VirtualCamera* b = MakeVcam("B", 1, {});
  VirtualCamera* c = MakeVcam("C", 1, {});
  // An empty name stands for any camera, including none at all, as the case from nullptr to B
  // shows.
  brain->SetCustomBlend("", "B", {BlendCurve::Linear, 3.0f});
  brain->SetCustomBlend("A", "", {BlendCurve::Linear, 4.0f});
  struct Case {
    VirtualCamera *from, *to;
    float time;
  };
  // A to B fits both rules and takes the 3 seconds of the one that names the target. C to A fits
  // neither, so it falls back to the fixture's default of 1 second.
  const Case cases[] = {{a, b, 3.0f}, {c, b, 3.0f}, {a, c, 4.0f}, {c, a, 1.0f}, {nullptr, b, 3.0f}};
  for (const Case& k : cases) EXPECT_FLOAT_EQ(brain->BlendBetween(k.from, k.to).time, k.time);
  // A rule that names both ends wins over the two that name only one.
  brain->SetCustomBlend("A", "B", {BlendCurve::Cut, 0.0f});
  EXPECT_EQ(brain->BlendBetween(a, b).curve, BlendCurve::Cut);
}

TEST_F(CameraBrainTest, ZeroTimeOrCutBlendsJumpAtOnce) {
  MakeVcam("A", 10, {0, 0, 0});
  VirtualCamera* b = MakeVcam("B", 5, {10, 0, 0});
  // The curve is an ordinary ease, so it is the zero time alone that makes this a jump.
  brain->SetCustomBlend("A", "B", {BlendCurve::EaseInOut, 0.0f});
  driver.Step();
  b->SetPriority(30);
  driver.Step();
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(CameraPosition().x, 10.0f, kTol);
}

TEST_F(CameraBrainTest, BlendWeightsFollowTheirCurves) {
  struct Case {
    BlendCurve curve;
    float fraction, weight;
  };
  // EaseInOut follows 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. Cut has full weight
  // however little time has passed, and times outside the blend are held to 0 and 1.
  const Case cases[] = {{BlendCurve::Linear, 0.25f, 0.25f},  {BlendCurve::EaseInOut, 0.25f, 0.15625f},
                        {BlendCurve::EaseInOut, 0.5f, 0.5f}, {BlendCurve::Cut, 0.1f, 1.0f},
                        {BlendCurve::Linear, 2.0f, 1.0f},    {BlendCurve::Linear, -1.0f, 0.0f}};
  for (const Case& c : cases) {
    const CameraBlend blend{c.curve, 1.0f};
    EXPECT_NEAR(blend.Weight(c.fraction), c.weight, 1e-6f);
  }
}

TEST_F(CameraBrainTest, NegativeBlendTimeIsLoggedAndCuts) {
  // The bad time is dealt with as it is set, so the stored blend is already a cut before any frame
  // runs.
  brain->SetDefaultBlend({BlendCurve::Linear, -1.0f});
  EXPECT_EQ(brain->defaultBlend().curve, BlendCurve::Cut);
  EXPECT_TRUE(log.HasFragment("blend time -1"));
}

TEST_F(CameraBrainTest, NoLiveCameraLeavesTheCameraWhereItIs) {
  // With no virtual camera to follow, the brain must not write a pose, or it would overwrite this
  // position.
  camera->transform().SetPosition({7, 7, 7});
  driver.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), nullptr);
  EXPECT_NEAR(CameraPosition().x, 7.0f, kTol);
}

class VirtualCameraTest : public holdline::testing::EngineTest {};

TEST_F(VirtualCameraTest, FollowOffsetIsGivenInTheChosenSpace) {
  GameObject* target = Make("Target");
  target->transform().SetPosition({1, 0, 1});
  // The yaw tells World apart from the other two spaces, and the pitch tells TargetYaw apart from
  // Target. With yaw alone, the offset's -10 along z becomes -10 along x, so (1, 0, 1) leads to
  // (-9, 2, 1).
  target->transform().SetEulerAngles({30, 90, 0});  // pitched and turned to face +x
  auto* v = Make("V")->AddComponent<VirtualCamera>(
      VirtualCameraDesc{.follow = &target->transform(), .followOffset = {0, 2, -10}});
  struct Case {
    FollowSpace space;
    Vec3 position;
  };
  const Vec3 turned = target->transform().rotation() * Vec3(0, 2, -10);
  const Case cases[] = {{FollowSpace::World, {1, 2, -9}},
                        {FollowSpace::TargetYaw, {-9, 2, 1}},
                        {FollowSpace::Target, Vec3(1, 0, 1) + turned}};
  for (const Case& c : cases) {
    v->SetFollowSpace(c.space);
    const Vec3 p = v->DesiredPose().position;
    EXPECT_NEAR(glm::length(p - c.position), 0.0f, kTol) << static_cast<int>(c.space);
  }
}

TEST_F(VirtualCameraTest, LookAtTurnsTowardsTheTargetAndDampingEasesIn) {
  GameObject* target = Make("Target");
  target->transform().SetPosition({10, 0, 0});
  auto* v = Make("V")->AddComponent<VirtualCamera>(VirtualCameraDesc{.lookAt = &target->transform()});
  EXPECT_NEAR(Angle(v->DesiredPose().rotation, Euler(0, 90, 0)), 0.0f, 0.01f);

  v->SetFollow(&target->transform());
  v->SetFollowOffset({0, 0, -5});
  v->SetDamping(1.0f, 0.0f);
  // The goal is x = 10 and the camera starts at 0. With damping, a tenth of a second must cover
  // part of the way but less than half; the wide bounds leave the exact easing open. Passing true
  // for the second argument skips the damping.
  const float moved = v->UpdateState(0.1f, false).position.x;
  EXPECT_GT(moved, 0.5f);
  EXPECT_LT(moved, 5.0f);
  EXPECT_NEAR(v->UpdateState(0.1f, true).position.x, 10.0f, kTol);
}

// Whatever is undamped (or snapped to) lands on the goal at once, while a damped part still eases.
TEST_F(VirtualCameraTest, AnUndampedPartTakesTheGoalAtOnce) {
  GameObject* target = Make("Target");
  target->transform().SetPosition({10, 3, 7});
  auto* v = Make("V")->AddComponent<VirtualCamera>(VirtualCameraDesc{
      .follow = &target->transform(), .followOffset = {0, 2, -5}, .lookAt = &target->transform()});
  v->transform().SetPositionAndRotation({-4, 1, 0}, Euler(0, 200, 0));
  struct Case {
    float positionDamping, rotationDamping;
    bool snap, atPosition, atRotation;
  };
  const Case cases[] = {{0.0f, 0.0f, false, true, true},
                        {0.0f, 1.0f, false, true, false},
                        {1.0f, 0.0f, false, false, true},
                        {1.0f, 1.0f, true, true, true}};
  for (const Case& c : cases) {
    // Each case starts from the same pose, well away from the goal in both position and angle, so
    // a part that eases can't be there already.
    v->transform().SetPositionAndRotation({-4, 1, 0}, Euler(0, 200, 0));
    v->SetDamping(c.positionDamping, c.rotationDamping);
    // The goal is read before the update, so it is worked out from the same starting pose.
    const CameraPose goal = v->DesiredPose();
    const CameraPose got = v->UpdateState(0.1f, c.snap);
    // Comparing the two booleans checks both directions: an undamped part must have arrived, and a
    // damped one must not have.
    EXPECT_EQ(Distance(got.position, goal.position) < 1e-5f, c.atPosition) << c.positionDamping;
    EXPECT_EQ(Angle(got.rotation, goal.rotation) < 1e-3f, c.atRotation) << c.rotationDamping;
  }
}

// Builds on the brain's fixture because a rig's effect shows in which camera the brain makes live.
class CameraRigTest : public CameraBrainTest {};

TEST_F(CameraRigTest, EnteringAStateMakesItsCameraLive) {
  VirtualCamera* main = MakeVcam("MainCam", 10, {0, 0, 0});
  VirtualCamera* top = MakeVcam("TopCam", 10, {0, 30, 0});
  auto* rig = Make("Rig")->AddComponent<CameraRig>();
  rig->Map("Main", main);
  rig->Map("Top", top);

  rig->OnStateEntered("Top");
  driver.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), top);
  EXPECT_EQ(rig->currentState(), "Top");

  // TopCam was activated last and would win the tie at 10 even without the rig. The change back to
  // MainCam is what shows that entering a state raises its camera above the others.
  rig->OnStateEntered("Main");
  driver.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), main);
  EXPECT_GT(main->priority(), top->priority());

  rig->OnStateEntered("Runner");  // no camera for it: nothing changes
  driver.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), main);
  // A state without a camera isn't recorded either, so currentState() keeps naming the last mapped
  // one.
  EXPECT_EQ(rig->currentState(), "Main");
}

TEST_F(CameraRigTest, InitialStateIsEnteredAtCreation) {
  VirtualCamera* end = MakeVcam("EndCam", 1, {});
  MakeVcam("Other", 50, {});
  // The rig is told to start in "End" before Map gives that state a camera. Both happen inside the
  // build, and the state still takes effect. EndCam has priority 1 against 50, so it can only go
  // live through the rig.
  engine.BeginBuild();
  auto* rig = Make("Rig")->AddComponent<CameraRig>(CameraRigDesc{.initialState = "End"});
  rig->Map("End", end);
  engine.EndBuild();
  driver.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), end);
}

TEST_F(CameraRigTest, FollowsTheStatesOfTheAnimatorOnItsObject) {
  VirtualCamera* main = MakeVcam("MainCam", 1, {0, 0, 0});
  VirtualCamera* round = MakeVcam("RoundCam", 1, {0, 0, 0});
  // An empty from lets a transition start in whichever state is current, so each trigger works
  // without naming its source. Both cameras stand at the same place, which is why the test
  // compares the live camera and not positions.
  auto controller = AnimatorController::Create({
      .parameters = {AnimatorParameter::Trigger("Round"), AnimatorParameter::Trigger("Main")},
      .states = {{.name = "Main"}, {.name = "Round"}},
      .transitions = {{.from = "", .to = "Round", .conditions = {AnimatorCondition::If("Round")}},
                      {.from = "", .to = "Main", .conditions = {AnimatorCondition::If("Main")}}},
  });
  GameObject* rigObject = Make("CameraRig");
  auto* rig = rigObject->AddComponent<CameraRig>();  // the animator comes after the rig
  auto* animator = rigObject->AddComponent<Animator>(controller);
  rig->Map("Main", main);
  rig->Map("Round", round);

  driver.Step(2);  // the default state is entered at the animator's first update
  EXPECT_EQ(rig->boundAnimator(), animator);
  EXPECT_EQ(brain->ActiveVirtualCamera(), main);

  animator->SetTrigger("Round");
  driver.Step(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), round);

  // The animator moves on to Main while the rig is off, so the rig's last choice, RoundCam, has to
  // stay live.
  rig->SetEnabled(false);  // not listening: states pass it by
  animator->SetTrigger("Main");
  driver.Step(2);
  EXPECT_EQ(brain->ActiveVirtualCamera(), round);
  rig->SetEnabled(true);  // catches up with the current state
  driver.Step();
  EXPECT_EQ(brain->ActiveVirtualCamera(), main);

  // The step carries out the destruction, so the rig is switched off with its animator already
  // gone. boundAnimator() must then give null and not the old pointer.
  Destroy(animator);
  driver.Step();
  rig->SetEnabled(false);  // leaving a destroyed animator is safe
  EXPECT_EQ(rig->boundAnimator(), nullptr);
}

}  // namespace
